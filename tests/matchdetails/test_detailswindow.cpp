// The match details window driven offscreen on played matches: the rows,
// merged cells and colours of each layout, the window's sizes, its print
// layouts on the recording device, "Save as" and the workbook.

#include "DetailsFixture.h"
#include "excelexport/XlsxReadBack.h"
#include "support/KsmPlayedMatches.h"
#include "support/KsmTextFits.h"

#include "controls/KsmGridView.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Util.h"
#include "platform/KsmPrintServices.h"
#include "records/MatchDetails_Load.h"
#include "records/ui/drtDetails.h"
#include "reports/KsmRecordingDevice.h"
#include "reports/reports.h"
#include "data/stats/drtPlayerDelete.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QScrollBar>
#include <QToolButton>

#include <memory>

namespace {

// Opens real details windows on matches played into the test database and keeps them until the
// test ends. Sheet rows count the heading as row 0 while the grid model starts below it, so sheet
// row 5 is model row 4; the tests use both ways of counting.
class DetailsWindowTest : public KsmReportMatchTest {
  protected:
    void SetUp() override {
        KsmReportMatchTest::SetUp();
        QLocale::setDefault(QLocale::c());
    }
    void TearDown() override {
        // The windows go before the base class tears down, so none of them outlives the database
        // and services it was opened on.
        for (auto& w : windows)
            w.reset();
        QLocale::setDefault(QLocale::system());
        KsmReportMatchTest::TearDown();
    }
    // Opens the window through the same function the program uses. The reference stays valid when
    // further windows are opened, because the vector moves its pointers and not the windows.
    TfrmMatchDetails& open(int kind, const KsmPlayedMatch& m, int playerType = 0) {
        TfrmMatchDetails* w = OpenMatchDetails(nullptr, kind, m.MatchId, playerType, m.Title);
        // The unique_ptr owns the window; one that also deleted itself on closing would be freed
        // twice.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        windows.emplace_back(w);
        return *w;
    }
    // Takes a sheet row, with the heading as 0, and asks the model one row higher; background(w,
    // 5, 0) reads model row 4.
    static QColor background(const TfrmMatchDetails& w, int gridRow, int column) {
        return w.Grid.data(w.Grid.index(gridRow - 1, column), Qt::BackgroundRole).value<QColor>();
    }
    std::vector<std::unique_ptr<TfrmMatchDetails>> windows;
};

} // namespace

TEST_F(DetailsWindowTest, SinglesOfLegsAndOfSets) {
    const KsmPlayedMatch played = PlaySinglesLegMatch();
    TfrmMatchDetails& legs = open(dlkSingles, played);
    EXPECT_EQ(legs.Tag, played.MatchId);
    EXPECT_EQ(legs.labCount->text(), played.Title);
    // The model leaves out the heading row, so one is added to compare with the row count of the
    // sheet.
    EXPECT_EQ(legs.Grid.RowCount() + 1, 9);
    EXPECT_EQ(legs.size(), QSize(645, 280));
    EXPECT_EQ(legs.PrintLayout(), dplSingles);
    EXPECT_EQ(legs.Grid.Text(0, 0), QStringLiteral("Ann Archer"));
    EXPECT_EQ(legs.Grid.Text(0, 2), QStringLiteral("2"));
    EXPECT_EQ(legs.Grid.Text(1, 2), QStringLiteral("1"));
    EXPECT_EQ(legs.Grid.Text(3, 1), QStringLiteral("14,*,21")); // Ann's darts of legs 1 and 3
    EXPECT_EQ(legs.strGrid->columnSpan(3, 1), 10);
    EXPECT_EQ(legs.strGrid->columnSpan(2, 0), 11);
    // The merge is checked in the model as well as in the view, because the view's spans are set
    // separately from the model's data. The size is columns by rows.
    EXPECT_EQ(legs.Grid.MergeSpan(2, 0), QSize(11, 1));
    // ShownText looks through the merge: column 7 holds no text of its own but lies under the
    // "Darts" heading.
    EXPECT_EQ(legs.Grid.ShownText(2, 7), QStringLiteral("Darts"));
    EXPECT_TRUE(legs.Grid.IsSectionHeader(2, 0));
    EXPECT_FALSE(legs.Grid.IsSectionHeader(3, 0));
    // The result highlight and the band colour.
    EXPECT_EQ(background(legs, 1, 2), QColor(Qt::red));
    EXPECT_EQ(background(legs, 5, 0), KsmBandColor());

    TfrmMatchDetails& sets = open(dlkSingles, PlaySinglesSetMatch());
    EXPECT_EQ(sets.Grid.RowCount() + 1, 14);
    // The sheet's ExtraHeight of 100 for sets comes on top of the 280 of a match of legs.
    EXPECT_EQ(sets.height(), 380);
    EXPECT_EQ(sets.Grid.Text(0, 2), QStringLiteral("2")); // sets
    EXPECT_EQ(sets.Grid.Text(8, 0), QStringLiteral("Set averages"));
    EXPECT_EQ(sets.Grid.Text(11, 0), QStringLiteral("Set scores"));
    EXPECT_FALSE(sets.Grid.Text(9, 1).isEmpty());
}

TEST_F(DetailsWindowTest, ADeletedPlayersMatchKeepsItsResultUnderTheStandInName) {
    const KsmPlayedMatch played = PlaySinglesLegMatch();  // Ann 2-1 Bob
    // MAX(ID) takes the latest entry should the name occur more than once.
    const int bob = ScalarSql(db, QStringLiteral("SELECT MAX(ID) FROM Players WHERE Name='Bob Baker'")).toInt();
    // If the deletion did not go through, the checks below would only describe an ordinary match,
    // so the test stops here.
    ASSERT_EQ(TKsmUtil::DeletePlayer(bob, db), 1);
    TfrmMatchDetails& w = open(dlkSingles, played);
    EXPECT_EQ(w.Grid.Text(0, 0), QStringLiteral("Ann Archer"));
    EXPECT_EQ(w.Grid.Text(1, 0), QStringLiteral("(deleted player)"));
    EXPECT_EQ(w.Grid.Text(1, 1), QString()) << "no team is made up for him";
    // The result is still there after the player's own row has gone, so it cannot depend on that
    // row.
    EXPECT_EQ(w.Grid.Text(0, 2), QStringLiteral("2"));
    EXPECT_EQ(w.Grid.Text(1, 2), QStringLiteral("1")) << "the stored result";
    EXPECT_EQ(w.Grid.Text(4, 0), QStringLiteral("(deleted player)")) << "his darts row";
    EXPECT_EQ(w.Grid.Text(7, 0), QStringLiteral("(deleted player)")) << "his outshots row";
}

// Ann Archer, who won with tons, deleted after her match: the view reads
// what the stored legs hold, as the printed match does. Her figures and
// lists stay, Bob's lists keep her legs as "*", and only what her own rows
// held (team, darts at a double) is empty, never 0.
TEST_F(DetailsWindowTest, ADeletedPlayersFiguresAndTheOtherSidesListsComeFromTheStoredLegs) {
    for (const bool sets : {false, true}) {
        SCOPED_TRACE(sets ? "sets" : "legs");
        const KsmPlayedMatch played = sets ? PlaySinglesSetMatch() : PlaySinglesLegMatch();
        // Copies the text of each cell by model row and column. Run before and after the deletion,
        // it lets whole sheets be compared, including cells nobody thought to name.
        const auto cells = [](const TfrmMatchDetails& w) {
            QList<QStringList> rows;
            for (int r = 0; r < w.Grid.RowCount(); ++r) {
                QStringList row;
                for (int c = 0; c < w.Grid.ColumnCount(); ++c) row << w.Grid.Text(r, c);
                rows << row;
            }
            return rows;
        };
        QList<QStringList> expected = cells(open(dlkSingles, played));
        ASSERT_GT(expected.size(), 7);
        // Guards the test itself: had she thrown no tons, a figure wrongly falling to 0 after the
        // deletion would go unnoticed.
        ASSERT_NE(expected[0][6], QStringLiteral("0")) << "she threw tons";
        // Bob won only the second leg, with 18 darts; each "*" is a leg he did not win, and the
        // match of sets has five legs in all.
        ASSERT_EQ(expected[4][1], sets ? QStringLiteral("*,18,*,*,*") : QStringLiteral("*,18,*"))
            << "Bob's darts list";
        // The expected sheet is the one seen before the deletion, with her name replaced in each
        // row that starts with it: her figures and her lists alike.
        for (QStringList& row : expected)
            if (row[0] == QStringLiteral("Ann Archer")) row[0] = QStringLiteral("(deleted player)");
        expected[0][1].clear();   // her team
        expected[0][10].clear();  // her darts at a double

        const int ann = ScalarSql(db, QStringLiteral("SELECT MAX(ID) FROM Players WHERE Name='Ann Archer'")).toInt();
        ASSERT_EQ(TKsmUtil::DeletePlayer(ann, db), 1);
        // A new window is opened because the first one still shows what it loaded before the
        // deletion.
        const QList<QStringList> after = cells(open(dlkSingles, played));
        ASSERT_EQ(after.size(), expected.size());
        for (int r = 0; r < after.size(); ++r) EXPECT_EQ(after[r], expected[r]) << "row " << r;
    }
}

// Every figure of a cell of its own (the hit rates, the averages) and every
// heading is shown whole in the layouts of a singles and a team match.
TEST_F(DetailsWindowTest, FiguresAndHeadingsAreShownWhole) {
    // Both matches are played while the list is built, before the first window opens.
    for (const auto& [kind, m] : {std::pair{dlkSingles, PlaySinglesLegMatch()}, std::pair{dlkTeam, PlayTeamOfFourMatch()}}) {
        TfrmMatchDetails& w = open(kind, m);
        // The view settles its column widths and row heights through events, and measuring before
        // that would test sizes nobody sees.
        QApplication::processEvents();
        SCOPED_TRACE(m.Title.toStdString());
        // Records that the hit-rate column was among the visible ones. Without it the test would
        // also pass if that column were hidden and so skipped.
        bool hitRate = false;
        for (int c = 0; c < w.Grid.ColumnCount(); ++c) {
            if (w.strGrid->isColumnHidden(c)) continue;
            hitRate = hitRate || w.Grid.Header(c) == QStringLiteral("Hit%");
            EXPECT_TRUE(fits::HeaderFits(w.strGrid, c)) << "header " << w.Grid.Header(c).toStdString();
        }
        for (int r = 0; r < w.Grid.RowCount(); ++r)
            for (int c = 0; c < w.Grid.ColumnCount(); ++c) {
                // Cells spanning several columns hold lists and section headings, not single
                // figures; they and the empty cells are left out.
                if (w.strGrid->isColumnHidden(c) || w.strGrid->columnSpan(r, c) > 1 || w.Grid.Text(r, c).isEmpty())
                    continue;
                EXPECT_TRUE(fits::CellFits(w.strGrid, w.Grid.index(r, c)))
                    << "row " << r << " column " << c << ": " << w.Grid.Text(r, c).toStdString();
            }
        if (kind == dlkSingles) {
            EXPECT_TRUE(hitRate) << "the singles layout has its hit-rate column";
        }
    }
}

// Every layout opens at least as wide as its grid: the last columns (TAve,
// Hit%) show whole without the window being widened first.
TEST_F(DetailsWindowTest, EveryLayoutOpensWithItsLastColumnInSight) {
    // The county match is opened with the singles kind: the window finds out from the match itself
    // that it needs the county layout.
    const std::pair<int, KsmPlayedMatch> layouts[] = {{dlkSingles, PlaySinglesLegMatch()},
                                                      {dlkSingles, PlaySinglesSetMatch()},
                                                      {dlkSingles, PlayCountyMatch()},
                                                      {dlkPairs, PlayPairsMatch()},
                                                      {dlkTeam, PlayTeamOfFourMatch()},
                                                      {dlkNations, PlaySixNationsMatch(false)}};
    for (const auto& [kind, m] : layouts) {
        TfrmMatchDetails& w = open(kind, m);
        QApplication::processEvents();
        SCOPED_TRACE(m.Title.toStdString());
        int last = -1;
        // Hidden columns are passed over, so this ends on the last column a person can see,
        // whichever one the layout has there.
        for (int c = 0; c < w.Grid.ColumnCount(); ++c)
            if (!w.strGrid->isColumnHidden(c)) last = c;
        ASSERT_GE(last, 0);
        // The right edge of that column in viewport pixels. It must not lie beyond the viewport's
        // width, or part of the column would need scrolling.
        const int right = w.strGrid->columnViewportPosition(last) + w.strGrid->columnWidth(last);
        EXPECT_LE(right, w.strGrid->viewport()->width())
            << w.Grid.Header(last).toStdString() << " ends at " << right << " in a grid showing "
            << w.strGrid->viewport()->width() << " (window " << w.width() << ")";
        EXPECT_FALSE(w.strGrid->horizontalScrollBar()->isVisible());
    }
}

TEST_F(DetailsWindowTest, PairsSpanTheTeamOverTheResult) {
    const KsmPlayedMatch m = PlayPairsMatch();
    TfrmMatchDetails& w = open(dlkPairs, m);
    EXPECT_EQ(w.Grid.RowCount() + 1, 15);
    for (int row : {4, 5, 7, 8}) {
        // The view's span starts at column 1 and covers two columns. Grid.Text gives a cell's own
        // text, so the covered result cell reads empty.
        EXPECT_EQ(w.strGrid->columnSpan(row - 1, 1), 2) << row;
        EXPECT_EQ(w.Grid.Text(row - 1, 2), QString()) << row;
    }
    EXPECT_EQ(w.Grid.Text(3, 1), QStringLiteral("Coventry"));
    EXPECT_EQ(w.Grid.Text(0, 0), QStringLiteral("Cole/Dunn"));
    EXPECT_EQ(w.Grid.Text(9, 0), QStringLiteral("Darts"));
    // The client as wide as the columns: their layout widths, or wider where
    // a figure needs more.
    int columns = 0;
    for (int c = 0; c < w.Grid.ColumnCount(); ++c)
        if (!w.strGrid->isColumnHidden(c)) columns += w.strGrid->columnWidth(c);
    // The layout widths add up to 542 pixels. This is only a lower limit, since a column may have
    // been widened for its figure; the next check therefore uses the measured widths.
    EXPECT_GE(columns, 130 + 110 + 40 + 50 + 40 + 40 + 30 + 34 + 30 + 38);
    // The client area is the grid's left offset, the visible columns and 3 pixels more, so a
    // widened column widens the window with it.
    EXPECT_EQ(w.widget()->width(), w.strGrid->x() + columns + 3);
}

TEST_F(DetailsWindowTest, TeamOfFourBands) {
    TfrmMatchDetails& w = open(dlkTeam, PlayTeamOfFourMatch());
    EXPECT_EQ(w.Grid.RowCount() + 1, 39);
    EXPECT_EQ(w.size(), QSize(530, 600));
    EXPECT_EQ(w.Grid.Text(0, 0), QStringLiteral("Lions"));
    EXPECT_EQ(w.Grid.Text(0, 1), QStringLiteral("9"));
    // Sheet rows again. From row 13 on, column 3 lies under the merged list, and its background
    // still carries the band colour.
    for (int row : {4, 6, 9, 11, 14, 16, 34, 37})
        EXPECT_EQ(background(w, row, 3), KsmBandColor()) << row;
    EXPECT_NE(background(w, 5, 3), KsmBandColor());
    EXPECT_EQ(background(w, 1, 1), QColor(Qt::red));
    EXPECT_EQ(w.strGrid->columnSpan(12, 1), 8); // row 13 on: merged from column 1
}

TEST_F(DetailsWindowTest, CountyLayoutForCountyGamesPrintsAsLayoutThree) {
    const KsmPlayedMatch m = PlayCountyMatch();
    TfrmMatchDetails& w = open(dlkSingles, m);
    // The stored number and the PrintLayout value name the same layout, and printing depends on
    // both agreeing.
    EXPECT_EQ(w.FPrintLayout, 3);
    EXPECT_EQ(w.PrintLayout(), dplCounty);
    EXPECT_EQ(w.height(), 340);
    // Read from the sheet and not the grid, so row 0 is the heading and the sides are in rows 1
    // and 2.
    const TMatchDetailsSheet& s = w.Sheet();
    EXPECT_EQ(s.Text(1, 0), QStringLiteral("Kent"));
    EXPECT_EQ(s.Text(1, 2), QStringLiteral("2")); // games (sets) won
    EXPECT_EQ(s.Text(2, 2), QStringLiteral("1"));
    EXPECT_EQ(s.Text(3, 0), QStringLiteral("Players"));
    // Three players a side here: the second heading follows at row 3 + 3 + 1 = 7.
    EXPECT_EQ(s.Text(7, 0), QStringLiteral("Players"));
    EXPECT_EQ(s.Text(8, 1), QStringLiteral("Essex"));
    EXPECT_FALSE(s.Text(s.RowCount() - 1, 0).isEmpty()); // the set scores
    EXPECT_EQ(w.strGrid->columnSpan(0, 0), 2);

    // The county sides report their reading; the panel keeps its first maximum.
    int calls = 0;
    // The loader is called directly with a callback of its own, which shows that it reports
    // progress and always with a total above zero, without a window taking part.
    LoadMatchDetails(dlkSingles, m.MatchId, {}, [&](int, int count) {
        ++calls;
        EXPECT_GT(count, 0);
    });
    EXPECT_GT(calls, 0);
    // Opening the window leaves the maximum at 0, so the 6 seen below can only come from the first
    // call to ShowLoadProgress.
    EXPECT_EQ(w.ProgressMaximum(), 0);
    w.ShowLoadProgress(1, 6);
    w.ShowLoadProgress(2, 9);
    // The second call brings a total of 9, but the maximum stays at the first 6 while the bar's
    // value moves on to 2.
    EXPECT_EQ(w.ProgressMaximum(), 6);
    EXPECT_EQ(w.pbLoad->value(), 2);

    KsmRecordingDevice printer;
    w.PrintGridOn(printer, kLandscape);
    EXPECT_EQ(printer.pages(), 1);
    // One "Players" heading for each side, both on the single page.
    EXPECT_EQ(printer.findAll(QStringLiteral("Players")).size(), 2);
    EXPECT_NE(printer.find(QStringLiteral("LWon")), nullptr);
}

TEST_F(DetailsWindowTest, WomensNationsMatchFillsEverySection) {
    const KsmPlayedMatch m = PlaySixNationsMatch(true);
    // The player type is handed over here by the caller; with women there are three a side and 33
    // rows.
    TfrmMatchDetails& w = open(dlkNations, m, ptWomen);
    EXPECT_EQ(w.PrintLayout(), dplNations);
    EXPECT_EQ(w.size(), QSize(530, 700));
    ASSERT_EQ(w.Grid.RowCount() + 1, 33);
    for (int row = 0; row < w.Grid.RowCount(); ++row)
        EXPECT_FALSE(w.Grid.Text(row, 0).isEmpty()) << row + 1;
    EXPECT_EQ(w.Grid.Text(0, 0), QStringLiteral("England"));
    EXPECT_EQ(w.Grid.Text(0, 1), QStringLiteral("6"));
    EXPECT_EQ(w.Grid.Text(1, 1), QStringLiteral("3"));
    EXPECT_EQ(w.Grid.Text(15, 0), QStringLiteral("Wal Woman 1")); // grid row 16: Wales' darts lists

    KsmRecordingDevice printer;
    w.PrintGridOn(printer, kPortrait);
    EXPECT_EQ(printer.pages(), 1);
    // Each player is printed three times: with her figures, with her darts and with her outshots.
    EXPECT_EQ(printer.findAll(QStringLiteral("Eng Woman 3")).size(), 3);
}

TEST_F(DetailsWindowTest, SaveAsAndExcel) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    TfrmMatchDetails& w = open(dlkSingles, m);
    const QString csv = tempPath(QStringLiteral("details"));
    // The answer has to be waiting before the click, because the file dialog is asked for during
    // it. The name is given without an extension, and the file is then found under the name with
    // ".csv" added.
    prompts().answerFile(csv, 1);
    w.cmdSave->click();
    ASSERT_TRUE(QFile::exists(csv + QStringLiteral(".csv")));
    const QByteArray text = ReadFileBytes(csv + QStringLiteral(".csv"));
    EXPECT_TRUE(text.contains("Ann Archer"));
    EXPECT_TRUE(text.contains("Players"));

    OpenedFiles opened;
    // Catches the request to open the finished workbook, so that no spreadsheet program is started
    // and the test can see which file was asked for.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    QString file;
    EXPECT_TRUE(w.SendToExcel(&file));
    // The handler points to a local object, so it is taken out before the first ASSERT that could
    // leave the test.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    const XlsxSheet x = ReadXlsx(file, tempPath(QStringLiteral("unpacked")));
    ASSERT_TRUE(x.ok) << x.error.toStdString();
    // The workbook names the match it holds: its file and its first cell.
    const QString named = QStringLiteral("Match details - ") + m.Title;
    EXPECT_EQ(x.string(QStringLiteral("A1")), named);
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith(named + QLatin1Char(' '))) << file.toStdString();
    EXPECT_EQ(x.string(QStringLiteral("A3")), QStringLiteral("Ann Archer"));
    // Exactly one open request, and for the very file that SendToExcel reported.
    EXPECT_EQ(opened.files, QStringList{file});
}

TEST_F(DetailsWindowTest, PrintAsksOnlyWithAPrinterAndAFirstRow) {
    ksm::ScriptedPrintServices& services = ksm::installScriptedPrintServices();
    // The dialog is answered with a cancel, so a click can be counted as a request without
    // anything being printed.
    services.answerDialog(false);
    // The match id is a default one that finds no match. The window still opens, but with no name
    // in its first row neither printing nor the export goes ahead.
    TfrmMatchDetails& empty = open(dlkSingles, KsmPlayedMatch{}); // no such match: empty names
    empty.cmdPrint->click();
    EXPECT_TRUE(services.requests().isEmpty());
    EXPECT_FALSE(empty.SendToExcel());

    TfrmMatchDetails& w = open(dlkSingles, PlaySinglesLegMatch());
    // Now there is a first row but no printer, so the other condition alone has to hold the dialog
    // back.
    services.setPrinterInstalled(false);
    w.cmdPrint->click();
    EXPECT_TRUE(services.requests().isEmpty());
    services.setPrinterInstalled(true);
    w.cmdPrint->click(); // the dialog is cancelled: nothing printed
    // The requests add up over the whole test, so a single one also confirms that the two earlier
    // clicks asked for nothing.
    EXPECT_EQ(services.requests().size(), 1);
    // Takes the scripted services out again, so that later tests do not meet a cancelled dialog.
    ksm::setPrintServices(nullptr);
}

TEST_F(DetailsWindowTest, AWrappedListGetsARowOfTwoLines) {
    TfrmMatchDetails& w = open(dlkSingles, PlaySinglesLegMatch());
    TSinglesStats st = detailstest::Singles(false);
    QStringList items;
    for (int i = 0; i < 40; ++i)
        items << QStringLiteral("15");
    st.DartsText[1] = items.join(QLatin1Char(','));
    // Replaces the sheet in the open window. The list is measured with the fixture's fixed width
    // instead of the window's font, so where it breaks does not depend on the fonts installed.
    w.ShowSheet(BuildSinglesDetails(st, {}, detailstest::SixPixels));
    // The two-line height must be set both in the model and in the view, while the row above keeps
    // the default.
    EXPECT_EQ(w.Grid.RowHeight(4), 2 * w.Grid.DefaultRowHeight()); // grid row 5
    EXPECT_EQ(w.strGrid->rowHeight(4), 2 * w.Grid.DefaultRowHeight());
    EXPECT_EQ(w.Grid.RowHeight(3), w.Grid.DefaultRowHeight());
    EXPECT_EQ(w.Grid.Text(4, 1).count(QLatin1Char('\n')), 1);
}

// Where "," marks the decimals a list of two legs ("18,15": the darts of
// the legs won) reads like a number; it stays a list, aligned as the text
// it is, while the figures beside it are right-aligned.
TEST_F(DetailsWindowTest, ListsStayLeftAlignedWhereACommaMarksDecimals) {
    // With a decimal comma "18,15" can be read as the number 18.15. In the C locale the same text
    // is no number, and the test would prove nothing.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const int team = ksmtest::AddTeam(QStringLiteral("The Old Königsberg Arms & Ye Olde Pewter"));
    TSetupValues setup;
    setup.FStartScore = 501;
    setup.FMatchType = mtSingles;
    setup.FGameType = gtLegMatch;
    // Two legs won in a row decide a best of three, so the list has two entries and a single
    // comma, the only form that looks like a decimal number.
    setup.FBestOfLegs = 3;
    setup.FSide1Id = ksmtest::AddPlayer(QStringLiteral("Maximilian"), QStringLiteral("Schwarzenegger-Habsburg"), team);
    setup.FSide2Id = ksmtest::AddPlayer(QStringLiteral("François-Xavier"), QStringLiteral("Lindqvist"), team);
    KsmMatchPlay play(setup);
    // The second argument counts visits of three darts: 6 * 3 = 18, and in the next leg 5 * 3 =
    // 15.
    ASSERT_TRUE(play.PlayWonLeg(true, 6));  // 18 darts
    ASSERT_TRUE(play.PlayWonLeg(true, 5));  // 15 darts
    TfrmMatchDetails& w = open(dlkSingles, {play.MatchId(), play.Title()});
    ASSERT_EQ(w.Grid.Text(3, 1), QStringLiteral("18,15"));  // grid row 4: the first player's darts
    // The model hands the alignment over as a plain number, which is turned back into flags; rows
    // are model rows.
    const auto alignment = [&](int row, int column) {
        return Qt::Alignment(w.Grid.index(row, column).data(Qt::TextAlignmentRole).toInt());
    };
    // The flag is tested on its own, so the vertical part of the alignment does not matter here.
    EXPECT_TRUE(alignment(3, 1) & Qt::AlignLeft) << "the darts list is aligned as a number";
    // Model row 6 is the first player's outshots list, sheet row 7; with two legs won it has the
    // same two-entry form as the darts list.
    EXPECT_TRUE(alignment(6, 1) & Qt::AlignLeft) << "the checkout list is aligned as a number";
    EXPECT_EQ(alignment(0, 3), Qt::AlignCenter);  // the figures' columns stay centred
}
