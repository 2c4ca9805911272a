// The register's page "Download -Import" driven offscreen: ranking pages
// from a web server on 127.0.0.1, another database file, the checks, the
// filter and the save of the checked rows.

#include "../net/LocalServers.h"
#include "support/KsmDrive.h"
#include "support/KsmSeeds.h"
#include "RankingPages.h"
#include "records/drtRegImport_Rules.h"
#include "records/drtRegKinds.h"
#include "register/RegisterWindowFixture.h"

#include "controls/KsmGridView.h"
#include "data/base/KsmGrid.h"
#include "data/base/drtUtils_Settings.h"
#include "net/drtUtils_Net.h"

#include <QDeadlineTimer>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QThreadPool>
#include <QToolButton>

namespace {

// Holds its answer until released: a page on its way.
class HoldingServer : public QObject {
public:
    explicit HoldingServer(QByteArray response) : m_response(std::move(response)) {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) m_waiting << s;
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    int waiting() const { return static_cast<int>(m_waiting.size()); }
    void release() {
        for (QTcpSocket* s : m_waiting) {
            s->write(m_response);
            s->disconnectFromHost();
        }
        m_waiting.clear();
    }

private:
    QTcpServer m_server;
    QByteArray m_response;
    QList<QPointer<QTcpSocket>> m_waiting;
};

// Serves the event loop until `done` holds (at most ten seconds).
bool WaitFor(const std::function<bool()>& done) {
    QDeadlineTimer deadline(10000);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

class ImportPageTest : public RegisterTest {
protected:
    void SetUp() override {
        RegisterTest::SetUp();
        ksm::setOnlineProbe([] { return true; });
    }
    void TearDown() override {
        ksm::setOnlineProbe({});
        RegisterTest::TearDown();
        QThreadPool::globalInstance()->waitForDone();
    }

    void setHost(quint16 port) {
        WriteRegString(QStringLiteral("Settings"), QStringLiteral("RankingHost"),
                       QStringLiteral("127.0.0.1:%1").arg(port));
    }
    // A register on its page "Download -Import", reached by its tab.
    void openPage() {
        open(rkSingles);
        drive::ClickTab(w->pgMain, w->tbImport);
        ASSERT_NE(w->cmdDown, nullptr);
    }
    TKsmGridModel& grid() { return *w->FImpGrid; }
    QString players() { return StatusPanel(w->stBar2, 0)->text(); }

    // Fetches page `page` served by a local server and waits for it.
    void fetch(const QByteArray& response, int page = 0) {
        TestHttpServer server(response);
        setHost(server.port());
        if (!w) openPage();
        QAction* item = QList<QAction*>{w->mnuDwdf, w->mnuDbdo, w->mnuDownW, w->mnuBdoW}[page];
        drive::OpenMenu(w->cmdDown, [&](QMenu* m) {
            ASSERT_TRUE(item->isEnabled());
            drive::ClickMenuItem(m, item);
        });
        EXPECT_FALSE(item->isEnabled());
        EXPECT_FALSE(w->cmdSaveD->isEnabled());
        ASSERT_TRUE(WaitFor([&] { return !w->RankingFetchRunning(); }));
        EXPECT_TRUE(item->isEnabled());
        ASSERT_EQ(server.requests.size(), 1);
        EXPECT_TRUE(server.requests[0].startsWith("GET " + RankingPagePath(page).toLatin1() + " "));
    }
    void fetchRows(const QList<QPair<QString, QString>>& rows, int page = 0) {
        const int nameWidth = page >= 2 ? 220 : 192;
        const int countryWidth = page >= 2 ? 259 : 287;
        fetch(HttpOk(RankingPageText(rows, nameWidth, countryWidth).toUtf8()), page);
    }
    void checkAll() { w->cmdCheck->click(); }
    int saveChecked() {
        prompts().clear();
        w->cmdSaveD->click();
        return scalar(QStringLiteral("SELECT COUNT(*) FROM Players")).toInt();
    }
    int playerNamed(const QString& name) {
        return scalar(QStringLiteral("SELECT ID FROM Players WHERE Name = ?"), {name}).toInt();
    }
};

TEST_F(ImportPageTest, RankingPageFillsTheGrid) {
    fetchRows({{QStringLiteral("Martin Adams"), QStringLiteral("England")},
               {QStringLiteral("M&amp;Uuml;ller &quot;Big&quot;"), QStringLiteral("Germany")}});
    ASSERT_EQ(grid().RowCount(), 2);
    EXPECT_EQ(grid().Cell(0, 0).toInt(), 1);
    EXPECT_EQ(grid().Text(0, 2), QStringLiteral("Martin Adams"));
    EXPECT_EQ(grid().Text(0, 3), QStringLiteral("England"));
    EXPECT_EQ(grid().Cell(1, 0).toInt(), 2);
    EXPECT_EQ(grid().Text(1, 2), QStringLiteral("M\u00DCller &quot;Big&quot;"));
    for (int r = 0; r < 2; ++r) {
        EXPECT_TRUE(grid().HasCheckBox(r, 1));
        EXPECT_FALSE(grid().IsChecked(r));
    }
    EXPECT_EQ(players(), QStringLiteral("Players: 2"));
    // The first row and every second one are tinted, but not their check boxes.
    EXPECT_EQ(grid().CellStyle(0, 2).Background, QColor(0xFF, 0xE8, 0xA3));
    EXPECT_EQ(grid().CellStyle(0, 1).Background, QColor(Qt::white));
    EXPECT_EQ(grid().CellStyle(1, 2).Background, QColor(Qt::white));
}

TEST_F(ImportPageTest, PageWithoutStartMarkerGivesOneEmptyRow) {
    fetch(HttpOk("<HTML><BODY>No ranking today</BODY></HTML>\r\n"));
    ASSERT_EQ(grid().RowCount(), 1);
    EXPECT_TRUE(grid().Text(0, 0).isEmpty());
    EXPECT_EQ(players(), QStringLiteral("Players: 0"));
    // Nothing to check, nothing to save.
    checkAll();
    EXPECT_EQ(saveChecked(), count(QStringLiteral("Players")));
    EXPECT_TRUE(prompts().records().isEmpty());
}

TEST_F(ImportPageTest, WindowsPageWithoutCharsetReadsItsLatinLetters) {
    const QByteArray page = RankingPageText({{QStringLiteral("Hans M@ller"), QStringLiteral("Germany")}})
                                .toLatin1()
                                .replace('@', '\xFC');
    fetch(HttpOk(page));
    EXPECT_EQ(grid().Text(0, 2), QStringLiteral("Hans M\u00FCller"));
}

TEST_F(ImportPageTest, RefusedConnectionShowsTheErrorAndEnablesTheItem) {
    quint16 port = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        port = probe.serverPort();
    }
    setHost(port);
    openPage();
    drive::OpenMenu(w->cmdDown, [&](QMenu* m) { drive::ClickMenuItem(m, w->mnuDownW); });
    ASSERT_TRUE(WaitFor([&] { return !w->RankingFetchRunning(); }));
    EXPECT_TRUE(w->mnuDownW->isEnabled());
    EXPECT_TRUE(w->cmdSaveD->isEnabled());
    ASSERT_FALSE(prompts().records().isEmpty());
    EXPECT_EQ(prompts().records().last().icon, ksm::BoxIcon::Error);
    EXPECT_EQ(players(), QStringLiteral("Players: 0"));
}

TEST_F(ImportPageTest, WithoutHostThePageItemsAreDisabled) {
    openPage();
    drive::OpenMenu(w->cmdDown, [&](QMenu*) {
        for (QAction* a : {w->mnuDwdf, w->mnuDbdo, w->mnuDownW, w->mnuBdoW}) EXPECT_FALSE(a->isEnabled());
        EXPECT_TRUE(w->mnuImpKsm->isEnabled());
    });
    EXPECT_TRUE(w->cmdDown->isEnabled());
}

TEST_F(ImportPageTest, ClosingWhilePageIsOnItsWayLeavesNothingBehind) {
    HoldingServer server(HttpOk(RankingPageText({{QStringLiteral("Martin Adams"), QStringLiteral("England")}}).toUtf8()));
    setHost(server.port());
    openPage();
    const int before = count(QStringLiteral("Players"));
    drive::OpenMenu(w->cmdDown, [&](QMenu* m) { drive::ClickMenuItem(m, w->mnuDwdf); });
    ASSERT_TRUE(WaitFor([&] { return server.waiting() == 1; }));
    // The database reads and the save wait for the page.
    drive::OpenMenu(w->cmdDown, [&](QMenu*) { EXPECT_FALSE(w->mnuImpKsm->isEnabled()); });
    EXPECT_FALSE(w->cmdSaveD->isEnabled());
    delete w.data();
    server.release();
    ASSERT_TRUE(WaitFor([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(prompts().records().isEmpty());
    EXPECT_EQ(count(QStringLiteral("Players")), before);
}

TEST_F(ImportPageTest, SavingRankingRows) {
    // An existing county of division 3 and an existing "Netherlands" (NL).
    const int netherlands = addTeam(QStringLiteral("Netherlands"), QStringLiteral("NL"), 0, 0);
    // A registered player with what a ranking page does not carry.
    ExecSql(db, QStringLiteral("UPDATE Players SET Player = 'BDO-77', Soundfile = 'smith.wav', Suf = 'Sr', Paid = 1, "
                               "Entry = 42 WHERE ID = ?"),
            {smith});
    const int before = count(QStringLiteral("Players"));
    fetchRows({{QStringLiteral("John Smith"), QStringLiteral("England")},
               {QStringLiteral("Bristow"), QStringLiteral("U.S.A.")},
               {QStringLiteral("Jo"), QStringLiteral("Wales")},
               {QStringLiteral("Kent Man"), QStringLiteral("Essex")},
               {QStringLiteral("Co Stompe"), QStringLiteral("Netherlands")},
               {QString(60, QLatin1Char('x')) + QStringLiteral(" Long"), QStringLiteral("Wales")},
               {QStringLiteral("Dai Evans"), QStringLiteral("Wales")}},
              2);
    checkAll();
    for (int r = 0; r < grid().RowCount(); ++r) EXPECT_TRUE(grid().IsChecked(r));
    const int after = saveChecked();
    // "Jo" is too short; the 60-character name fails its row alone; John Smith is not added.
    EXPECT_EQ(after, before + 4);
    QStringList errors;
    for (const ksm::PromptRecord& p : prompts().records())
        if (p.icon == ksm::BoxIcon::Error) errors << p.text;
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("ERROR: xxxx"))) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("(6)")));
    EXPECT_EQ(prompts().lastText(), QStringLiteral("5 players imported: 4 new players added, 1 register player updated"));
    EXPECT_FALSE(grid().IsChecked(0));
    EXPECT_TRUE(grid().IsChecked(2));  // never imported: too short
    EXPECT_TRUE(grid().IsChecked(5));  // failed

    // The registered player was updated, not added, and keeps what the page
    // lacks; a man until now, he takes the next number of the women's list.
    EXPECT_EQ(playerNamed(QStringLiteral("John Smith")), smith);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Player || '|' || Soundfile || '|' || Suf || '|' || Paid || '|' || Entry || "
                                    "'|' || PlayerType FROM Players WHERE ID = ?"),
                     {smith})
                  .toString(),
              QStringLiteral("BDO-77|smith.wav|Sr|1|2|1"));
    // No blank: "Firstname"/"Lastname" with the whole text as name; U.S.A. gives USA.
    const int bristow = playerNamed(QStringLiteral("Bristow"));
    ASSERT_GT(bristow, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT FirstName || '|' || LastName || '|' || Paid || '|' || PlayerType FROM Players "
                                    "WHERE ID = ?"),
                     {bristow})
                  .toString(),
              QStringLiteral("Firstname|Lastname|0|1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ShortName FROM Teams WHERE Name = 'U.S.A.'")).toString(),
              QStringLiteral("USA"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ShortName FROM Teams WHERE ID = ?"), {wales}).toString(),
              QStringLiteral("WAL"));
    EXPECT_EQ(playerNamed(QStringLiteral("Jo")), 0);
    // Essex keeps its county class and division 3; the Netherlands take NET.
    EXPECT_EQ(scalar(QStringLiteral("SELECT County || '|' || iDiv FROM Teams WHERE ID = ?"), {essex}).toString(),
              QStringLiteral("1|3"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ShortName FROM Teams WHERE ID = ?"), {netherlands}).toString(),
              QStringLiteral("NET"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Team FROM Players WHERE Name = 'Co Stompe'")).toInt(), netherlands);
    // The caller heard of it.
    EXPECT_TRUE(caller.messages.contains(KM_PLAYERSCHANGED));

    // A second save finds nothing checked but the rows that failed or were too short.
    grid().SetChecked(5, false);
    grid().SetChecked(2, false);
    EXPECT_EQ(saveChecked(), after);
    EXPECT_TRUE(prompts().records().isEmpty());
}

// A page's names reach the register without control characters, and a
// name too long to store is refused in a box of a few lines that names its
// first letters; the other rows are stored.
TEST_F(ImportPageTest, PageNamesAreStoredCleanAndALongNameIsRefusedInAShortBox) {
    const QString huge = QString(5000, QLatin1Char('Z'));
    fetchRows({{QStringLiteral("Tab\there\u0001ctl"), QStringLiteral("Wa\u0002les")}, {huge, QStringLiteral("Wales")}});
    ASSERT_EQ(grid().RowCount(), 2);
    EXPECT_EQ(grid().Text(0, 2), QStringLiteral("Tab herectl"));
    checkAll();
    const int before = count(QStringLiteral("Players"));
    EXPECT_EQ(saveChecked(), before + 1);
    const int id = playerNamed(QStringLiteral("Tab herectl"));
    ASSERT_GT(id, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT FirstName || '|' || LastName || '|' || NameKey FROM Players WHERE ID = ?"),
                     {id})
                  .toString(),
              QStringLiteral("Tab|herectl|tab herectl"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT t.Name FROM Teams t JOIN Players p ON p.Team = t.ID WHERE p.ID = ?"), {id})
                  .toString(),
              QStringLiteral("Wales"));
    QStringList errors;
    for (const ksm::PromptRecord& p : prompts().records())
        if (p.icon == ksm::BoxIcon::Error) errors << p.text;
    ASSERT_EQ(errors.size(), 1);
    EXPECT_LT(errors[0].size(), 300) << errors[0].toStdString();
    const QString prefix = QString(30, QLatin1Char('Z')) + QStringLiteral("...");
    EXPECT_EQ(errors[0], QStringLiteral("ERROR: %1 (2)\r\nName \"%1\" (5000 characters) is longer than 50 characters")
                             .arg(prefix))
        << errors[0].left(300).toStdString();
}

TEST_F(ImportPageTest, ChecksAndFilter) {
    fetchRows({{QStringLiteral("Martin Adams"), QStringLiteral("England")},
               {QStringLiteral("Ted Hankey"), QStringLiteral("Wales")},
               {QStringLiteral("Tony O'Shea"), QStringLiteral("England")},
               {QStringLiteral("Dave Eng"), QStringLiteral("New England")}});
    checkAll();
    for (int r = 0; r < 4; ++r) EXPECT_TRUE(grid().IsChecked(r));
    checkAll();
    for (int r = 0; r < 4; ++r) EXPECT_FALSE(grid().IsChecked(r));

    // Team mode: countries starting "Eng".
    drive::Trigger(w->mnuImp1);
    if (!w->mnuImp1->isChecked()) drive::Trigger(w->mnuImp1);
    EXPECT_TRUE(w->mnuImp1->isChecked());
    EXPECT_FALSE(w->mnuImp2->isChecked());
    EXPECT_TRUE(ReadRegBool(QStringLiteral("Settings"), QStringLiteral("Impfilter"), false));
    w->txtImpfilter->setText(QStringLiteral("Eng"));
    QTest::keyClick(w->txtImpfilter, Qt::Key_Return);
    EXPECT_FALSE(w->strImp->isRowHidden(0));
    EXPECT_TRUE(w->strImp->isRowHidden(1));
    EXPECT_FALSE(w->strImp->isRowHidden(2));
    EXPECT_TRUE(w->strImp->isRowHidden(3));
    EXPECT_EQ(players(), QStringLiteral("Players: 2"));
    // Checks and saves reach the shown rows only.
    checkAll();
    EXPECT_TRUE(grid().IsChecked(0));
    EXPECT_FALSE(grid().IsChecked(1));
    const int before = count(QStringLiteral("Players"));
    grid().SetChecked(1, true);  // hidden: not saved
    EXPECT_EQ(saveChecked(), before + 2);
    EXPECT_EQ(playerNamed(QStringLiteral("Ted Hankey")), 0);

    // Name mode, then off by a double click.
    drive::Trigger(w->mnuImp2);
    EXPECT_FALSE(w->mnuImp1->isChecked());
    w->txtImpfilter->setText(QStringLiteral("T*"));
    w->cmdImpFilter->click();
    EXPECT_TRUE(w->strImp->isRowHidden(0));
    EXPECT_FALSE(w->strImp->isRowHidden(1));
    EXPECT_FALSE(w->strImp->isRowHidden(2));
    QTest::mouseDClick(w->txtImpfilter, Qt::LeftButton);
    EXPECT_EQ(w->txtImpfilter->text(), QStringLiteral("*"));
    for (int r = 0; r < 4; ++r) EXPECT_FALSE(w->strImp->isRowHidden(r));
    EXPECT_EQ(players(), QStringLiteral("Players: 4"));
}

// ---- another database file ------------------------------------------------------------------

class DatabaseReadTest : public ImportPageTest {
protected:
    QString other;
    void SetUp() override {
        ImportPageTest::SetUp();
        other = tempPath(QStringLiteral("club.ksm"));
        ASSERT_TRUE(CreateEmptySqliteFile(other));
        {
            KsmConnection c(QStringLiteral("build_club"));
            ASSERT_TRUE(c.open(other));
            QSqlDatabase o = c.database();
            CreateAllCompetitionTables(o);
            ExecSql(o, QStringLiteral("DELETE FROM Teams"));
            SeedTeam(o, {.Id = 1, .Name = "Zebras", .Shortname = "ZEB"});
            SeedTeam(o, {.Id = 2, .Name = "Ants", .Shortname = "ANT"});
            const char* rows[][4] = {{"Bob", "Young", "1", "0"}, {"amy", "Zane", "2", "1"}, {"Carl", "Adams", "1", "2"},
                                     {"Al", "Young", "2", "0"}};
            for (const auto& r : rows)
                SeedPlayer(o, QString::fromLatin1(r[0]), QString::fromLatin1(r[1]),
                           {.Team = QString::fromLatin1(r[2]).toInt(), .PlayerType = QString::fromLatin1(r[3]).toInt(),
                            .Entry = 1});
        }
        QSqlDatabase::removeDatabase(QStringLiteral("build_club"));
        bytes = ReadFileBytes(other);
    }
    QByteArray bytes;
    QStringList column(int c) {
        QStringList r;
        for (int i = 0; i < grid().RowCount(); ++i) r << grid().Text(i, c);
        return r;
    }
    void read(QAction* item, const QString& file) {
        prompts().clear();
        prompts().answerFile(file);
        drive::Trigger(item);
    }
};

TEST_F(DatabaseReadTest, TheFourOrdersWithTheirNameForms) {
    openPage();
    const struct {
        QAction* TfrmRegPl::*item;
        QStringList names;
        QStringList teams;
    } cases[] = {
        {&TfrmRegPl::mnuImpKsm1,
         {"Adams, Carl", "Young, Al", "Young, Bob", "Zane, amy"},
         {"Zebras", "Ants", "Zebras", "Ants"}},
        {&TfrmRegPl::mnuImpKsm2,
         {"Al Young", "amy Zane", "Bob Young", "Carl Adams"},
         {"Ants", "Ants", "Zebras", "Zebras"}},
        {&TfrmRegPl::mnuImpKsm3,
         {"Al Young", "amy Zane", "Bob Young", "Carl Adams"},
         {"Ants", "Ants", "Zebras", "Zebras"}},
        {&TfrmRegPl::mnuImpKsm4,
         {"Young, Al", "Zane, amy", "Adams, Carl", "Young, Bob"},
         {"Ants", "Ants", "Zebras", "Zebras"}},
    };
    for (const auto& c : cases) {
        read(w->*c.item, other);
        EXPECT_EQ(column(2), c.names);
        EXPECT_EQ(column(3), c.teams);
        EXPECT_EQ(column(0), (QStringList{"1", "2", "3", "4"}));
        EXPECT_EQ(prompts().lastText(), QStringLiteral("File read done !"));
        EXPECT_EQ(players(), QStringLiteral("Players: 4"));
        const ksm::FileDialogRequest& dialog = prompts().records().first().file;
        EXPECT_EQ(dialog.caption, QStringLiteral("Open a Kestrum *.ksm file for import players"));
    }
    EXPECT_EQ(ReadFileBytes(other), bytes);
}

TEST_F(DatabaseReadTest, SavingFileRowsTakesTheirTeamsAndTypes) {
    openPage();
    read(w->mnuImpKsm1, other);
    checkAll();
    const int before = count(QStringLiteral("Players"));
    EXPECT_EQ(saveChecked(), before + 4);
    EXPECT_EQ(scalar(QStringLiteral("SELECT P.PlayerType || '|' || T.Name || '|' || T.ShortName FROM Players P "
                                    "JOIN Teams T ON T.ID = P.Team WHERE P.Name = 'Carl Adams'"))
                  .toString(),
              QStringLiteral("2|Zebras|ZEB"));
    EXPECT_EQ(ReadFileBytes(other), bytes);
}

// A player keeps the names and suffix the other file holds: a one-word name
// (stored with the placeholder first and last names a ranking read gives
// it) is not rebuilt from them, and a suffix comes along; a register player
// of the same name with another suffix is another player and keeps his.
TEST_F(DatabaseReadTest, SavedFileRowsKeepTheirStoredNameAndSuffix) {
    {
        KsmConnection c(QStringLiteral("club_more"));
        ASSERT_TRUE(c.open(other));
        SeedPlayer(c.database(), {.Name = QStringLiteral("Madonna"), .FirstName = QStringLiteral("Firstname"),
                                  .LastName = QStringLiteral("Lastname"), .Team = 1, .PlayerType = 1,
                                  .Entry = 2, .Suf = QStringLiteral("MBE")});
        ExecSql(c.database(), QStringLiteral("UPDATE Players SET Suf = 'Jr' WHERE Name = 'Bob Young'"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("club_more"));
    SeedPlayer(db, QStringLiteral("Bob"), QStringLiteral("Young"), {.Team = 1, .PlayerType = 0, .Suf = "Sr"});
    openPage();
    read(w->mnuImpKsm2, other);
    ASSERT_EQ(grid().RowCount(), 5);
    checkAll();
    saveChecked();
    const auto stored = [&](const QString& name) {
        return rows(QStringLiteral("SELECT FirstName || '|' || LastName || '|' || COALESCE(Suf, '') || '|' || "
                                   "PlayerType FROM Players WHERE Name = ? ORDER BY Suf"),
                    {name});
    };
    EXPECT_EQ(stored(QStringLiteral("Madonna")), QStringList{"Firstname|Lastname|MBE|1"});
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Players WHERE Name = 'Firstname Lastname'")),
              QStringList{"0"});
    EXPECT_EQ(stored(QStringLiteral("Bob Young")), (QStringList{"Bob|Young|Jr|0", "Bob|Young|Sr|0"}));
    EXPECT_EQ(stored(QStringLiteral("Al Young")), QStringList{"Al|Young||0"});
}

// The file's rows against the register's: a row updates the register
// player of its name and suffix (any case, blanks around the suffix aside,
// no suffix and an empty one alike) and is added beside one of its name
// with another suffix or none, whose suffix stays as it is; one-word names
// alike. The list shows each row's suffix, and the closing words say how
// many were added and how many updated.
TEST_F(DatabaseReadTest, FileRowsAreToldApartByTheirSuffix) {
    const struct {
        const char* name;  // "first last", or one word
        const char* fileSuffix;
        std::optional<const char*> registerSuffix;  // unset: no register player of the name
        const char* shown;                          // in the list, ordered by first name
        QStringList after;                          // suffix|team of every register row of the name
    } cases[] = {
        {"Anna Berg", "II", "II", "Anna Berg II", {"II|Ants"}},                 // same: updated
        {"Carl Dahl", " jr ", "Jr", "Carl Dahl jr", {"Jr|Ants"}},               // same but for case: updated
        {"Eva Lind", "jun.", "sen.", "Eva Lind jun.", {"jun.|Ants", "sen.|Wales"}},  // other: added
        {"Ola Moe", "", "Sr", "Ola Moe", {"|Ants", "Sr|Wales"}},                // none in the file: added
        {"Klaus Weiß", "II", "", "Klaus Weiß II", {"|Wales", "II|Ants"}},       // none in the register: added
        {"Per Holm", "", "", "Per Holm", {"|Ants"}},                            // none on both: updated
        {"Madonna", "", "", "Madonna", {"|Ants"}},                              // one word, same: updated
        {"Cher", "II", "", "Cher II", {"|Wales", "II|Ants"}},                   // one word, other: added
        {"Hans-Peter Müller", "sen.", std::nullopt, "Hans-Peter Müller sen.", {"jun.|Ants", "sen.|Ants"}},
        {"Hans-Peter Müller", "jun.", std::nullopt, "Hans-Peter Müller jun.", {"jun.|Ants", "sen.|Ants"}},
    };
    const auto seed = [](const QSqlDatabase& d, const QString& name, const QString& suffix, int team) {
        const qsizetype blank = name.indexOf(QLatin1Char(' '));
        SeedPlayer(d, {.Name = name, .FirstName = blank < 0 ? QStringLiteral("Firstname") : name.left(blank),
                       .LastName = blank < 0 ? QStringLiteral("Lastname") : name.mid(blank + 1), .Team = team,
                       .PlayerType = 0, .Suf = suffix});
    };
    {
        KsmConnection c(QStringLiteral("club_suffixes"));
        ASSERT_TRUE(c.open(other));
        ExecSql(c.database(), QStringLiteral("DELETE FROM Players"));
        for (const auto& k : cases) seed(c.database(), QString::fromUtf8(k.name), QString::fromUtf8(k.fileSuffix), 2);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("club_suffixes"));
    for (const auto& k : cases)
        if (k.registerSuffix) seed(db, QString::fromUtf8(k.name), QString::fromUtf8(*k.registerSuffix), wales);
    openPage();
    read(w->mnuImpKsm2, other);
    QStringList shown;
    for (const auto& k : cases) shown << QString::fromUtf8(k.shown);
    QStringList listed = column(2);
    listed.sort();
    shown.sort();
    EXPECT_EQ(listed, shown);
    checkAll();
    saveChecked();
    EXPECT_EQ(prompts().lastText(), QStringLiteral("10 players imported: 6 new players added, 4 register players updated"));
    for (const auto& k : cases)
        EXPECT_EQ(rows(QStringLiteral("SELECT COALESCE(P.Suf, '') || '|' || T.Name FROM Players P JOIN Teams T ON "
                                      "T.ID = P.Team WHERE P.Name = ? ORDER BY P.Suf"),
                       {QString::fromUtf8(k.name)}),
                  k.after)
            << k.name << " " << k.fileSuffix;
    // A second save of the same file updates every player it added.
    checkAll();
    saveChecked();
    EXPECT_EQ(prompts().lastText(), QStringLiteral("10 players imported: no new player added, 10 register players updated"));
}

TEST_F(DatabaseReadTest, RefusesTheCurrentFileAndIgnoresOtherKinds) {
    openPage();
    read(w->mnuImpKsm1, other);
    const QStringList shown = column(2);
    // The open database through another path.
    const QString current = SharedConnection()->path();
    const QString twisted = QFileInfo(current).absolutePath() + QStringLiteral("/./") + QFileInfo(current).fileName();
    read(w->mnuImpKsm2, twisted);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Source and destination database is the same !"));
    EXPECT_EQ(column(2), shown);
    // An ".mdb" file is ignored without a word.
    const QString mdb = tempPath(QStringLiteral("old.mdb"));
    QFile::copy(other, mdb);
    read(w->mnuImpKsm2, mdb);
    EXPECT_EQ(prompts().records().size(), 1);  // the file dialog only
    EXPECT_EQ(column(2), shown);
    // A broken file: "Database error !".
    const QString broken = tempPath(QStringLiteral("broken.ksm"));
    WriteFileBytes(broken, QByteArray(4096, 'x'));
    read(w->mnuImpKsm2, broken);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Database error !"));
    EXPECT_EQ(column(2), shown);
}

} // namespace
