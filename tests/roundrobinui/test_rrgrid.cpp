// The cross table driven through its cells: clicks, the Delete key, the
// size it gives itself and what it paints.
#include "RRUiUtil.h"
#include "support/TestEnv.h"
#include "tournament/roundrobin/ui/RoundRobin.h"

#include <QWidget>

namespace {

struct RRGridTest : KsmTestBase {
    QWidget page;
    TRoundRobin* rr = nullptr;

    void SetUp() override {
        KsmTestBase::SetUp();
        rr = new TRoundRobin(&page);
        page.resize(800, 400);
        rr->SetPlayers(4);
        rr->BestOf = 3;
        rr->SetWonPoints(2);
        rr->SetAutosize(true);
        rr->AddPlayer(QStringLiteral("Ann"), 11, 1);
        rr->AddPlayer(QStringLiteral("Bob"), 12, 2);
        rr->AddPlayer(QStringLiteral("Cid"), 13, 3);  // slot 4 stays empty
        rr->SetResult(2, 1, 2, 1);  // Ann 2-1 Bob
        rr->SetResult(3, 2, 0, 2);  // Bob 0-2 Cid
        page.show();
        QApplication::processEvents();
    }
    QRgb pixel(const QImage& img, int col, int row, QPoint offset) const {
        const QPoint p = rr->viewport()->mapTo(rr, rr->CellRect(col, row).topLeft() + offset);
        return img.pixel(p);
    }
};

}  // namespace

TEST_F(RRGridTest, AutosizeFitsTheGroup) {
    EXPECT_EQ(rr->size(), QSize(539, 89));
    rr->SetPlayers(6);
    EXPECT_EQ(rr->height(), 7 * 17 + 4);
}

TEST_F(RRGridTest, ClicksOnCellsFireTheirEvents) {
    QStringList fired;
    rr->OnLegColumnClicked = [&](TRoundRobinRules&, int c, int r, int v, int ov, int id, int opp, int, int, int,
                                 int) { fired << QStringLiteral("legs %1 %2 %3-%4 %5 v %6").arg(c).arg(r).arg(v).arg(ov).arg(id).arg(opp); };
    rr->OnPlayerClicked = [&](TRoundRobinRules&, int row, int id, const QString& name) {
        fired << QStringLiteral("player %1 %2 %3").arg(row).arg(id).arg(name);
    };
    rr->OnPointsClicked = [&](TRoundRobinRules&, int v, int row, int id) {
        fired << QStringLiteral("pts %1 %2 %3").arg(v).arg(row).arg(id);
    };
    rr->OnSortPosClick = [&](TRoundRobinRules&) { fired << QStringLiteral("sort"); };
    rrui::click(*rr, 2, 1);
    rrui::click(*rr, 0, 3);
    rrui::click(*rr, rr->ColPts(), 3);
    rrui::click(*rr, rr->ColPos(), 0);
    rrui::click(*rr, 4, 1);                      // against the empty slot
    rrui::click(*rr, 2, 1, Qt::RightButton);     // the right button only passes on
    EXPECT_EQ(fired, QStringList({"legs 2 1 2-1 11 v 12", "player 3 13 Cid", "pts 2 3 13", "sort"}));
    EXPECT_EQ(rr->Cells(rr->ColPos(), 3), "1");  // the sort click changed nothing
}

TEST_F(RRGridTest, DeleteOnANameRemovesThePlayerAndHisResults) {
    std::vector<int> deleted;
    rr->Group = 2;
    rr->OnDeletePlayer = [&](TRoundRobinRules&, int row, int group, int id) {
        deleted.insert(deleted.end(), {row, group, id});
    };
    rrui::click(*rr, 0, 2);
    QTest::keyClick(rr, Qt::Key_Delete);  // key down and key up: one deletion
    EXPECT_EQ(deleted, std::vector<int>({2, 2, 12}));
    EXPECT_EQ(rr->GetPlayerId(2), 0);
    EXPECT_EQ(rr->Cells(2, 1), "0");
    EXPECT_EQ(rr->GetCellInt(rr->ColFor(), 3), 0);  // Cid's win over Bob is gone
    // On the empty name, and on another column, nothing happens.
    rrui::click(*rr, 0, 4);
    QTest::keyClick(rr, Qt::Key_Delete);
    rrui::click(*rr, 1, 3);
    QTest::keyClick(rr, Qt::Key_Delete);
    EXPECT_EQ(deleted.size(), 3u);
    EXPECT_EQ(rr->PlayerCount(), 2);
}

TEST_F(RRGridTest, PaintsHeadersSlotsAndTotals) {
    const QImage img = rrui::grab(*rr, QStringLiteral("roundrobin-group"));
    // Header: white at the top, near silver at the bottom.
    const QColor top = QColor(pixel(img, 5, 0, {8, 1}));
    const QColor bottom = QColor(pixel(img, 5, 0, {8, 14}));
    EXPECT_GE(top.red(), 245);
    EXPECT_LT(bottom.red(), top.red());
    EXPECT_GE(bottom.red(), 192);
    // LD and POS of a filled slot on the info colour, the empty slot's not.
    const QColor info = rr->palette().color(QPalette::ToolTipBase);
    EXPECT_EQ(QColor(pixel(img, rr->ColPos(), 1, {1, 1})), info);
    EXPECT_NE(QColor(pixel(img, rr->ColPos(), 4, {1, 1})), info);
    // The empty slot shows no text: its FOR cell is one colour throughout.
    const QRect forCell = rr->CellRect(rr->ColFor(), 4);
    const QColor back = QColor(pixel(img, rr->ColFor(), 4, {2, 2}));
    for (int x = 1; x < forCell.width() - 1; ++x)
        for (int y = 1; y < forCell.height() - 1; ++y)
            ASSERT_EQ(QColor(pixel(img, rr->ColFor(), 4, {x, y})), back) << x << "," << y;
    // A filled slot's FOR cell has its figure in blue.
    bool blue = false;
    for (int x = 1; x < forCell.width() - 1 && !blue; ++x)
        for (int y = 1; y < forCell.height() - 1 && !blue; ++y) {
            const QColor c(pixel(img, rr->ColFor(), 1, {x, y}));
            blue = c.blue() > 150 && c.red() < 100 && c.green() < 100;
        }
    EXPECT_TRUE(blue);
}

TEST_F(RRGridTest, TheCellColourEventCanRecolourACell) {
    rr->OnGetCellColor = [](TRoundRobin&, int col, int row, TRRCellStyle& st) {
        if (col == 0 && row == 0) {
            EXPECT_TRUE(st.Fixed);
        }
        if (col == 1 && row == 2) st.Brush = Qt::green;
    };
    const QImage img = rrui::grab(*rr, QStringLiteral("roundrobin-colour"));
    // Even rows take the brush; odd rows are striped whatever the brush.
    EXPECT_EQ(QColor(pixel(img, 1, 2, {2, 2})), QColor(Qt::green));
}

TEST_F(RRGridTest, AnAmpersandInANameIsShownAsItIs) {
    // Names are data: "Ann&Bo" is not "AnnBo" with an underlined letter.
    const auto picture = [this](const QString& name) {
        TRoundRobin grid(&page);
        grid.SetPlayers(4);
        grid.SetAutosize(true);
        grid.AddPlayer(name, 21, 1);
        grid.show();
        QApplication::processEvents();
        return grid.grab().toImage();
    };
    EXPECT_NE(picture(QStringLiteral("Ann&Bo")), picture(QStringLiteral("AnnBo")));
    EXPECT_EQ(picture(QStringLiteral("AnnBo")), picture(QStringLiteral("AnnBo")));
}
