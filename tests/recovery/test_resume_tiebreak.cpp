// The boxes a checkout raises about the tie-break ("Enable tie-break ?",
// the two-clear-legs notice, "Final leg !") against a program that dies
// while one is up: the checkout is stored before any of them shows, so the
// resumed match has every row of the program that lived on, asks a question
// that was not answered again, shows its tie-break state and plays on to the
// same end. And whose turn it was is stored alike with or without a resume.

#include "RecoveryFixture.h"

#include "data/base/drtUtils_Settings.h"
#include "match/KmMessages.h"
#include "support/KsmKilledChild.h"

#include <QDir>
#include <QPushButton>

namespace {

// Where the child program is killed: a box up after `visits` of a 301
// match between Ann (left, opening) and Bob, whose whole match is
// `visits` + `after`. Every leg is 180, 0 and a checkout of 121 unless
// the list says otherwise.
struct TieKillCase {
    const char* name;   // the child's kill point
    TGameType game;     // best of 3 sets of one leg, or a best of 3 legs with the tie-break on
    const char* box;    // the text the child is killed at
    QList<int> visits;  // up to the box
    QList<int> after;   // the rest of the match
};

const TieKillCase kTieKillCases[] = {
    // Ann wins set 1, Bob set 2 on his throw: 1-1 in sets.
    {"question", gtSetMatch, "Enable tie-break ?", {180, 0, 121, 180, 0, 121},
     // The tie-break set: 1-1 in legs, then the last possible leg decides.
     {180, 0, 121, 180, 0, 121, 180, 0, 121}},
    {"final-leg", gtSetMatch, "Final leg !", {180, 0, 121, 180, 0, 121, 180, 0, 121, 180, 0, 121},
     {180, 0, 121}},
    // 1-1 in legs; Ann wins legs 3 and 4 (the second against the throw).
    {"legs-all", gtLegMatch, "The score is now 1 leg all.\nThe match must be won by 2 clear legs !",
     {180, 0, 121, 180, 0, 121}, {180, 0, 121, 0, 180, 0, 121}},
};

const TieKillCase* tieKillCase(const QString& name) {
    for (const TieKillCase& c : kTieKillCases)
        if (name == QLatin1String(c.name)) return &c;
    return nullptr;
}

} // namespace

class TieBreakKillTest : public RecoveryTest {
protected:
    void SetUp() override {
        RecoveryTest::SetUp();
        // A leg match offers the tie-break at its start.
        WriteRegBool(QStringLiteral("Settings"), QStringLiteral("Tiebreaklegs"), true);
    }
    // The case's match started as the wizard starts it; a leg match gets
    // its tie-break through the window's button.
    TfrmMain* startMatch(const TieKillCase& c) {
        TKsmSetupGame setup;
        setup.SetGameType(c.game);
        setup.SetMatchType(mtSingles);
        setup.SetStartScore(301);
        setup.SetBestOfLegs(c.game == gtSetMatch ? 1 : 3);
        setup.SetBestOfSets(c.game == gtSetMatch ? 3 : 0);
        setup.SetPlayerType(ptMen);
        setup.SetSide1Id(1);
        setup.SetSide2Id(2);
        TfrmMain* w = start(setup);
        if (!w) return nullptr;
        if (c.game == gtLegMatch) {
            EXPECT_TRUE(w->cmdTieOn->isVisible());
            QTest::mouseClick(w->cmdTieOn, Qt::LeftButton);
            EXPECT_TRUE(w->strScore1->TieBreak && w->strScore2->TieBreak);
        }
        return w;
    }
    static void play(TfrmMain* w, const QList<int>& visits) {
        for (int score : visits) visit(w, score);
    }
    std::string storedRows() { return ksmtest::StoredMatchRows(db); }
    // What the window shows of the match and its tie-break.
    static std::string shown(TfrmMain* w) {
        return QStringList{w->txtVlegs->Caption(), w->txtHlegs->Caption(), w->Vsets->Caption(),
                           w->Hsets->Caption(), QString::number(w->strScore1->PointsLeft),
                           QString::number(w->strScore2->PointsLeft), QString::number(w->Match().ThrowingSide),
                           QString::number(w->strScore1->TieBreak), QString::number(w->strScore2->TieBreak),
                           QString::number(w->cmdTieOn->isVisible()), QString::number(w->cmdTieOn->isChecked()),
                           w->cmdTieOn->text(), QString::number(w->Match().MatchOver())}
            .join(QLatin1Char('|'))
            .toStdString();
    }
    int matchId() { return scalar(QStringLiteral("SELECT MAX(MatchId) FROM Restore")); }
    void freshDatabase(const QString& name) {
        db = QSqlDatabase();
        closeSharedDatabase();
        db = openSharedDatabase(name);
        CreateAllCompetitionTables(db);
        addPlayer(1, QStringLiteral("Ann"), QStringLiteral("Lee"));
        addPlayer(2, QStringLiteral("Bob"), QStringLiteral("Ray"));
        // As the fixture's own database holds it (the child plays there).
        ExecSql(db, QStringLiteral("INSERT INTO Matchlog (ID, Title, LegSetL, LegsetR) VALUES (7, 'Stored title', 0, 0)"));
    }
};

// Not a test of its own: the program ABoxOfTheTieBreak... starts, plays and kills.
TEST_F(TieBreakKillTest, ChildPlaysUntilItIsKilled) {
    const TieKillCase* c = tieKillCase(ksmtest::KillPoint());
    if (!c) GTEST_SKIP() << "started and killed by AKillAtATieBreakBoxResumesToTheMatchOfNoKill";
    const QString database = tempPath(QStringLiteral("test.ksm"));
    prompts().onMessage = [&](const ksm::PromptRecord& r) {
        if (r.text == QLatin1String(c->box)) ksmtest::WaitToBeKilled(database);
        return ksm::ScriptedPrompter::FallThrough;
    };
    TfrmMain* w = startMatch(*c);
    ASSERT_TRUE(w);
    play(w, c->visits);
    ADD_FAILURE() << "the match went by without \"" << c->box << "\"";
}

TEST_F(TieBreakKillTest, AKillAtATieBreakBoxResumesToTheMatchOfNoKill) {
    for (const TieKillCase& c : kTieKillCases) {
        SCOPED_TRACE(c.name);
        // The match played by a program that lives on; every question
        // answered with its first button ("Yes").
        freshDatabase(QStringLiteral("%1-lived.ksm").arg(QLatin1String(c.name)));
        TfrmMain* lived = startMatch(c);
        ASSERT_TRUE(lived);
        prompts().clear();
        play(lived, c.visits);
        ASSERT_TRUE(prompts().texts().contains(QLatin1String(c.box)));
        const std::string livedAtTheKill = shown(lived);
        const std::string livedRowsAtTheKill = storedRows();
        play(lived, c.after);
        ASSERT_TRUE(lived->Match().MatchOver());
        const std::string livedEnd = shown(lived);
        const std::string livedRows = storedRows();
        delete lived;

        // The same match in a program of its own, killed while the box is up.
        const QString killedFile =
            ksmtest::RunChildUntilKilled(QStringLiteral("TieBreakKillTest.ChildPlaysUntilItIsKilled"),
                                         QLatin1String(c.name), tempPath(QStringLiteral("child-") + c.name));
        ASSERT_TRUE(QFile::exists(killedFile)) << killedFile.toStdString();

        // Restarted on the killed program's database and resumed: an
        // unanswered question is asked again, and answered alike.
        db = QSqlDatabase();
        closeSharedDatabase();
        db = openSharedDatabase(QDir(tempPath()).relativeFilePath(killedFile));
        prompts().clear();
        main->lastLParam.remove(KM_TIEBREAKCHECK);
        TfrmMain* r = resumed(matchId());
        EXPECT_EQ(prompts().texts().contains(QStringLiteral("Enable tie-break ?")), c.game == gtSetMatch &&
                                                                                      QLatin1String(c.name) ==
                                                                                          QLatin1String("question"));
        EXPECT_EQ(storedRows(), livedRowsAtTheKill) << "the checkout that raised the box is stored";
        EXPECT_EQ(shown(r), livedAtTheKill) << "as the kill found it";
        EXPECT_EQ(main->lastLParam.value(KM_TIEBREAKCHECK, -1), 1) << "the main window's Tie-Break item";
        play(r, c.after);
        ASSERT_TRUE(r->Match().MatchOver());
        EXPECT_EQ(shown(r), livedEnd);
        EXPECT_EQ(storedRows(), livedRows);
    }
}

// A checkout that is the first visit after a resume: its leg's rows say
// whose turn it was as the rows of the match that was never resumed.
TEST_F(TieBreakKillTest, TheFirstCheckoutAfterAResumeStoresWhoseTurnItWas) {
    struct Case {
        const char* name;
        QList<int> before;  // up to the resume
        QList<int> after;   // its first visit checks out
    } cases[] = {
        {"left wins leg 1", {180, 0}, {121, 180, 0, 121}},
        {"right wins leg 2", {180, 0, 121, 180, 0}, {121}},
        {"right wins against the throw", {0, 180, 0}, {121}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TieKillCase legs{"", gtLegMatch, "", {}, {}};
        freshDatabase(QStringLiteral("lived-%1.ksm").arg(&c - cases));
        TfrmMain* lived = startMatch(legs);
        ASSERT_TRUE(lived);
        play(lived, c.before + c.after);
        const std::string livedRows = storedRows();
        const QStringList livedSides = KsmCompetitionDbTest::rows(
            QStringLiteral("SELECT FLegNum, FScoreside, FSide FROM SavedLegs ORDER BY FLegNum, FScoreside"), {},
            QLatin1Char('|'));
        delete lived;

        freshDatabase(QStringLiteral("resumed-%1.ksm").arg(&c - cases));
        TfrmMain* first = startMatch(legs);
        ASSERT_TRUE(first);
        play(first, c.before);
        const int id = first->strScore1->MatchId;
        delete first;
        TfrmMain* r = resumed(id);
        play(r, c.after);
        EXPECT_EQ(KsmCompetitionDbTest::rows(
                      QStringLiteral("SELECT FLegNum, FScoreside, FSide FROM SavedLegs ORDER BY FLegNum, FScoreside"),
                      {}, QLatin1Char('|')),
                  livedSides);
        EXPECT_EQ(storedRows(), livedRows);
    }
}
