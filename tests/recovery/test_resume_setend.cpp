// County-type matches whose figures are kept per set ("Individual stats in
// SL and County") against a program that dies between two sets: resumed,
// the set that has not begun starts from none as it does live (a set begun
// keeps its figures), and the match goes on to the panels, stored rows and
// printed sheets of the same match played by a program that never died.

#include "RecoveryFixture.h"

#include "controls/THLabel.h"
#include "data/base/drtUtils_Dates.h"
#include "data/base/drtUtils_Settings.h"
#include "reports/KsmRecordingDevice.h"
#include "reports/drtMatchSheets.h"
#include "support/KsmKilledChild.h"
#include "support/KsmPlayedMatches.h"

#include <QDir>
#include <QSqlRecord>

namespace {

struct SetKillCase {
    const char* name;  // the child's kill point
    TGameType game;
    int thenVisits;    // visits after set 2 before the kill
};

const SetKillCase kSetKillCases[] = {
    // Right after set 2: set 3 has not begun.
    {"superleague", gtSuperLeague, 0},
    {"county", gtCounty, 0},
    // Set 3 begun: after a visit, and after its first leg. Its figures stay.
    {"superleague-visit", gtSuperLeague, 1},
    {"county-leg", gtCounty, 7},
};

const SetKillCase* setKillCase(const QString& name) {
    for (const SetKillCase& c : kSetKillCases)
        if (name == QLatin1String(c.name)) return &c;
    return nullptr;
}

// Three sets of best of 3 legs of 501. Each leg is won by its opener with
// 180, 140, 100 and 81 (12 darts) against 60, 45 and 26, so each set goes
// to three legs and every set's players throw a maximum, a ton-plus and a
// ton and check out on their third and fourth visits.
QList<int> matchVisits() {
    QList<int> out;
    for (int leg = 0; leg < 9; ++leg) out << 180 << 60 << 140 << 45 << 100 << 26 << 81;
    return out;
}

// The set after which the child is killed (with the case's visits more).
constexpr int kKilledAfterSets = 2;

} // namespace

class SetEndKillTest : public RecoveryTest {
protected:
    void SetUp() override {
        RecoveryTest::SetUp();
        // The printed sheets carry the day they are printed on.
        SetCurrentDateTimeForTests(QDateTime(QDate(2026, 12, 16), QTime(20, 30)));
        WriteRegBool(QStringLiteral("Settings"), QStringLiteral("Indstats"), true);
    }
    // The case's match started as the wizard starts it, between two county
    // entries of three players each (the same ids in every database).
    TfrmMain* startMatch(const SetKillCase& c) {
        const int team = ksmtest::AddTeam(QStringLiteral("League"));
        QList<int> kent, essex;
        for (int i = 1; i <= 3; ++i) {
            kent << ksmtest::AddPlayer(QStringLiteral("Kent"), QStringLiteral("K%1").arg(i), team);
            essex << ksmtest::AddPlayer(QStringLiteral("Essex"), QStringLiteral("E%1").arg(i), team);
        }
        TKsmSetupGame setup;
        setup.SetGameType(c.game);
        setup.SetMatchType(mtSingles);
        setup.SetStartScore(501);
        setup.SetBestOfLegs(3);
        setup.SetBestOfSets(3);
        setup.SetPlayerType(ptMen);
        setup.SetSide1Id(ksmtest::AddCountyEntry(QStringLiteral("Kent"), kent));
        setup.SetSide2Id(ksmtest::AddCountyEntry(QStringLiteral("Essex"), essex));
        TfrmMain* w = start(setup);
        EXPECT_TRUE(w && w->strScore1->PerSetStats);
        return w;
    }
    // The visits from `from` on, until the match is over, `sets` sets are
    // played or `most` visits are entered; the board after each set is
    // closed as a scorer closes it. The panels after each visit go to
    // `panels`; the index of the next visit comes back.
    static int play(TfrmMain* w, int from, int sets, QStringList* panels = nullptr, int most = 999) {
        const QList<int> visits = matchVisits();
        int i = from;
        while (i < visits.size() && i - from < most && !w->Match().MatchOver()) {
            visit(w, visits.at(i++));
            if (w->CountyBoard()) w->CountyBoard()->close();
            if (panels) *panels << shown(w);
            if (w->strScore1->SetsWon + w->strScore2->SetsWon >= sets) break;
        }
        return i;
    }
    // What the window shows of the match: names, counters, both statistics
    // panels and the averages; one line.
    static QString shown(TfrmMain* w) {
        QStringList s;
        for (THLabel* l : {w->labPlayerL, w->labPlayerR}) s << l->Header() + QLatin1Char('/') + l->Caption();
        for (THLabel* l : {w->txtVlegs, w->txtHlegs, w->Vsets, w->Hsets, w->VSnitt, w->HSnitt, w->txtVDarts,
                           w->txtVTons, w->txtVTonPlus, w->txtVMax, w->txtLwatL, w->txtBlegV, w->txtBshotV,
                           w->txtHdarts, w->txtHtons, w->txtHtonplus, w->txtHmax, w->txtLwatR, w->txtBlegH,
                           w->txtBshotH})
            s << l->Caption();
        s << QString::number(w->strScore1->PointsLeft) << QString::number(w->strScore2->PointsLeft)
          << QString::number(w->Match().ThrowingSide);
        return s.join(QLatin1Char('|'));
    }
    std::string storedRows() { return ksmtest::StoredMatchRows(db); }
    // Every text of the match's score sheets and of its BDO-style sheet, page
    // by page, as the print commands print them.
    static std::string printedSheets(int matchId) {
        QStringList out;
        for (int layout : {mslScoreSheets, mslBdoStyle}) {
            KsmRecordingDevice printer{KsmRecordingSetup::testPrinterA4()};
            EXPECT_TRUE(PrintMatchSheets(matchId, QStringLiteral("League night"), QString(), layout, printer));
            for (int page = 0; page < printer.pages(); ++page) {
                out << QStringLiteral("-- layout %1 page %2").arg(layout).arg(page + 1);
                for (const KsmDrawOp* op : printer.ops(page, KsmDrawOp::Text)) out << op->text;
            }
        }
        return out.join(QLatin1Char('\n')).toStdString();
    }
    // The case's match up to where the child is killed; the index of the
    // next visit.
    static int playToTheKill(TfrmMain* w, const SetKillCase& c) {
        const int at = play(w, 0, kKilledAfterSets);
        EXPECT_EQ(w->strScore1->SetsWon + w->strScore2->SetsWon, kKilledAfterSets);
        return c.thenVisits > 0 ? play(w, at, 99, nullptr, c.thenVisits) : at;
    }
    int matchId() { return scalar(QStringLiteral("SELECT MAX(MatchId) FROM Restore")); }
};

// Not a test of its own: the program AKillAfterASetEnd... starts, plays and kills.
TEST_F(SetEndKillTest, ChildPlaysUntilItIsKilled) {
    const SetKillCase* c = setKillCase(ksmtest::KillPoint());
    if (!c) GTEST_SKIP() << "started and killed by AKillAfterASetEndResumesToTheMatchOfNoKill";
    TfrmMain* w = startMatch(*c);
    ASSERT_TRUE(w);
    playToTheKill(w, *c);
    ksmtest::WaitToBeKilled(tempPath(QStringLiteral("test.ksm")));
}

TEST_F(SetEndKillTest, AKillAfterASetEndResumesToTheMatchOfNoKill) {
    for (const SetKillCase& c : kSetKillCases) {
        SCOPED_TRACE(c.name);
        // The match played by a program that lives on.
        db = QSqlDatabase();
        closeSharedDatabase();
        db = openSharedDatabase(QStringLiteral("%1-lived.ksm").arg(QLatin1String(c.name)));
        CreateAllCompetitionTables(db);
        addPlayer(1, QStringLiteral("Ann"), QStringLiteral("Lee"));
        addPlayer(2, QStringLiteral("Bob"), QStringLiteral("Ray"));
        ExecSql(db, QStringLiteral("INSERT INTO Matchlog (ID, Title, LegSetL, LegsetR) VALUES (7, 'Stored title', 0, 0)"));
        TfrmMain* lived = startMatch(c);
        ASSERT_TRUE(lived);
        const int killedAt = playToTheKill(lived, c);
        const QString livedAtTheKill = shown(lived);
        QStringList livedPanels;
        play(lived, killedAt, 99, &livedPanels);
        ASSERT_TRUE(lived->Match().MatchOver());
        const std::string livedRows = storedRows();
        const std::string livedSheets = printedSheets(lived->strScore1->MatchId);
        delete lived;

        // The same match in a program of its own, killed there.
        const QString killedFile = ksmtest::RunChildUntilKilled(
            QStringLiteral("SetEndKillTest.ChildPlaysUntilItIsKilled"), QLatin1String(c.name),
            tempPath(QStringLiteral("child-") + QLatin1String(c.name)));
        ASSERT_TRUE(QFile::exists(killedFile)) << killedFile.toStdString();

        // Restarted on the killed program's database, resumed and played on.
        db = QSqlDatabase();
        closeSharedDatabase();
        db = openSharedDatabase(QDir(tempPath()).relativeFilePath(killedFile));
        prompts().clear();
        TfrmMain* r = resumed(matchId());
        EXPECT_EQ(shown(r).toStdString(), livedAtTheKill.toStdString()) << "as the kill found it";
        QStringList resumedPanels;
        play(r, killedAt, 99, &resumedPanels);
        ASSERT_TRUE(r->Match().MatchOver());
        ASSERT_EQ(resumedPanels.size(), livedPanels.size());
        for (int i = 0; i < livedPanels.size(); ++i)
            EXPECT_EQ(resumedPanels.at(i).toStdString(), livedPanels.at(i).toStdString()) << "after visit " << i + 1;
        EXPECT_EQ(storedRows(), livedRows);
        EXPECT_EQ(printedSheets(r->strScore1->MatchId), livedSheets);
    }
}
