// The import window driven through its controls: the source's matches with
// check boxes, the count, the question, the oldest match imported first,
// the message, a failure shown, and the window that cannot close while an
// import runs.

#include "MatchImportFixture.h"

#include "controls/KsmListWindowParts.h"
#include "controls/KsmProgressSteps.h"
#include "data/stats/drtAverages.h"
#include "match/KmMessages.h"
#include "records/ui/drtImpMatch.h"
#include "support/KsmDrive.h"

#include <QCheckBox>
#include <QProgressBar>
#include <QTest>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <QToolButton>

#include <memory>

#include <tuple>

using namespace matchimport;

namespace {

class ImportWindowTest : public MatchImportTest {
protected:
    void TearDown() override {
        delete window;
        MatchImportTest::TearDown();
    }
    // The window on the source; the test's own opened copy is closed first.
    void OpenWindow() {
        source.reset();
        window = ShowImportMatchWindow(nullptr, sourcePath);
        ASSERT_NE(window, nullptr);
    }
    int RowOfTitle(const QString& title) const {
        for (int r = 0; r < window->Grid.RowCount(); ++r)
            if (window->Grid.Text(r, malTitle) == title) return r;
        return -1;
    }
    // Two matches of the same players share a title: the row of a source match.
    int RowOfMatch(int sourceMatchId) const {
        for (int r = 0; r < window->Grid.RowCount(); ++r)
            if (window->Grid.Cell(r, malMatchId).toInt() == sourceMatchId) return r;
        return -1;
    }
    QStringList TargetTitles() const {
        QStringList titles;
        KsmQuery q(target);
        q.run(QStringLiteral("SELECT Title FROM Matchlog ORDER BY ID"));
        while (q.next())
            titles << q.asString(QStringLiteral("Title"));
        return titles;
    }
    TfrmImpMatch* window = nullptr;
};

TEST_F(ImportWindowTest, CheckedRowsComeInOldestFirstWithTheCountMessage) {
    const KsmPlayedMatch a = PlaySinglesLegMatch();
    const KsmPlayedMatch b = PlayPairsMatch();
    const KsmPlayedMatch c = PlayCountyMatch();
    SwitchToTarget();
    OpenWindow();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Import match from external Kestrum database"));
    ASSERT_EQ(window->Grid.RowCount(), 3);
    EXPECT_EQ(window->stCount->text(), QStringLiteral("3 matches"));
    EXPECT_TRUE(window->Grid.IsColumnHidden(malMatchId));
    for (int r = 0; r < 3; ++r)
        EXPECT_FALSE(window->Grid.IsChecked(r));

    // Nothing checked: nothing happens, and no message.
    prompts().answerButton(0);
    window->cmdSaveAs->click();
    EXPECT_TRUE(TargetTitles().isEmpty());
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Import selected matches into active database ?"));

    // One checked.
    window->Grid.SetChecked(RowOfTitle(b.Title), true);
    prompts().clear();
    prompts().answerButton(0);
    window->cmdSaveAs->click();
    EXPECT_EQ(prompts().lastText(), QStringLiteral("1 match successfylly imported"));
    EXPECT_FALSE(window->Grid.IsChecked(RowOfTitle(b.Title)));

    // Cancel imports nothing.
    window->chkAll->click();
    prompts().answerButton(1);
    window->cmdSaveAs->click();
    EXPECT_EQ(TargetTitles().size(), 1);

    // All three, the oldest (the last row) first.
    prompts().answerButton(0);
    window->cmdSaveAs->click();
    EXPECT_EQ(prompts().lastText(), QStringLiteral("3 matches successfylly imported"));
    QStringList expected{b.Title};
    for (int r = window->Grid.RowCount() - 1; r >= 0; --r)
        expected << window->Grid.Text(r, malTitle);
    EXPECT_EQ(TargetTitles(), expected);
    Q_UNUSED(a);
    Q_UNUSED(c);
}

TEST_F(ImportWindowTest, AFailingMatchIsNamedAndStaysCheckedTheOthersAreImported) {
    const KsmPlayedMatch first = PlaySinglesLegMatch();
    const KsmPlayedMatch second = PlaySinglesSetMatch();
    const KsmPlayedMatch third = PlayPairsMatch();
    SwitchToTarget();
    ExecSql(target, QStringLiteral("CREATE TRIGGER NoSets BEFORE INSERT ON SavedLegs WHEN NEW.FIsSetActive <> 0 "
                                   "BEGIN SELECT RAISE(ABORT, 'no sets'); END"));
    OpenWindow();
    window->chkAll->click();
    prompts().answerButton(0);
    window->cmdSaveAs->click();
    const QString shown = prompts().lastText();
    EXPECT_TRUE(shown.contains(second.Title)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("no sets"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("2 matches imported"))) << shown.toStdString();
    EXPECT_EQ(TargetTitles().size(), 2);
    EXPECT_TRUE(TargetTitles().contains(first.Title));
    EXPECT_TRUE(TargetTitles().contains(third.Title));
    ASSERT_GE(RowOfMatch(second.MatchId), 0);
    EXPECT_TRUE(window->Grid.IsChecked(RowOfMatch(second.MatchId)));
    EXPECT_FALSE(window->Grid.IsChecked(RowOfMatch(first.MatchId)));
    EXPECT_FALSE(window->Grid.IsChecked(RowOfMatch(third.MatchId)));
    EXPECT_TRUE(window->CanClose());
}

// A window that scores, as the registry knows it (it writes on its timers).
class ScoringProbe : public ksm::MessageTarget {
public:
    explicit ScoringProbe(int tag) { setWindowTag(tag); }
    QString windowClassName() const override { return QStringLiteral("TfrmMain"); }
    void dispatchMessage(ksm::WindowMessage&) override {}
};

// A window that asks to be painted again each time it is painted, as a
// window that moves along does.
class Restless : public QWidget {
public:
    bool painted = false;
    bool paintedInRun = false;
    std::function<bool()> inRun;

protected:
    void paintEvent(QPaintEvent*) override {
        painted = true;
        if (inRun && inRun()) paintedInRun = true;
        update();
    }
};

// Along the run the program is painted while the timers wait, whether a
// scoring window (which writes on its timers) is open or not: nothing
// another window does on a timer is stored inside the run's unit.
TEST_F(ImportWindowTest, TheRunHasTheProgramPaintedWhileTheTimersWait) {
    PlaySinglesLegMatch();
    PlaySinglesSetMatch();
    PlayPairsMatch();
    PlayCountyMatch();
    SwitchToTarget();
    for (const int scoringTag : {0, KM_TAG_X01, KM_TAG_SCORER}) {
        SCOPED_TRACE(scoringTag);
        std::unique_ptr<ScoringProbe> scoring;
        if (scoringTag) scoring = std::make_unique<ScoringProbe>(scoringTag);
        OpenWindow();
        window->chkAll->click();
        prompts().answerButton(0);
        TKsmProgressSteps::SetStepMs(0);
        // Inside the run's unit.
        const auto inRun = [this] { return KsmTransaction::inTransaction(target); };
        Restless other;
        other.inRun = inRun;
        other.resize(80, 40);
        other.show();
        QElapsedTimer shown;
        for (shown.start(); !other.painted && shown.elapsed() < 5000;) QCoreApplication::processEvents();
        ASSERT_TRUE(other.painted);
        int ticksInRun = 0;
        QTimer timer;
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [&] { ticksInRun += inRun() ? 1 : 0; });
        timer.start();
        window->cmdSaveAs->click();
        timer.stop();
        TKsmProgressSteps::SetStepMs(TKsmProgressSteps::kStepMs);
        EXPECT_EQ(prompts().lastText(), QStringLiteral("4 matches successfylly imported"));
        EXPECT_EQ(ticksInRun, 0);
        EXPECT_TRUE(other.paintedInRun);
        delete window;
        window = nullptr;
        ExecSql(target, QStringLiteral("DELETE FROM Matchlog"));
    }
}

// The texts a bar shows as it is painted while `when` holds.
class BarTexts : public QObject {
public:
    BarTexts(QProgressBar* bar, std::function<bool()> when) : m_bar(bar), m_when(std::move(when)) {
        bar->installEventFilter(this);
    }
    QStringList texts;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && m_when() && m_bar->isTextVisible() && !texts.contains(m_bar->text()))
            texts << m_bar->text();
        return false;
    }

private:
    QProgressBar* m_bar;
    std::function<bool()> m_when;
};

// The title bar's close during the import (the window system's request,
// WM_DELETE_WINDOW under X11) came to nothing without a word: it waited in
// the window system's queue among the user's input, which the run's paints
// left there. It is answered on the bar while the import runs; the window
// stays open and every match is imported.
TEST_F(ImportWindowTest, TheTitleBarsCloseDuringTheImportIsAnsweredOnTheBar) {
    PlaySinglesLegMatch();
    PlayPairsMatch();
    PlayCountyMatch();
    SwitchToTarget();
    OpenWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->chkAll->click();
    // The user closes the window as the question that starts the import goes.
    const QString question = QStringLiteral("Import selected matches into active database ?");
    prompts().onMessage = [this, question](const ksm::PromptRecord& r) {
        if (r.text == question) drive::CloseFromTitleBar(window);
        return int(ksm::ScriptedPrompter::FallThrough);
    };
    prompts().answerButton(0);
    TKsmProgressSteps::SetStepMs(0);
    BarTexts shown(window->stProgress, [this] { return KsmTransaction::inTransaction(target); });
    window->cmdSaveAs->click();
    TKsmProgressSteps::SetStepMs(TKsmProgressSteps::kStepMs);
    prompts().onMessage = nullptr;
    EXPECT_EQ(shown.texts, QStringList{QStringLiteral("Not closed: the import is still running.")});
    EXPECT_EQ(prompts().lastText(), QStringLiteral("3 matches successfylly imported"));
    EXPECT_EQ(TargetTitles().size(), 3);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->isVisible()) << "the close held was made after the import";
    EXPECT_NE(window->stProgress->text(), QStringLiteral("Not closed: the import is still running."));
}

TEST_F(ImportWindowTest, AnEmptySourceListsOneEmptyRowAndNoMatches) {
    SwitchToTarget();
    OpenWindow();
    EXPECT_EQ(window->Grid.RowCount(), 1);
    EXPECT_EQ(window->stCount->text(), QStringLiteral("0 matches"));
    EXPECT_EQ(ReadFileBytes(sourcePath), sourceBytes);
}

} // namespace

// A match whose two players stand in a box that a typed result decided is
// imported but not linked to the draw: the box keeps its result (and its
// winner his way on), and the message names the match and why.
TEST_F(ImportWindowTest, AMatchOverATypedResultIsImportedButNamedAsNotLinked) {
    const KsmPlayedMatch played = PlaySinglesLegMatch();
    SwitchToTarget();
    const int ann = ksmtest::AddPlayer(QStringLiteral("Ann"), QStringLiteral("Archer"));
    const int bob = ksmtest::AddPlayer(QStringLiteral("Bob"), QStringLiteral("Baker"));
    ExecSql(target, QStringLiteral("INSERT INTO Tournament (ID, Name, DrawType) VALUES (1, 'Cup', 0)"));
    ExecSql(target, QStringLiteral("INSERT INTO Tourformat (TournamentId, FormatFrom, FormatTo, Startfrom, BestOfLegs, "
                                   "BestOfSets) VALUES (1, 1, 7, 501, 3, 0)"));
    // Typed at the desk: Bob won the first quarter-final 2-1 and stands in the semi-final.
    for (const auto& [matchNum, upper, player, legs] :
         {std::tuple{0, 1, ann, 1}, std::tuple{0, 0, bob, 2}, std::tuple{4, 1, bob, 0}})
        ExecSql(target, QStringLiteral("INSERT INTO Draw (TournamentId, MatchNum, Playerpos, PlayerId, MatchId, LegsWon) "
                                       "VALUES (1, ?, ?, ?, 0, ?)"),
                {matchNum, upper, player, legs});
    const QStringList before = Strings(target, QStringLiteral("SELECT * FROM Draw ORDER BY ID"));
    OpenWindow();
    window->Grid.SetChecked(RowOfTitle(played.Title), true);
    prompts().answerButton(0);
    window->cmdSaveAs->click();
    EXPECT_EQ(TargetTitles(), QStringList{played.Title});
    EXPECT_EQ(Strings(target, QStringLiteral("SELECT * FROM Draw ORDER BY ID")), before);
    const QString shown = prompts().lastText();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("1 match successfylly imported\n\n\"%1\" was not linked to the draw "
                                                "\"Cup\" (QF, match 1: ")
                                     .arg(played.Title)))
        << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("it is decided already, 1-2; the box was left as it is.")))
        << shown.toStdString();
}
