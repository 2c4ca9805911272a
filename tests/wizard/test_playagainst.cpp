// Playing against a recorded match: the wizard's panel over another database,
// the start in mode 5 and the replay opponent in the new window.

#include "WizardFixture.h"
#include "support/KsmDrive.h"
#include "support/KsmTextFits.h"
#include "support/KsmLegFigures.h"
#include "support/KsmSeeds.h"

#include "controls/KsmClickLabel.h"
#include "controls/KsmGridView.h"
#include "controls/valuespin.h"
#include "data/base/KsmGrid.h"
#include "data/db/drtDb.h"
#include "data/objects/drtObjects_Services.h"
#include "match/autoplaybig.h"
#include "match/drtMatchStart.h"
#include "match/ui/drtMatchWiz_Against.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <tuple>
#include <utility>
#include <zip.h>

namespace {

enum { colLeft = 4, colRight = 5, colBoth = 6 };

class PlayAgainstTest : public WizardTest {
protected:
    QString other;
    void SetUp() override {
        WizardTest::SetUp();
        other = tempPath("recorded.ksm");
        ASSERT_TRUE(CreateEmptySqliteFile(other));
        KsmConnection c(QStringLiteral("build_other"));
        ASSERT_TRUE(c.open(other));
        o = c.database();
        CreateAllCompetitionTables(o);
        addOtherPlayer(7, "Phil", "Taylor");
        addOtherPlayer(8, "Ray", "Barneveld");
        // Newest first: Phil won both legs of the 501 match; a 701 match is not listed.
        const int m501 = addMatch("Phil v Ray", 0, 0, 2, 0, "2024-05-01 20:00:00");
        legPair(m501, 1, 7, "Phil Taylor", {180, 180, 141}, 8, "Ray Barneveld", {60, 60});
        legPair(m501, 2, 7, "Phil Taylor", {100, 100, 100, 101, 100}, 8, "Ray Barneveld", {45, 45, 45, 45});
        const int m701 = addMatch("Old 701", 0, 0, 1, 0, "2024-06-01 20:00:00");
        legPair(m701, 1, 7, "Phil Taylor", {180, 180, 180, 161}, 8, "Ray Barneveld", {1}, 701);
        // The recorded matches carry the figures the program derives from their legs.
        ksmtest::DeriveLegFigures(c);
        o = QSqlDatabase();
    }

    void addOtherPlayer(int id, const char* first, const char* last) {
        SeedPlayer(o, QString::fromUtf8(first), QString::fromUtf8(last), {.Id = id, .PlayerType = 0, .Entry = 1});
    }
    int addMatch(const char* title, int gameType, int playerType, int l, int r, const char* date) {
        KsmQuery q(o);
        q.run(QStringLiteral("INSERT INTO Matchlog (Title, TheDate, Matchtype, LegFormat, PlayerType, Gametype, "
                             "LegSetL, LegsetR) VALUES (?,?,0,501,?,?,?,?)"),
              {title, date, playerType, gameType, l, r});
        return static_cast<int>(q.lastInsertId());
    }
    // One leg: the winner (side 0) from the start, the loser (side 1) short of it.
    void legPair(int match, int legNum, int winner, const char* wName, const QList<int>& wVisits, int loser,
                 const char* lName, const QList<int>& lVisits, int start = 501, int team1 = 0, int team2 = 0,
                 bool winnerRight = false) {
        const auto row = [&](int side, int player, const char* name, const QList<int>& visits, int team) {
            QString grid;
            int left = start, total = 0;
            for (int v : visits) {
                left -= v;
                total += v;
                grid += QStringLiteral("%1;%2;").arg(v).arg(left);
            }
            ExecSql(o,
                    QStringLiteral("INSERT INTO SavedLegs (FMatchId, FLegNum, FScoreside, FPlayerId, FPlayerName, "
                                   "FGameFormat, FLegStartPoints, FTotalInLeg, FPointsLeft, FDartsUsed, GridText, "
                                   "FTeamId, FMatchType) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,0)"),
                    {match, legNum, side, player, name, start, start, total, left, 3 * visits.size(), grid, team});
        };
        row(winnerRight ? 1 : 0, winner, wName, wVisits, team1);
        row(winnerRight ? 0 : 1, loser, lName, lVisits, team2);
    }

    // A wizard with two sides of men's singles chosen.
    TfrmConfigMatch* wizardWithSides() {
        // The sides stand in the register once, however many wizards a test opens.
        if (!sidesAdded) {
            addPlayer(QStringLiteral("Ann"), QStringLiteral("Local"));
            addPlayer(QStringLiteral("Bob"), QStringLiteral("Local"));
            sidesAdded = true;
        }
        TfrmConfigMatch* w = openWizard();
        w->lstPlayer1->setCurrentRow(0);
        w->lstPlayer2->setCurrentRow(1);
        return w;
    }
    // "Play against" with `file` chosen; an open list is first cancelled, as
    // the button is disabled while it shows.
    void openOther(TfrmConfigMatch* w, const QString& file) {
        if (w->panMatch->isVisible()) drive::Click(w->panMatch->cmdClose);
        prompts().answerFile(file);
        drive::Click(w->cmdMatch);
        ASSERT_TRUE(w->panMatch->isVisible()) << file.toStdString();
    }
    static void tick(TfrmConfigMatch* w, int row, int column) {
        w->panMatch->strG->ToggleCheck(w->panMatch->Grid->index(row, column));
    }
    TfrmMain* start(TfrmConfigMatch* w) {
        prompts().answerButton(0);  // "Is this correct ?": Yes
        prompts().answerButton(0);  // "Left side" starts
        QTest::mouseClick(w->panMatch->cmdStartMatch, Qt::LeftButton);
        flush();
        const QList<TfrmMain*> windows = scoringWindows();
        return windows.isEmpty() ? nullptr : windows.first();
    }
    static void visit(TfrmMain* w, const QString& score) {
        QTest::keyClicks(w->txtInput, score);
        QTest::keyClick(w->txtInput, Qt::Key_Return);
        QApplication::processEvents();
    }

    QSqlDatabase o;
    bool sidesAdded = false;
};

} // namespace

TEST(PlayAgainstRules, LegsFileIsNamedAfterTheMinute) {
    const QDateTime when(QDate(2009, 1, 5), QTime(14, 3));
    EXPECT_EQ(ReplayLegsFileName(QStringLiteral("/p/autoplay"), when), QStringLiteral("/p/autoplay/200901051403.mpl"));
}

TEST_F(PlayAgainstTest, TheOpeningIsCheckedFirst) {
    TfrmConfigMatch* w = openWizard();
    drive::Click(w->cmdMatch);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Select the players first !"));
    EXPECT_FALSE(w->panMatch->isVisible());
}

TEST_F(PlayAgainstTest, AReplayedPlayerIsChosenStartedAndPlayed) {
    const QByteArray before = ReadFileBytes(other);
    TfrmConfigMatch* w = wizardWithSides();
    EXPECT_TRUE(w->cmdMatch->isEnabled());
    for (int i = 0; i < 2; ++i) QTest::keyClick(w->spFormat, Qt::Key_Up);
    ASSERT_EQ(w->Rules().StartScore, 701);
    openOther(w, other);
    EXPECT_TRUE(w->panMatch->isVisible());
    EXPECT_FALSE(w->lstPlayer1->isVisible());
    EXPECT_FALSE(w->cmdStart->isEnabled());
    EXPECT_FALSE(w->cmdCancel->isEnabled());
    EXPECT_FALSE(w->cmdMatch->isEnabled());
    // Listed at 701, the box then shows 501.
    TKsmGridModel* g = w->panMatch->Grid;
    ASSERT_EQ(g->RowCount(), 1);
    EXPECT_EQ(g->Text(0, 1), QStringLiteral("Old 701"));
    EXPECT_EQ(w->spFormat->AsInteger(), 501);

    // Back to 501 by opening again with the box spun down: the 501 match only.
    drive::Click(w->panMatch->cmdClose);
    EXPECT_TRUE(w->cmdMatch->isEnabled());
    for (int i = 0; i < 2; ++i) QTest::keyClick(w->spFormat, Qt::Key_Down);
    ASSERT_EQ(w->Rules().StartScore, 501);
    openOther(w, other);
    ASSERT_EQ(g->RowCount(), 1);
    EXPECT_EQ(g->Text(0, 1), QStringLiteral("Phil v Ray"));
    EXPECT_EQ(g->Text(0, 2), QStringLiteral("2-0"));
    EXPECT_EQ(g->Text(0, 3), QStringLiteral("%1-%2").arg(1002.0 / 24, 0, 'f', 2).arg(300.0 / 18, 0, 'f', 2));

    // Ray won no leg.
    tick(w, 0, colRight);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("This player won no legs !"));
    EXPECT_FALSE(g->IsChecked(0, colRight));
    EXPECT_FALSE(w->panMatch->cmdStartMatch->isEnabled());

    tick(w, 0, colLeft);
    EXPECT_EQ(w->panMatch->labWhat->text(), QStringLiteral("Play against Phil Taylor"));
    EXPECT_EQ(w->panMatch->labWhat->textFormat(), Qt::PlainText);
    ASSERT_TRUE(w->panMatch->cmdStartMatch->isEnabled());

    TfrmMain* m = start(w);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(prompts().records()[prompts().records().size() - 2].text.startsWith(
        QStringLiteral("PLAYING AGINST THE COMPUTER\r\n")));
    EXPECT_TRUE(wizards().isEmpty());
    TAutoplayer& ap = *m->apAutoplayBig;
    EXPECT_EQ(ap.Tag, 1);
    EXPECT_EQ(ap.Legs.size(), 2);
    EXPECT_EQ(ap.PlayerTitle, QStringLiteral("Phil Taylor"));
    EXPECT_EQ(m->stPanels[1]->text(), QStringLiteral("Phil Taylor"));
    EXPECT_EQ(m->AutoplayImage(), 2);
    const QStringList files = QDir(AutoplayFolder()).entryList({QStringLiteral("*.mpl")}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0].size(), 16);

    // After the user's first visit the replayed player throws for the right side.
    ap.SetInterval(3600000);
    visit(m, QStringLiteral("60"));
    ASSERT_TRUE(ap.Enabled());
    ASSERT_NE(m->DartWindow(), nullptr);
    const int first = ap.CurrentScore();
    EXPECT_TRUE(first == 180 || first == 100) << first;
    ap.ThrowTimer().OnTimer();
    QApplication::processEvents();
    EXPECT_EQ(m->strScore2->Cells(0, 0).toInt(), first);
    EXPECT_EQ(m->Match().ThrowingSide, msLeft);
    // The other database was only read.
    EXPECT_EQ(ReadFileBytes(other), before);
}

TEST_F(PlayAgainstTest, AMatchListedAtAnotherStartScoreIsPlayedFromThatScore) {
    TfrmConfigMatch* w = wizardWithSides();
    for (int i = 0; i < 2; ++i) QTest::keyClick(w->spFormat, Qt::Key_Up);
    ASSERT_EQ(w->spFormat->AsInteger(), 701);
    const QString summary = w->labMatchConfig->text();
    ASSERT_TRUE(summary.contains(QStringLiteral("701"))) << summary.toStdString();

    // The box shows 501 once the list is filled; the set-up keeps 701, and
    // the panel's Cancel shows it in the box again.
    openOther(w, other);
    EXPECT_EQ(w->spFormat->AsInteger(), 501);
    EXPECT_EQ(w->labMatchConfig->text(), summary);
    QTest::mouseClick(w->panMatch->cmdClose, Qt::LeftButton);
    EXPECT_EQ(w->spFormat->AsInteger(), 701);
    EXPECT_TRUE(w->spFormat->isEnabled());
    openOther(w, other);
    TKsmGridModel* g = w->panMatch->Grid;
    ASSERT_EQ(g->RowCount(), 1);
    ASSERT_EQ(g->Text(0, 1), QStringLiteral("Old 701"));

    TKsmGridView* view = w->panMatch->strG;
    const QModelIndex left = g->index(0, colLeft);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(left).center());
    ASSERT_TRUE(g->IsChecked(0, colLeft));
    TfrmMain* m = start(w);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->strScore1->GameFormat(), 701);
    EXPECT_EQ(m->strScore2->PointsLeft, 701);
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT LegFormat FROM Matchlog WHERE ID=?"), {m->strScore1->MatchId}).toInt(),
              701);

    // The replayed leg of 701 runs from 701: 180, 180, 180, 161.
    TAutoplayer& ap = *m->apAutoplayBig;
    ap.SetInterval(3600000);
    for (int visitNo = 0; visitNo < 4; ++visitNo) {
        visit(m, QStringLiteral("0"));
        ASSERT_TRUE(ap.Enabled()) << visitNo;
        ap.ThrowTimer().OnTimer();
        QApplication::processEvents();
    }
    EXPECT_EQ(m->strScore2->LegsWon, 1);
}

// Whether every pixel of a control lies inside each widget around it up to
// its window: a control outside its panel cannot be seen or clicked.
static bool InsideItsWindow(const QWidget* control) {
    for (const QWidget* c = control; c && !c->isWindow(); c = c->parentWidget()) {
        const QWidget* parent = c->parentWidget();
        const QRect r(control->mapTo(parent, QPoint(0, 0)), control->size());
        if (!parent->rect().contains(r)) return false;
    }
    return true;
}

// With "Left" ticked, the panel's Start, Cancel and All stand inside the panel
// (the wizard's own buttons are disabled meanwhile), so Cancel leads back to
// the sides; the list shows its results and averages whole.
TEST_F(PlayAgainstTest, ThePanelsOwnButtonsAreInSightAndLeadBack) {
    TfrmConfigMatch* w = wizardWithSides();
    openOther(w, other);
    TKsmGridModel* g = w->panMatch->Grid;
    TKsmGridView* view = w->panMatch->strG;
    ASSERT_EQ(g->Text(0, 1), QStringLiteral("Phil v Ray"));
    drive::ClickCell(view, g->index(0, colLeft));
    ASSERT_TRUE(g->IsChecked(0, colLeft));
    ASSERT_TRUE(w->panMatch->cmdStartMatch->isEnabled());
    EXPECT_FALSE(w->cmdCancel->isEnabled());
    EXPECT_FALSE(w->cmdStart->isEnabled());
    fits::SaveShot(w, QStringLiteral("play-against"));
    for (QWidget* c : std::initializer_list<QWidget*>{view, w->panMatch->labWhat, w->panMatch->chkAllM,
                                                      w->panMatch->cmdStartMatch, w->panMatch->cmdClose}) {
        EXPECT_TRUE(c->isVisible()) << c->objectName().toStdString();
        EXPECT_TRUE(InsideItsWindow(c)) << c->objectName().toStdString();
    }
    EXPECT_TRUE(fits::LabelFits(w->panMatch->labWhat));
    for (int c : {1, 2, 3}) EXPECT_TRUE(fits::CellFits(view, g->index(0, c))) << g->Text(0, c).toStdString();
    drive::Click(w->panMatch->cmdClose);
    EXPECT_FALSE(w->panMatch->isVisible());
    EXPECT_TRUE(w->lstPlayer1->isVisible());
    EXPECT_TRUE(w->cmdCancel->isEnabled());
    EXPECT_TRUE(w->cmdStart->isEnabled());
}

TEST_F(PlayAgainstTest, AllReplaysEveryWonLegAtTheStartScore) {
    TfrmConfigMatch* w = wizardWithSides();
    openOther(w, other);
    w->panMatch->chkAllM->click();
    EXPECT_EQ(w->panMatch->labWhat->text(), QStringLiteral("Play against all players in the database"));
    ASSERT_TRUE(w->panMatch->cmdStartMatch->isEnabled());
    TfrmMain* m = start(w);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->apAutoplayBig->Legs.size(), 2);  // the 701 leg is not one of them
    EXPECT_EQ(m->stPanels[1]->text(), QStringLiteral("Playing against all players"));
}

TEST_F(PlayAgainstTest, AMatchWithoutWonLegsAtTheStartIsReported) {
    TfrmConfigMatch* w = wizardWithSides();
    openOther(w, other);
    tick(w, 0, colBoth);
    ASSERT_TRUE(w->panMatch->cmdStartMatch->isEnabled());
    EXPECT_EQ(w->panMatch->labWhat->text(), QStringLiteral("Play against Taylor-Barneveld"));
    // The recorded legs are gone by the time the match starts.
    {
        KsmConnection c(QStringLiteral("wipe"));
        ASSERT_TRUE(c.open(PlayAgainstDatabase()));
        ExecSql(c.database(), QStringLiteral("DELETE FROM SavedLegs"));
    }
    TfrmMain* m = start(w);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Autoplay stopped. No records in selected match."));
    EXPECT_EQ(m->apAutoplayBig->Tag, 0);
    EXPECT_FALSE(m->Match().ComputerActive);
}

// An archive's first database alone is unpacked, into a working folder of
// its own that goes once the list is read: nothing is written beside the
// archive, however many entries it holds, and nothing stays behind.
TEST_F(PlayAgainstTest, AZipsFirstDatabaseAloneIsUnpackedAndNothingStays) {
    TfrmConfigMatch* w = wizardWithSides();
    const QString folder = tempPath("zips");
    QDir().mkpath(folder);
    const auto entries = [](const QString& dir) {
        return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    };
    const QString databases = DatabaseFolder();
    // The private working folder of the copy the wizard reads (".copy-…")
    // stands beside the databases while the wizard holds that copy; nothing
    // else may be left there.
    const auto databaseEntries = [&] {
        QStringList out = entries(databases);
        out.removeIf([](const QString& e) { return e.startsWith(QLatin1String(".copy-")); });
        return out;
    };
    const QStringList databasesBefore = databaseEntries();
    // A database first, then 2,000 more entries.
    const QString many = folder + QStringLiteral("/many.zip");
    {
        const QByteArray good = ReadFileBytes(other);
        static const QByteArray junk = "no database";
        int err = 0;
        zip_t* z = zip_open(QFile::encodeName(many).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        ASSERT_NE(z, nullptr);
        zip_file_add(z, "recorded.ksm", zip_source_buffer(z, good.constData(), zip_uint64_t(good.size()), 0), 0);
        for (int i = 0; i < 2000; ++i)
            zip_file_add(z, QStringLiteral("db%1.ksm").arg(i).toUtf8().constData(),
                         zip_source_buffer(z, junk.constData(), zip_uint64_t(junk.size()), 0), 0);
        ASSERT_EQ(zip_close(z), 0);
    }
    WriteFileBytes(folder + QStringLiteral("/recorded.ksm"), "keep me");
    const QStringList before = entries(folder);
    openOther(w, many);
    EXPECT_EQ(w->panMatch->Grid->Text(0, 1), QStringLiteral("Phil v Ray"));
    EXPECT_EQ(entries(folder), before);
    EXPECT_EQ(ReadFileBytes(folder + QStringLiteral("/recorded.ksm")), QByteArray("keep me"));
    EXPECT_EQ(databaseEntries(), databasesBefore);

    // An archive without a database.
    const QString empty = folder + QStringLiteral("/empty.zip");
    WriteFileBytes(folder + QStringLiteral("/notes.txt"), "x");
    TKsmZip z2;
    z2.SetArchiveName(empty);
    ASSERT_TRUE(z2.SetFileName(folder + QStringLiteral("/notes.txt")));
    drive::Click(w->panMatch->cmdClose);
    prompts().answerFile(empty);
    drive::Click(w->cmdMatch);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("No *.ksm database file in ZIP archive !"));
    EXPECT_FALSE(w->panMatch->isVisible());

    // The first database judged as a download judges it: empty tables of
    // the right names are refused in words, and nothing of it stays.
    const QString names = folder + QStringLiteral("/names.ksm");
    ASSERT_TRUE(SeedNamesOnlyDatabase(names));
    const QString namesZip = folder + QStringLiteral("/names.zip");
    TKsmZip z3;
    z3.SetArchiveName(namesZip);
    ASSERT_TRUE(z3.SetFileName(names));
    QFile::remove(names);
    // A damaged first entry: nothing of it stays either.
    const QString broken = folder + QStringLiteral("/broken.zip");
    {
        const QByteArray good = ReadFileBytes(other);
        const QByteArray spoilt = "SPOILT-ENTRY-CONTENT";
        int err = 0;
        zip_t* z = zip_open(QFile::encodeName(broken).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        ASSERT_NE(z, nullptr);
        for (const auto& [name, content] : {std::pair<const char*, const QByteArray*>{"first.ksm", &spoilt},
                                             {"second.ksm", &good}}) {
            const zip_int64_t i =
                zip_file_add(z, name, zip_source_buffer(z, content->constData(), zip_uint64_t(content->size()), 0), 0);
            zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_STORE, 0);
        }
        ASSERT_EQ(zip_close(z), 0);
        QByteArray bytes = ReadFileBytes(broken);
        bytes[bytes.indexOf(spoilt)] = 'X';
        WriteFileBytes(broken, bytes);
    }
    const struct {
        QString archive;
        const char* said;
    } refused[] = {
        {namesZip, "Cannot play against names.ksm in names.zip: it is not a Kestrum database the program can use: "},
        {broken, "Cannot read first.ksm from the archive"},
    };
    const QStringList beforeRefused = entries(folder);
    for (const auto& r : refused) {
        prompts().answerFile(r.archive);
        drive::Click(w->cmdMatch);
        EXPECT_TRUE(prompts().lastText().startsWith(QLatin1String(r.said))) << prompts().lastText().toStdString();
        EXPECT_FALSE(w->panMatch->isVisible());
        EXPECT_EQ(entries(folder), beforeRefused);
        EXPECT_EQ(databaseEntries(), databasesBefore);
    }
}

TEST_F(PlayAgainstTest, ACountyMatchOnTopIsSplitIntoGamesForAnyPlayerId) {
    {
        KsmConnection c(QStringLiteral("build_county"));
        ASSERT_TRUE(c.open(other));
        o = c.database();
        addOtherPlayer(70001, "Big", "Left");
        addOtherPlayer(70002, "Big", "Right");
        const auto entry = [this](const char* name, int player) {
            KsmQuery q(o);
            q.run(QStringLiteral("INSERT INTO CountyTeam (PlayerType, TeamName, DisplayName, Teamtype, Players, "
                                 "Player1) VALUES (0,?,?,3,1,?)"),
                  {name, name, player});
            return static_cast<int>(q.lastInsertId());
        };
        const int kentEntry = entry("Kent", 70001);
        const int essexEntry = entry("Essex", 70002);
        const int county = addMatch("Kent v Essex", 3, 0, 0, 1, "2024-07-01 20:00:00");
        // The right side's player wins the only leg.
        legPair(county, 1, 70002, "Big Right", {180, 180, 141}, 70001, "Big Left", {100}, 501, essexEntry, kentEntry,
                true);
        // The players' statistics rows the split reads, as the program derives them from the leg.
        ksmtest::DeriveLegFigures(c);
        for (auto [player, won, points, darts] : {std::tuple{70001, 0, 100, 3}, std::tuple{70002, 1, 501, 9}})
            EXPECT_EQ(ScalarSql(o, QStringLiteral("SELECT COUNT(*) FROM SingleStats WHERE PlayerId=? AND MatchId=? "
                                                  "AND LegsWon=? AND LegsPlayed=1 AND Points=? AND Deror=?"),
                                {player, county, won, points, darts})
                          .toInt(),
                      1)
                << player;
        o = QSqlDatabase();
    }
    for (bool split : {false, true}) {
        TfrmConfigMatch* w = wizardWithSides();
        prompts().clear();
        prompts().answerButton(split ? 0 : 1);
        openOther(w, other);
        EXPECT_TRUE(prompts().texts().contains(QStringLiteral("Split match into individual matches ?")));
        TKsmGridModel* g = w->panMatch->Grid;
        if (!split) {
            ASSERT_EQ(g->RowCount(), 2);
            EXPECT_EQ(g->Text(0, 1), QStringLiteral("Kent v Essex"));
            EXPECT_EQ(g->Text(1, 1), QStringLiteral("Phil v Ray"));
            w->close();
            flush();
            continue;
        }
        // The leg match below cannot be split: the filling stops there.
        EXPECT_EQ(prompts().lastText(), QStringLiteral("No match found !"));
        ASSERT_EQ(g->RowCount(), 1);
        EXPECT_EQ(g->Text(0, 1), QStringLiteral("Big Left v Big Right"));
        EXPECT_EQ(g->Text(0, 2), QStringLiteral("0-1"));
        EXPECT_EQ(g->Text(0, 3), QStringLiteral("33.33-55.67"));
        tick(w, 0, colLeft);
        EXPECT_EQ(prompts().lastText(), QStringLiteral("This player won no legs !"));
        tick(w, 0, colRight);
        EXPECT_EQ(w->panMatch->labWhat->text(), QStringLiteral("Play against Big Right"));
        TfrmMain* m = start(w);
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->apAutoplayBig->Legs.size(), 1);
        EXPECT_EQ(m->apAutoplayBig->Legs[0].Visits, QVector<int>({180, 180, 141}));
        EXPECT_EQ(m->apAutoplayBig->Legs[0].PlayerName, QStringLiteral("Big Right"));
    }
}
