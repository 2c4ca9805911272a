// The tournament window's print and preview commands: which report entry
// each calls with which arguments, after which dialogs.

#include "PrintFixture.h"

#include "controls/valuespin.h"
#include "data/base/drtUtils_Program.h"
#include "tournament/pentathlon/ui/drtDraw_Pentathlon.h"
#include "tournament/ui/drtDraw_Print.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <QToolButton>

namespace {

// The main sheet as an open tournament of `size` places in `groups` groups.
void ShowDraw(TfrmDraw& w, int size, int groups) {
    // Counts the doublings from 8 up to the size, which is the number of the draw type as long as
    // TDrawType runs from 8 places upward in doubling steps: 32 gives 2, 2048 gives 8. A size
    // between two steps is rounded up.
    int t = 0;
    while ((8 << t) < size) ++t;
    w.drawPage->drSheet->Bracket().SetDrawType(static_cast<TDrawType>(t));
    w.drawPage->drSheet->Bracket().SetGroups(groups);
    // Any id but zero will do here: the sheet is filled by hand and no such tournament is stored.
    w.drawPage->drSheet->Bracket().TournamentId = 7;
    // The blanks, the "&" and the "/" are there for the job title, which is expected to lose them.
    w.drawPage->drSheet->SetTitle(QStringLiteral("Open & Cup 2009/10"));
    w.drawPage->drSheet->SetDescription(QStringLiteral("Main"));
    // The outer page first, then the sheet within it. cmdPrint goes by the page shown, so without
    // these clicks it could find no sheet to print.
    drive::ClickTab(w.pg1, w.tbDraw);
    drive::ClickTab(w.drawPage->pgDraw, w.drawPage->tbDrawM);
}

// One draw and what printing it should lead to. When printed is false the test reads only size and
// groups, and the other fields are fillers.
struct ChoiceCase {
    int size, groups;
    bool printed;
    TDrawReportEntry entry;
    int lastPage;  // 0: no "Pages" dialog
    // Matches on one group's page; 0 where the report is not the group draw sheet.
    int perPage;
};

} // namespace

// The tests read two records: printer holds the dialogs that were asked for, plans the report
// calls that followed. A command that stops early shows in the first and leaves the second empty.
class DrawPrint : public PrintTest {};

TEST_F(DrawPrint, MainSheetPrintByDrawSizeAndGroups) {
    using E = TDrawReportEntry;
    // For group sheets a page holds half a group's places and the last page is the groups plus
    // one: 64 in 4 makes groups of 16, so 8 matches and 5 pages. Groups of 8 places, 32 in 4, are
    // not printed. The two largest draws use the plain draw sheet but still ask for pages, 33 for
    // 32 groups and 67 for 64.
    const ChoiceCase cases[] = {
        {32, 1, true, E::DrawSheet, 0, 0},       {32, 2, true, E::GroupDrawSheet, 3, 8},
        {32, 4, false, E::DrawSheet, 0, 0},      {64, 2, true, E::GroupDrawSheet, 3, 16},
        {64, 4, true, E::GroupDrawSheet, 5, 8},  {128, 4, true, E::GroupDrawSheet, 5, 16},
        {256, 16, true, E::GroupDrawSheet, 17, 8}, {512, 16, true, E::GroupDrawSheet, 17, 16},
        {1024, 32, true, E::DrawSheet, 33, 0},   {2048, 64, true, E::DrawSheet, 67, 0},
        {16, 1, true, E::DrawSheet, 0, 0},
    };
    TfrmDraw* w = newWindow();
    w->chkUpper->setChecked(true);
    // A click toggles the box, so it is made only while the box is off; otherwise it would switch
    // the chosen font size off again.
    if (!w->chkFont->isChecked()) drive::Click(w->chkFont);
    w->spFont->setValue(14);
    for (const ChoiceCase& c : cases) {
        // All cases fail on the same lines, so the trace names the draw, for example "64 in 4".
        SCOPED_TRACE(testing::Message() << c.size << " in " << c.groups);
        plans.clear();
        // Fresh services for each case let the dialog counts below start from zero. The pointer
        // has to be renewed with them.
        printer = &ksm::installScriptedPrintServices();
        ShowDraw(*w, c.size, c.groups);
        drive::Click(w->cmdPrint);
        // The dialog comes before the draw is judged: even 32 in 4, which prints nothing, has
        // asked for it.
        ASSERT_EQ(printer->requests().size(), 1);  // the print dialog first
        if (!c.printed) {
            EXPECT_TRUE(plans.isEmpty());
            continue;
        }
        ASSERT_EQ(plans.size(), 1);
        const TDrawPrintPlan& p = plans[0].Plan;
        EXPECT_EQ(p.Entry, c.entry);
        EXPECT_EQ(p.Groups, c.groups);
        // The flag is off only for groups of exactly 32 places: 64 in 2 gives 2 against 64 / 32 =
        // 2. The single 16 draw has it on, because 16 / 32 is 0 in whole numbers and its one group
        // differs from that.
        EXPECT_EQ(p.MultiGroup, c.groups != c.size / 32);
        EXPECT_EQ(p.MatchesPerPage, c.perPage);
        EXPECT_EQ(p.Sheet, TDrawSheetChoice::Main);
        EXPECT_TRUE(p.DrawSheetFlag);
        EXPECT_TRUE(p.Landscape);
        EXPECT_TRUE(p.Upper);
        EXPECT_TRUE(p.OverrideFont);
        EXPECT_EQ(p.FontSize, 14);
        // The job title keeps only letters and digits here and leaves out the description "Main",
        // while the printed title below has both in full.
        EXPECT_EQ(p.JobTitle, "OpenCup200910");
        EXPECT_EQ(p.Title, "Open & Cup 2009/10 - Main");
        EXPECT_EQ(p.Footer, ProductLine());
        // Without a pages dialog the range stays 0 to 0, not 1 to 1. With one, the unchanged
        // answer is the whole range from 1.
        if (c.lastPage == 0) {
            EXPECT_TRUE(printer->pageRequests().isEmpty());
            EXPECT_EQ(p.FirstPage, 0);
            EXPECT_EQ(p.LastPage, 0);
        } else {
            ASSERT_EQ(printer->pageRequests().size(), 1);
            EXPECT_EQ(printer->pageRequests()[0].pages, c.lastPage);
            EXPECT_EQ(p.FirstPage, 1);
            EXPECT_EQ(p.LastPage, c.lastPage);
        }
    }
    w->close();
}

// A draw of 1024 in 32 groups has 33 pages. From the answer 5 to 40 the first page stands and the
// last is cut back to 33.
TEST_F(DrawPrint, ChosenPageRangeIsKeptWithinItsBounds) {
    TfrmDraw* w = newWindow();
    ShowDraw(*w, 1024, 32);
    printer->answerPages(5, 40);
    drive::Click(w->cmdPrint);
    ASSERT_EQ(plans.size(), 1);
    EXPECT_EQ(plans[0].Plan.FirstPage, 5);
    EXPECT_EQ(plans[0].Plan.LastPage, 33);
    w->close();
}

TEST_F(DrawPrint, CancelNoPrinterAndOtherPagesPrintNothing) {
    TfrmDraw* w = newWindow();
    ShowDraw(*w, 64, 2);
    printer->answerDialog(false);
    drive::Click(w->cmdPrint);
    EXPECT_TRUE(plans.isEmpty());
    // The page range is asked for only after the print dialog was accepted.
    EXPECT_TRUE(printer->pageRequests().isEmpty());

    printer->setPrinterInstalled(false);
    drive::Click(w->cmdPrint);
    EXPECT_TRUE(plans.isEmpty());
    EXPECT_TRUE(printer->pageRequests().isEmpty());

    printer->setPrinterInstalled(true);
    drive::ClickTab(w->pg1, w->tbTour);
    // Requests add up over the whole test, so the count is taken just before the click. On the
    // tournament page the print dialog still comes up, but no sheet is there to follow it.
    const int before = int(printer->requests().size());
    drive::Click(w->cmdPrint);
    EXPECT_EQ(printer->requests().size(), before + 1);  // only the print dialog
    EXPECT_TRUE(plans.isEmpty());
    w->close();
}

// By the table of the first test the main sheet of this draw, 256 in 16, prints as a group sheet
// of 17 pages. The finals of the same tournament go out as one plain sheet, with no page range.
TEST_F(DrawPrint, FinalsSheetPrintsOneBracketWithoutTheMultiGroupFlag) {
    storeTournament(QStringLiteral("Big"), dr256, 0, 16);
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Big"));
    // The finals tab has to be there before it can be clicked, hence the ASSERT.
    ASSERT_TRUE(w->drawPage->FinalsShown());
    drive::ClickTab(w->drawPage->pgDraw, w->drawPage->tbFinals);
    drive::Click(w->cmdPrint);
    ASSERT_EQ(plans.size(), 1);
    const TDrawPrintPlan& p = plans[0].Plan;
    EXPECT_EQ(p.Entry, TDrawReportEntry::DrawSheet);
    EXPECT_EQ(p.Sheet, TDrawSheetChoice::Finals);
    EXPECT_FALSE(p.MultiGroup);
    EXPECT_EQ(p.FirstPage, 0);  // the finals are a 32-place sheet
    EXPECT_EQ(p.Title, "The Finals - Big - Stored");
    w->close();
}

TEST_F(DrawPrint, PentathlonSheetPrintsLandscapeFittedUnderTheEventsName) {
    TfrmDraw* w = newWindow();
    w->pentPage->cmbPent->addItem(QStringLiteral("Summer pentathlon"));
    // The new event is added at the end and made current, because the plan takes its title from
    // the chosen item. No tournament is opened for this.
    w->pentPage->cmbPent->setCurrentIndex(w->pentPage->cmbPent->count() - 1);
    drive::ClickTab(w->pg1, w->tbPenth);
    drive::Click(w->cmdPrint);
    ASSERT_EQ(plans.size(), 1);
    const TDrawPrintPlan& p = plans[0].Plan;
    EXPECT_EQ(p.Entry, TDrawReportEntry::PentathlonGrid);
    EXPECT_TRUE(p.Landscape);
    EXPECT_TRUE(p.FitToPage);
    EXPECT_EQ(p.Title, "Summer pentathlon");
    EXPECT_FALSE(plans[0].GridRows.isEmpty());
    w->close();
}

TEST_F(DrawPrint, ResultsNeedTheFinalAndPrintPortraitWithTheTournament) {
    const int tid = storeTournament(QStringLiteral("Small"), dr8);
    const int a = addPlayer(QStringLiteral("Ann"), QStringLiteral("Archer"));
    const int b = addPlayer(QStringLiteral("Bob"), QStringLiteral("Baker"));
    TfrmDraw* w = newWindow();
    open(*w, QStringLiteral("Small"));
    const QString message = QStringLiteral("Sorry, the results can only be printed when all matches are completed !");
    // Print and preview refuse alike, with one message each, and before any print dialog is asked
    // for.
    drive::ChooseFromMenu(w->cmdListe, w->mnuPrintList);
    drive::ChooseFromMenu(w->cmdListe, w->mnuPrevList);
    EXPECT_EQ(prompts().texts(), (QStringList{message, message}));
    EXPECT_TRUE(plans.isEmpty());
    EXPECT_TRUE(printer->requests().isEmpty());

    // A draw of 8 has 4 + 2 + 1 = 7 matches, so number 6 is the final. Two entries in it are
    // enough for FinalIsSet(); no score is passed.
    addDrawRow(tid, 6, true, a);
    addDrawRow(tid, 6, false, b);
    // The rows were written straight to the database while the window was open, so it has to read
    // the draw again.
    drive::Click(w->cmdRefresh);
    ASSERT_TRUE(w->drawPage->drSheet->Bracket().FinalIsSet());
    drive::ChooseFromMenu(w->cmdListe, w->mnuPrintList);
    drive::ChooseFromMenu(w->cmdListe, w->mnuPrevList);
    ASSERT_EQ(plans.size(), 2);
    EXPECT_EQ(plans[0].Plan.Entry, TDrawReportEntry::DrawResults);
    EXPECT_EQ(plans[0].Plan.TournamentId, tid);
    EXPECT_FALSE(plans[0].Plan.Landscape);
    EXPECT_FALSE(plans[0].Plan.DrawSheetFlag);
    EXPECT_EQ(plans[0].Plan.Title, "Small-Stored");
    EXPECT_EQ(plans[1].Plan.Entry, TDrawReportEntry::PreviewDrawResults);
    // The preview sets blanks around the dash and the print above does not, so the two titles must
    // be compared separately.
    EXPECT_EQ(plans[1].Plan.Title, "Small - Stored");
    EXPECT_EQ(plans[1].Plan.JobTitle, "Small");
    w->close();
}

TEST_F(DrawPrint, PreviewsTakeTheShownSheetAndTheGroupFlag) {
    storeTournament(QStringLiteral("Big"), dr256, 0, 4);
    TfrmDraw* w = newWindow();
    drive::ClickTab(w->pg1, w->tbTour);
    drive::Click(w->cmdPrintPrview);
    EXPECT_EQ(prompts().lastText(), "Preview of draw sheets only available when a drawsheet is loaded !");
    EXPECT_TRUE(plans.isEmpty());

    open(*w, QStringLiteral("Big"));
    drive::ClickTab(w->pg1, w->tbDraw);
    drive::ClickTab(w->drawPage->pgDraw, w->drawPage->tbFinals);
    drive::Click(w->cmdPrintPrview);
    drive::ClickTab(w->drawPage->pgDraw, w->drawPage->tbDrawM);
    drive::Click(w->cmdPrintPrview);
    // The last preview is asked for from the tournament page. Unlike printing, it needs only a
    // loaded draw, and it takes the main sheet, the one last chosen.
    drive::ClickTab(w->pg1, w->tbTour);
    drive::Click(w->cmdPrintPrview);
    ASSERT_EQ(plans.size(), 3);
    EXPECT_EQ(plans[0].Plan.Entry, TDrawReportEntry::PreviewDrawSheet);
    EXPECT_EQ(plans[0].Plan.Sheet, TDrawSheetChoice::Finals);
    // The finals count as one group, although the tournament has four.
    EXPECT_EQ(plans[0].Plan.Groups, 1);
    EXPECT_FALSE(plans[0].Plan.MultiGroup);
    EXPECT_EQ(plans[1].Plan.Sheet, TDrawSheetChoice::Main);
    EXPECT_EQ(plans[1].Plan.Groups, 4);
    EXPECT_TRUE(plans[1].Plan.MultiGroup);  // groups of 64 places
    EXPECT_EQ(plans[1].Plan.JobTitle, "Big");
    EXPECT_EQ(plans[2].Plan.Sheet, TDrawSheetChoice::Main);
    w->close();
}

TEST_F(DrawPrint, AlphaListPrintTakesTheDrawsSizeGroupsAndSessions) {
    // The third argument from the end, 5, is not checked below; the last one, 2, comes back as the
    // sessions.
    const int tid = storeTournament(QStringLiteral("Open/Cup"), dr64, 0, 2, 5, 0, 2);
    TfrmDraw* w = newWindow();
    EXPECT_FALSE(w->cmdSortPrint->isEnabled());  // no tournament: nothing to list
    open(*w, QStringLiteral("Open/Cup"));
    printer->setPrinterInstalled(false);
    drive::ChooseFromMenu(w->cmdSortPrint, w->mnuPrintA);
    // Without a printer the command ends before the print dialog, so there is not even a request.
    EXPECT_TRUE(printer->requests().isEmpty());
    printer->setPrinterInstalled(true);
    drive::ChooseFromMenu(w->cmdSortPrint, w->mnuPrintA);
    ASSERT_EQ(plans.size(), 1);
    const TDrawPrintPlan& p = plans[0].Plan;
    EXPECT_EQ(p.Entry, TDrawReportEntry::DrawPlayerList);
    EXPECT_EQ(p.TournamentId, tid);
    EXPECT_EQ(p.Groups, 2);
    EXPECT_EQ(p.DrawSize, 64);
    EXPECT_EQ(p.Sessions, 2);
    EXPECT_FALSE(p.Landscape);
    EXPECT_EQ(p.Title, "Open/Cup - Stored");
    // Only the slash and the blanks go. Unlike the main sheet's job title, this one keeps the
    // description.
    EXPECT_EQ(p.JobTitle, "OpenCup-Stored");
    w->close();
}
