// The career averages come in the order of the grid's sort of their rows by
// the list's keys (stated pair by pair), though they are put in order before
// the grid gets them: for every category and both orders of the window, on a
// register of the awkward cases (equal averages, equal names in other
// cases, accents, teams whose short name is empty, only spaces, missing, a
// number or a word that reads as one, figures that are missing). The window
// driven by a user lists them so and still sorts by a clicked header.

#include "AveragesFixture.h"
#include "support/KsmDrive.h"
#include "support/KsmGridReferenceSort.h"
#include "support/KsmLocaleScope.h"

#include "controls/KsmGridView.h"
#include "records/Averages_DbStore.h"
#include "records/ui/drtAverages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QToolButton>

#include <memory>
#include <string>
#include <vector>

namespace {

class CareerOrder : public AveragesFixture {
protected:
    void SetUp() override {
        AveragesFixture::SetUp();
        InTransaction(db, [&] {
            const std::vector<int> teams = {
                team(QStringLiteral("Hawks"), QStringLiteral("HA")),
                team(QStringLiteral("Harriers"), QStringLiteral("ha")),
                team(QStringLiteral("Ölands"), QStringLiteral("Öl")),
                team(QStringLiteral("Olney"), QStringLiteral("Ol")),
                team(QStringLiteral("Çorum"), QStringLiteral("Çe")),
                team(QStringLiteral("Ceres"), QStringLiteral("Ce")),
                team(QStringLiteral("Blank"), QStringLiteral("")),
                team(QStringLiteral("Spaces"), QStringLiteral("  ")),
                SeedTeam(db, QStringLiteral("No short name")),
                team(QStringLiteral("Tens"), QStringLiteral("10")),
                team(QStringLiteral("Nines"), QStringLiteral("9")),
                team(QStringLiteral("Nines again"), QStringLiteral(" 9.0")),
                team(QStringLiteral("Nantes"), QStringLiteral("NaN")),
                team(QStringLiteral("Infantry"), QStringLiteral("Inf")),
            };
            const int m1 = match(QStringLiteral("1")), m2 = match(QStringLiteral("2"));
            const QString names[] = {QStringLiteral("Al"), QStringLiteral("al"), QStringLiteral("Ål"),
                                     QStringLiteral("Zoë"), QStringLiteral("Al")};
            // 300/30 and 150/15 are one average; so are 2 x 100/9 and 200/18.
            const int figures[][2] = {{300, 30}, {150, 15}, {100, 9}, {200, 18}, {301, 27}};
            int k = 0;
            for (int type = 0; type < 4; ++type)
                for (const int t : teams)
                    for (int i = 0; i < 3; ++i, ++k) {
                        const int p = player(names[k % 5], t, type);
                        const auto& f = figures[(k * 3 + type) % 5];
                        stats(m1, p, f[0], f[1], 3, 1, k % 3, k % 2, 0, 40 + k);
                        if (k % 4 == 0) stats(m2, p, f[0], f[1], 2, 2, 1);
                        if (k % 6 == 1)  // figures that are missing
                            ExecSql(db, QStringLiteral("INSERT INTO SingleStats (MatchId,PlayerId,Points,Deror) "
                                                       "VALUES (?,?,?,?)"),
                                    {m2, p, f[0], f[1]});
                        if (k % 5 == 2)  // no points: counts nowhere
                            ExecSql(db, QStringLiteral("INSERT INTO SingleStats (MatchId,PlayerId,Points,Deror) "
                                                       "VALUES (?,?,NULL,?)"),
                                    {m2, p, 30});
                        if (k % 3 == 0) hits(m1, p, 4 + k % 5, k % 4);
                        if (k % 7 == 0) out(m1, p, 60 + k, 12 + k % 9);
                    }
        });
    }
};

TEST_F(CareerOrder, RowsComeInTheOrderOfTheGridsSortForEveryCategoryAndOrder) {
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedKingdom),
                                  QLocale(QLocale::Swedish, QLocale::Sweden)}) {
        const KsmLocaleScope scope(locale);
        for (int line = 1; line <= 5; ++line)
            for (const bool byTeam : {false, true})
                for (const bool threeDart : {false, true}) {
                    SCOPED_TRACE(testing::Message() << locale.name().toStdString() << " category " << line
                                                    << " team " << byTeam << " three " << threeDart);
                    TKsmGridModel expected, shown;
                    shown.Reset(cacColumnCount);
                    CareerOfOneStatement(line, threeDart, byTeam, expected);
                    const int rows = FillCareerAverages(db, line, threeDart, byTeam, shown);
                    ASSERT_GE(expected.RowCount(), line == 5 ? 150 : 38);
                    EXPECT_EQ(rows, expected.RowCount());
                    EXPECT_EQ(GridCells(shown), GridCells(expected));
                }
    }
}

// The grid's rows put in the order of a click on `column`'s header (its
// direction `ascending`) and numbered again.
std::vector<std::string> AfterHeaderClick(const TKsmGridModel& grid, int column, bool ascending) {
    const std::vector<int> order = ksmtest::ReferenceOrder(ksmtest::GridKeys(grid, {{column, ascending}}));
    TKsmGridModel sorted;
    sorted.Reset(grid.ColumnCount());
    for (const int r : order) {
        QVariantList cells;
        for (int c = 0; c < grid.ColumnCount(); ++c) cells << grid.Cell(r, c);
        sorted.AppendRow(cells);
    }
    if (column != cacNo) sorted.NumberColumn(cacNo);
    return GridCells(sorted);
}

TEST_F(CareerOrder, TheWindowListsTheRowsSoAndSortsByAClickedHeaderAsBefore) {
    auto w = std::make_unique<TfrmAve>();
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    drive::Choose(w->cmbPlayerType, 5);
    TKsmGridModel expected;
    CareerOfOneStatement(5, w->chkThree->isChecked(), false, expected);
    EXPECT_EQ(GridCells(w->Grid), GridCells(expected));
    drive::Click(w->chkTeam);
    drive::Click(w->cmdRefresh);
    CareerOfOneStatement(5, w->chkThree->isChecked(), true, expected);
    EXPECT_EQ(GridCells(w->Grid), GridCells(expected));
    drive::Choose(w->cmbPlayerType, 2);
    CareerOfOneStatement(2, w->chkThree->isChecked(), true, expected);
    ASSERT_GT(expected.RowCount(), 30);
    EXPECT_EQ(GridCells(w->Grid), GridCells(expected));
    // A header clicked sorts by its column, a second click the other way.
    struct Click {
        int column;
        bool ascending;
    };
    for (const Click c : {Click{cacTeam, true}, Click{cacTeam, false}, Click{cacAve, true}, Click{cacName, true},
                          Click{cacName, false}, Click{cacBleg, true}, Click{cacHit, true}}) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << " ascending " << c.ascending);
        const std::vector<std::string> after = AfterHeaderClick(w->Grid, c.column, c.ascending);
        drive::ClickHeader(w->strGrid->horizontalHeader(), c.column);
        EXPECT_EQ(GridCells(w->Grid), after);
    }
}

} // namespace
