// The live-scoring page: its text, its file in the program folder and the
// upload queue where the latest page wins.
#include "LocalServers.h"
#include "data/base/drtUtils_Program.h"
#include "match/ScGridRules.h"
#include "net/KsmLivePage.h"
#include "net/KsmTransfers.h"
#include "platform/KsmSecrets.h"
#include "support/KsmLocaleScope.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QTimer>

namespace {

// Builds the common starting point: a 501 match before the first dart, with the left player to
// throw. The time and header are fixed so that pages compare equal from run to run. Of the FTP
// settings only the file name is set, so a case that wants an upload must fill in host, user and
// password itself.
TFTPMsgRecord Record(bool sets) {
    TFTPMsgRecord r;
    r.Player1.Name = QStringLiteral("Ann Smith");
    r.Player2.Name = QStringLiteral("Bob Jones");
    r.Player1.SetActive = r.Player2.SetActive = sets;
    r.Player1.PointsLeft = r.Player2.PointsLeft = 501;
    r.Player1.ToThrow = true;
    r.Time = QDateTime(QDate(2026, 3, 1), QTime(20, 15, 0));
    r.Header = QStringLiteral("Kestrum Live Scoring");
    r.Ftp.FFilename = QStringLiteral("score.html");
    return r;
}

// Counts occurrences, not lines: an entry that holds the part twice adds two. This matters because
// one list entry may hold several lines of the page.
int Count(const QStringList& lines, const QString& part) {
    int n = 0;
    for (const QString& l : lines) n += static_cast<int>(l.count(part));
    return n;
}

// Waits by running the event loop, since results reach the test as signals delivered there. It
// gives up after 20000 rounds, at least 4 seconds with the 0.2 ms pauses, and does not report that
// itself. Callers must check their condition again afterwards.
void WaitUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 20000 && !done(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Asked a second time because the events just handled may have met the condition, and then
        // no pause is needed.
        if (!done()) QThread::usleep(200);
    }
}

} // namespace

using LivePageTest = KsmTestBase;

TEST_F(LivePageTest, SetPlayHasElevenColumnsAndSetsCellsLegPlayTen) {
    const QStringList sets = LivePageLines(Record(true));
    EXPECT_EQ(Count(sets, QStringLiteral(">SETS</td>")), 1);
    EXPECT_EQ(Count(sets, QStringLiteral("colspan=\"11\"")), 2);  // the link and the time
    // With sets each of the two players has a cell for sets and one for legs, which makes 4.
    // Without sets only the legs cells remain, 2 in all.
    EXPECT_EQ(Count(sets, QStringLiteral("class=\"legset\"")), 4);
    const QStringList legs = LivePageLines(Record(false));
    EXPECT_EQ(Count(legs, QStringLiteral(">SETS</td>")), 0);
    // The cells that span the whole table must shrink with it: without the sets column they cover
    // 10 columns, not 11.
    EXPECT_EQ(Count(legs, QStringLiteral("colspan=\"10\"")), 2);
    EXPECT_EQ(Count(legs, QStringLiteral("class=\"legset\"")), 2);
}

TEST_F(LivePageTest, ThreeDartAverageOf501In15DartsIs100_20) {
    TFTPMsgRecord r = Record(false);
    r.Player1.TotalPoints = 501;
    r.Player1.TotalDarts = 15;
    r.AverageFactor = 3;
    const QStringList l = LivePageLines(r);
    // The list is searched for a complete entry, so the leading blank and the closing tag are part
    // of the check. The value is 501 / 15 * 3 = 100.20.
    EXPECT_TRUE(l.contains(QStringLiteral(" <td class=\"avedarts\">100.20</td>")));
    EXPECT_TRUE(l.contains(QStringLiteral(" <td class=\"avedarts\">0.00</td>")));  // no darts yet
    r.AverageFactor = 1;
    // Factor 1 gives the average per dart: 501 / 15 = 33.40.
    EXPECT_EQ(LiveAverageText(r.Player1, 1), QStringLiteral("33.40"));
}

// The page shows the average the scoring window's label shows, also before
// a side has scored (a correction may leave its points below zero).
TEST_F(LivePageTest, TheAverageIsTheScoringWindowsAverage) {
    struct Case {
        int points, darts;
        bool perVisit;
        const char* text;
    };
    // The last three cases are the edges. 60 points with no darts must not divide by zero, and -6
    // points in 9 darts would work out at -2.00 per visit or -0.67 per dart, yet both texts show
    // 0.00.
    const Case cases[] = {{501, 15, true, "100.20"}, {501, 15, false, "33.40"}, {0, 9, true, "0.00"},
                          {60, 0, true, "0.00"},     {-6, 9, true, "0.00"},     {-6, 9, false, "0.00"}};
    for (const Case& c : cases) {
        TPData p;
        p.TotalPoints = c.points;
        p.TotalDarts = c.darts;
        TScoreGridRules label;
        label.TotalPoints = c.points;
        label.TotalDarts = c.darts;
        label.SetShow3dartAverage(c.perVisit);
        // Page and label are filled separately and checked against the same text, so a change to
        // the rounding or the zero rule of just one of them fails here.
        EXPECT_EQ(LiveAverageText(p, c.perVisit ? 3 : 1), QLatin1String(c.text)) << c.points << "/" << c.darts;
        EXPECT_EQ(label.LabelCaption(glAverage), QLatin1String(c.text)) << c.points << "/" << c.darts;
    }
    // Under a German locale the window's label shows the user's decimal
    // mark, as every list and print; the published page keeps its point.
    const KsmLocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    TPData p;
    p.TotalPoints = 501;
    p.TotalDarts = 15;
    TScoreGridRules label;
    label.TotalPoints = 501;
    label.TotalDarts = 15;
    label.SetShow3dartAverage(true);
    EXPECT_EQ(label.LabelCaption(glAverage), QStringLiteral("100,20"));
    // The same 501 points in 15 darts give 100,20 on the label and 100.20 on the page, so the page
    // text must not be formatted with the user's locale.
    EXPECT_EQ(LiveAverageText(p, 3), QStringLiteral("100.20"));
}

TEST_F(LivePageTest, RowsShowThrowerMarkScoreClassAndFooterTexts) {
    TFTPMsgRecord r = Record(false);
    r.Player1.LastScore = 100;
    r.Player2.LastScore = 60;
    QStringList l = LivePageLines(r);
    // The star after the name marks the player to throw; the other name stands without one.
    EXPECT_TRUE(l.contains(QStringLiteral(" <td class=\"player\">Ann Smith *</td>")));
    EXPECT_TRUE(l.contains(QStringLiteral(" <td class=\"player\">Bob Jones</td>")));
    // The last score chooses the cell's class: 100 is shown with class red, 60 with class left.
    EXPECT_TRUE(l.contains(QStringLiteral(" <td class=\"red\">100</td>")));
    EXPECT_TRUE(l.contains(QStringLiteral(" <td class=\"left\">60</td>")));
    // Empty message and darts text: only the link and the time.
    EXPECT_EQ(Count(l, QStringLiteral("class=\"update\" colspan")), 2);
    EXPECT_EQ(Count(l, QStringLiteral("Darts: ")), 0);
    EXPECT_EQ(Count(l, QStringLiteral(">Updated: ")), 1);
    EXPECT_EQ(Count(l, QStringLiteral("</a></td>")), 1);

    r.DartsText = QStringLiteral("15,18");
    r.Message = QStringLiteral("Final");
    l = LivePageLines(r);
    // The darts text and the message each add a full-width row to the link and the time, so 2
    // becomes 4.
    EXPECT_EQ(Count(l, QStringLiteral("class=\"update\" colspan")), 4);
    EXPECT_TRUE(l.contains(QStringLiteral(" <td class=\"update\" colspan=\"10\" align=\"center\">Darts: 15,18</td>")));
    EXPECT_TRUE(l.contains(QStringLiteral(" <td class=\"update\" colspan=\"10\" align=\"center\">Final</td>")));
    // The first entry holds several lines of the head at once. The page reloads itself every 13
    // seconds, and the address it names must be the page's own file.
    EXPECT_TRUE(l[0].startsWith(QStringLiteral("<HEAD>\r\n<META HTTP-EQUIV=\"REFRESH\" CONTENT=\"13\"  URL=\"score.html\">")));
}

TEST_F(LivePageTest, NamesHeaderAndMessageAreEscaped) {
    TFTPMsgRecord r = Record(false);
    r.Player1.Name = QStringLiteral("<b>Al</b>");
    r.Header = QStringLiteral("Club <night>");
    r.Message = QStringLiteral("<script>x</script>");
    const QString page = LivePageLines(r).join(QStringLiteral("\r\n"));
    // The star still follows the escaped name, so the mark is not lost when a name holds markup
    // characters.
    EXPECT_TRUE(page.contains(QStringLiteral("&lt;b&gt;Al&lt;/b&gt; *")));
    EXPECT_TRUE(page.contains(QStringLiteral("<caption><h3>Club &lt;night&gt;</h3></caption>")));
    // Looks for the raw forms as well: an escaped copy in one place would not excuse an unescaped
    // one elsewhere on the page.
    EXPECT_FALSE(page.contains(QStringLiteral("<b>Al")));
    EXPECT_FALSE(page.contains(QStringLiteral("<script>")));
}

TEST_F(LivePageTest, APageFileNameWithFolderPartsWritesScoreHtmlInTheProgramFolder) {
    TFTPMsgRecord r = Record(false);
    r.Ftp.FFilename = QStringLiteral("../x.html");
    // Without an uploader the page is only written to the program folder.
    ASSERT_TRUE(WriteLivePage(r, nullptr));
    EXPECT_TRUE(QFile::exists(ProgramDir() + QStringLiteral("score.html")));
    EXPECT_FALSE(QFile::exists(ProgramDir() + QStringLiteral("../x.html")));
    const QByteArray bytes = ReadFileBytes(ProgramDir() + QStringLiteral("score.html"));
    EXPECT_TRUE(bytes.startsWith("<HEAD>\r\n"));
    EXPECT_TRUE(bytes.endsWith("</table>\r\n"));
    // The reload address carries the name actually used, not the refused one; otherwise the page
    // would reload something that was not written.
    EXPECT_TRUE(bytes.contains("URL=\"score.html\""));
}

TEST_F(LivePageTest, UploadsRunOneAtATimeAndTheLatestWaitingPageWins) {
    KsmLiveUploader up;
    QSemaphore gate;
    QMutex m;
    QStringList started;
    // Stands in for the transfer and blocks at the gate until the test lets it go. It must run on
    // another thread than the test, which goes on to submit more pages meanwhile.
    up.Upload = [&](const TLiveUpload& j) {
        {
            // The list is shared between threads. The inner block ends the lock before the gate,
            // so it is not held while the upload waits.
            QMutexLocker lock(&m);
            started << j.File;
        }
        gate.acquire();
        // The second page would report failure, so sending it by mistake would show in the results
        // as well as in the list of started files.
        return j.File != QStringLiteral("second");
    };
    QList<bool> results;
    QObject::connect(&up, &KsmLiveUploader::uploaded,
                     [&](const TFtpUploadResult& r, const QDateTime&) { results << r.Stored; });
    // submit returns without waiting. The first page goes out and stops at the gate, the second
    // waits its turn, and the third takes the second's place.
    up.submit({QString(), QString(), QString(), QString(), QStringLiteral("first")});
    up.submit({QString(), QString(), QString(), QString(), QStringLiteral("second")});
    up.submit({QString(), QString(), QString(), QString(), QStringLiteral("third")});
    EXPECT_FALSE(up.idle());
    // Two passes are enough for the first and third pages. A further upload would stay at the
    // gate, and the uploader would not become idle.
    gate.release(2);
    WaitUntil([&] { return results.size() == 2 && up.idle(); });
    EXPECT_EQ(started, (QStringList{QStringLiteral("first"), QStringLiteral("third")}));
    EXPECT_EQ(results, (QList<bool>{true, true}));
}

TEST_F(LivePageTest, IncompleteSettingsWriteThePageButUploadNothing) {
    KsmLiveUploader up;
    int uploads = 0;
    up.Upload = [&](const TLiveUpload&) {
        ++uploads;
        return true;
    };
    TFTPMsgRecord r = Record(false);
    r.Ftp.FHost = QStringLiteral("127.0.0.1");
    r.Ftp.FUser = QStringLiteral("ann");
    // Writing the page succeeds even though the password is missing and nothing is handed to the
    // uploader, which is therefore idle at once.
    ASSERT_TRUE(WriteLivePage(r, &up));
    EXPECT_TRUE(up.idle());
    r.Ftp.FPassword = QStringLiteral("pw");
    ASSERT_TRUE(WriteLivePage(r, &up));
    WaitUntil([&] { return up.idle(); });
    // Only the second call, made with host, user and password all set, led to an upload.
    EXPECT_EQ(uploads, 1);
}

TEST_F(LivePageTest, ThePageGoesToAServerWithoutTlsOnlyWhenAllowedAndTheStatusSaysHow) {
    const QString root = tempPath(QStringLiteral("served"));
    QDir().mkpath(root);
    TestFtpServer server(root, QStringLiteral("ann"), QStringLiteral("pw"));
    KsmLiveUploader up;
    QList<TFtpUploadResult> results;
    QObject::connect(&up, &KsmLiveUploader::uploaded,
                     [&](const TFtpUploadResult& r, const QDateTime&) { results << r; });
    TFTPMsgRecord r = Record(false);
    r.Ftp.FHost = QStringLiteral("127.0.0.1:%1").arg(server.port());
    r.Ftp.FUser = QStringLiteral("ann");
    r.Ftp.FPassword = QStringLiteral("pw");
    // The seconds differ from those of the record's own time, so the status text must take its
    // time from this argument.
    const QDateTime when(QDate(2026, 3, 1), QTime(20, 15, 7));

    ASSERT_TRUE(WriteLivePage(r, &up));
    WaitUntil([&] { return results.size() == 1 && up.idle(); });
    ASSERT_EQ(results.size(), 1);
    // A refusal for lack of encryption has its own mark in the result, which lets the status text
    // name the setting to change.
    EXPECT_TRUE(results[0].PlainRefused);
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/score.html")));
    // The refusal comes before the login: not even the user name is sent over the open connection.
    EXPECT_FALSE(server.commands.contains(QStringLiteral("USER ann")));
    EXPECT_EQ(LiveUploadStatusText(results[0], when),
              QStringLiteral("The last upload failed (20:15:07): the server offers no encryption and \"Allow "
                             "unencrypted FTP\" is off."));

    r.Ftp.FAllowPlain = true;
    ASSERT_TRUE(WriteLivePage(r, &up));
    WaitUntil([&] { return results.size() == 2 && up.idle(); });
    ASSERT_EQ(results.size(), 2);
    EXPECT_TRUE(results[1].Stored);
    EXPECT_FALSE(results[1].Encrypted);
    // The served file must equal the local one byte for byte, so no line ends are changed on the
    // way.
    EXPECT_EQ(ReadFileBytes(root + QStringLiteral("/score.html")),
              ReadFileBytes(ProgramDir() + QStringLiteral("score.html")));
    EXPECT_EQ(LiveUploadStatusText(results[1], when),
              QStringLiteral("Last upload 20:15:07, unencrypted FTP: the password went readable."));
    // Filled in by hand because this server offers no TLS; only the wording is checked here.
    TFtpUploadResult tls;
    tls.Stored = tls.Encrypted = true;
    EXPECT_EQ(LiveUploadStatusText(tls, when), QStringLiteral("Last upload 20:15:07, encrypted (TLS)."));
}

// A refused upload says why, in words and in the transfer library's own
// report: a certificate no authority vouches for, a refused login, a server
// nobody answers for.
TEST_F(LivePageTest, ARefusedUploadNamesTheReasonTheTransferGave) {
    const QString root = tempPath(QStringLiteral("served"));
    QDir().mkpath(root);
    TestFtpServer plain(root, QStringLiteral("ann"), QStringLiteral("pw"));
    TestTlsFtpServer tls;
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    // The system picked a free port for this socket. Closing it leaves a port number where nobody
    // is expected to answer.
    const quint16 nobody = closed.serverPort();
    closed.close();
    struct Case {
        const char* what;
        quint16 port;
        const char* password;
        bool allowPlain;
        QString reason;       // the words the status line gives
        QStringList library;  // one of these in the library's report
    };
    const QList<Case> cases{
        {"self-signed certificate", tls.port(), "pw", false, QStringLiteral("the server's certificate was refused"),
         {QStringLiteral("certificate")}},
        {"wrong password", plain.port(), "wrong", true, QStringLiteral("the server refused the login"),
         {QStringLiteral("530"), QStringLiteral("denied")}},
        {"nobody listening", nobody, "pw", false, QStringLiteral("the server could not be reached"),
         {QStringLiteral("connect")}},
    };
    const QDateTime when(QDate(2026, 3, 1), QTime(20, 15, 7));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Port 0 means the TLS server could not start. The case is then counted as a failure, not
        // passed over quietly, and the other cases still run.
        if (c.port == 0) {
            ADD_FAILURE() << "no TLS in this Qt: the certificate case cannot run";
            continue;
        }
        // A new uploader for each case keeps the results apart, so each case expects exactly one.
        KsmLiveUploader up;
        QList<TFtpUploadResult> results;
        QObject::connect(&up, &KsmLiveUploader::uploaded,
                         [&](const TFtpUploadResult& r, const QDateTime&) { results << r; });
        TFTPMsgRecord r = Record(false);
        r.Ftp.FHost = QStringLiteral("127.0.0.1:%1").arg(c.port);
        r.Ftp.FUser = QStringLiteral("ann");
        r.Ftp.FPassword = QString::fromLatin1(c.password);
        r.Ftp.FAllowPlain = c.allowPlain;
        ASSERT_TRUE(WriteLivePage(r, &up));
        WaitUntil([&] { return results.size() == 1 && up.idle(); });
        ASSERT_EQ(results.size(), 1);
        EXPECT_FALSE(results[0].Stored);
        const QString status = LiveUploadStatusText(results[0], when);
        // The status gives the plain reason first and then the library's report in brackets. The
        // opening bracket belongs to the expected start, so a status without a report fails.
        const QString start = QStringLiteral("The last upload failed (20:15:07): ") + c.reason + QStringLiteral(" (");
        EXPECT_TRUE(status.startsWith(start)) << status.toStdString();
        EXPECT_TRUE(status.endsWith(QStringLiteral(").")));
        bool named = false;
        // Only the text after the plain reason is searched. Otherwise the word certificate in the
        // reason itself would satisfy the check, whatever the library had reported. One matching
        // word is enough, in upper or lower case.
        for (const QString& word : c.library) named = named || status.mid(start.size()).contains(word, Qt::CaseInsensitive);
        EXPECT_TRUE(named) << status.toStdString();
        EXPECT_FALSE(status.contains(QLatin1String(c.password))) << "the password is never shown";
    }
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/score.html")));
    // The certificate is refused before the login begins, so this server must not have seen a user
    // name.
    for (const QString& command : tls.commands) EXPECT_FALSE(command.startsWith(QLatin1String("USER")));
}

// The live page on a server the test runs: the page goes up under a
// temporary name and is renamed over the published one.
class LivePageServerTest : public KsmTestBase {
protected:
    void SetUp() override {
        KsmTestBase::SetUp();
        root = tempPath(QStringLiteral("served"));
        // The folder must exist before the server that serves it is used.
        QDir().mkpath(root);
        server = std::make_unique<TestFtpServer>(root, QStringLiteral("ann"), QStringLiteral("pw"));
        up = std::make_unique<KsmLiveUploader>();
        // Each finished upload is added to results, in the order reported. The handler refers to
        // this fixture, so the uploader must not outlive it.
        QObject::connect(up.get(), &KsmLiveUploader::uploaded,
                         [this](const TFtpUploadResult& r, const QDateTime&) { results << r; });
    }
    void TearDown() override {
        // The uploader goes first, while its server still stands and results can still take a late
        // report. Both are gone before the base class cleans up.
        up.reset();
        server.reset();
        KsmTestBase::TearDown();
    }
    // The page after `visits` visits of the left player.
    QByteArray publish(int visits) {
        TFTPMsgRecord r = Record(false);
        // Every visit scores 60 with three darts: after 2 visits 381 points are left and 6 darts
        // are used.
        r.Player1.PointsLeft = 501 - 60 * visits;
        r.Player1.DartsUsed = 3 * visits;
        r.Ftp.FHost = QStringLiteral("127.0.0.1:%1").arg(server->port());
        r.Ftp.FUser = QStringLiteral("ann");
        r.Ftp.FPassword = QStringLiteral("pw");
        r.Ftp.FAllowPlain = true;  // the test's server offers no TLS
        // An EXPECT is used because the fatal ASSERT form cannot stand in a function that returns
        // a value.
        EXPECT_TRUE(WriteLivePage(r, up.get()));
        return ReadFileBytes(ProgramDir() + QStringLiteral("score.html"));
    }
    // n counts all results since SetUp, not those since the last call. More than n is accepted,
    // because repeated attempts report results too.
    bool waitForResults(int n) {
        WaitUntil([&] { return results.size() >= n && up->idle(); });
        return results.size() >= n;
    }
    // Reads the server's folder directly, so looking at the page adds no FTP command to those the
    // server records.
    QByteArray published() const { return ReadFileBytes(root + QStringLiteral("/score.html")); }
    // Hidden files are listed too, so a leftover under a dotted name would not go unnoticed.
    QStringList servedFiles() const { return QDir(root).entryList(QDir::Files | QDir::Hidden); }

    QString root;
    std::unique_ptr<TestFtpServer> server;
    std::unique_ptr<KsmLiveUploader> up;
    QList<TFtpUploadResult> results;
};

// A slow line: whoever reads the page while the next one goes up read
// the old page whole until the new one is whole, never an empty or cut page.
TEST_F(LivePageServerTest, ThePublishedPageIsAlwaysWholeWhileASlowServerTakesTheNext) {
    const QByteArray first = publish(1);
    ASSERT_TRUE(waitForResults(1));
    ASSERT_TRUE(results[0].Stored) << results[0].Failure.toStdString();
    ASSERT_EQ(published(), first);

    // Slowed only now, after the first page is in place, so the delay falls on the replacement.
    server->replyDelayMs = 400;
    QList<QByteArray> seen;
    // Looks at the published page while the server is taking in bytes, the moment when writing
    // straight over it would show a cut page.
    server->onStoreBytes = [&](const QString&) { seen << published(); };
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&] { seen << published(); });
    // Reads every 5 ms as well. The timer fires only while waitForResults runs the event loop.
    reader.start(5);
    // Drops the commands of the first upload, so the search below finds those of the second.
    server->commands.clear();
    const QByteArray second = publish(2);
    // If both pages were alike, the comparison below could not tell old from new.
    ASSERT_NE(first, second);
    ASSERT_TRUE(waitForResults(2));
    reader.stop();
    ASSERT_TRUE(results[1].Stored) << results[1].Failure.toStdString();
    // Guards the loop that follows: with few or no readings it would pass without having watched
    // the upload.
    EXPECT_GT(seen.size(), 20);
    // A page missing for a moment reads as empty, which equals neither page and fails too.
    for (const QByteArray& page : seen) EXPECT_TRUE(page == first || page == second) << page.size() << " bytes";
    EXPECT_EQ(published(), second);
    EXPECT_EQ(servedFiles(), QStringList{QStringLiteral("score.html")});
    const qsizetype stor = server->commands.indexOf(QStringLiteral("STOR score.html.part"));
    // Without this check a missing command would give index -1, and the comparison below would
    // look at the start of the list.
    ASSERT_GE(stor, 0) << server->commands.join(QLatin1Char('|')).toStdString();
    // The rename must follow the store directly: the temporary name is given up only once its
    // content has gone up.
    EXPECT_EQ(server->commands.mid(stor + 1, 2),
              (QStringList{QStringLiteral("RNFR score.html.part"), QStringLiteral("RNTO score.html")}));
}

// The server's disk fills mid-match: the published page stays the last
// whole one, what the failed upload left is removed, and once there is room
// again the newest page goes up without waiting for another visit.
TEST_F(LivePageServerTest, AFullDiskKeepsThePageWholeAndTheNewestFollowsOnceThereIsRoom) {
    // A short delay before another attempt keeps the test quick.
    up->RetryDelaysMs = {300};
    const QByteArray first = publish(1);
    ASSERT_TRUE(waitForResults(1));
    ASSERT_TRUE(results[0].Stored) << results[0].Failure.toStdString();

    // Room for 100 bytes is less than the page needs, so the store begins and then breaks off.
    server->diskRoom = 100;
    publish(2);
    ASSERT_TRUE(waitForResults(2));
    EXPECT_FALSE(results[1].Stored);
    // A full disk may clear without the user, so the failure is not marked as lasting and the
    // uploader goes on trying.
    EXPECT_FALSE(results[1].Lasting);
    // 452 is the FTP reply for too little storage space; the failure text passes it on.
    EXPECT_TRUE(results[1].Failure.contains(QStringLiteral("452"))) << results[1].Failure.toStdString();
    EXPECT_EQ(published(), first);
    EXPECT_EQ(servedFiles(), QStringList{QStringLiteral("score.html")});
    // The unfinished temporary file is deleted on the server, which is why only score.html is left
    // in the folder.
    EXPECT_TRUE(server->commands.contains(QStringLiteral("DELE score.html.part")));
    EXPECT_TRUE(up->retrying());

    // Still full: the next visit's page fails too and takes the place of
    // the one before.
    server->diskRoom = 0;
    const QByteArray newest = publish(3);
    // Waits for two more failures. It does not ask for idle, since attempts are still going on
    // while the disk is full.
    WaitUntil([&] { return results.size() >= 4; });
    for (const TFtpUploadResult& r : results.mid(2)) EXPECT_FALSE(r.Stored);
    EXPECT_EQ(published(), first);

    // Room again: the newest page arrives with no visit to send it.
    server->diskRoom = -1;
    WaitUntil([&] { return !results.isEmpty() && results.last().Stored && up->idle(); });
    ASSERT_TRUE(results.last().Stored);
    // What arrives is the page of visit 3, with 321 points left, and not that of visit 2, which
    // also failed.
    EXPECT_EQ(published(), newest);
    EXPECT_FALSE(up->retrying());
    EXPECT_EQ(servedFiles(), QStringList{QStringLiteral("score.html")});
}

// A failure only the user can mend is not sent again: the password.
TEST_F(LivePageServerTest, ARefusedLoginIsNotSentAgain) {
    // The delay is much shorter than the 300 ms watched below, so a repeat would have time to show
    // itself.
    up->RetryDelaysMs = {50};
    TFTPMsgRecord r = Record(false);
    r.Ftp.FHost = QStringLiteral("127.0.0.1:%1").arg(server->port());
    r.Ftp.FUser = QStringLiteral("ann");
    r.Ftp.FPassword = QStringLiteral("wrong");
    r.Ftp.FAllowPlain = true;
    ASSERT_TRUE(WriteLivePage(r, up.get()));
    ASSERT_TRUE(waitForResults(1));
    // A refused login is marked as lasting, and that goes with no further attempt being planned.
    EXPECT_TRUE(results[0].Lasting);
    EXPECT_FALSE(up->retrying());
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Events were handled the whole time, so a second result would have been delivered and
    // counted.
    EXPECT_EQ(results.size(), 1);
}

TEST_F(LivePageTest, APageStuckOnItsServerIsAbandonedAtTheEndOfTheRun) {
    // The server takes the connection and never greets: the upload would
    // hold the end of the run for its 30-second time-out.
    QTcpServer stuck;
    ASSERT_TRUE(stuck.listen(QHostAddress::LocalHost));
    KsmLiveUploader up;
    QList<TFtpUploadResult> results;
    QObject::connect(&up, &KsmLiveUploader::uploaded,
                     [&](const TFtpUploadResult& r, const QDateTime&) { results << r; });
    TFTPMsgRecord r = Record(false);
    r.Ftp.FHost = QStringLiteral("127.0.0.1:%1").arg(stuck.serverPort());
    r.Ftp.FUser = QStringLiteral("ann");
    r.Ftp.FPassword = QStringLiteral("pw");
    r.Ftp.FAllowPlain = true;
    ASSERT_TRUE(WriteLivePage(r, &up));
    // The upload must really have connected before it is abandoned; otherwise the case would not
    // test a transfer stuck on its server.
    ASSERT_TRUE(stuck.waitForNewConnection(20000));
    // Keeps the connection open. If it were closed, the upload would fail by itself and prove
    // nothing about abandoning it.
    std::unique_ptr<QTcpSocket> held(stuck.nextPendingConnection());

    // The limit of 3000 is well below the 30-second time-out, so success means the transfer was
    // broken off and not merely waited for.
    EXPECT_TRUE(ksm::AbandonTransfers(3000));
    // An abandoned upload still reports a result, and the uploader returns to idle instead of
    // keeping the page for another attempt.
    WaitUntil([&] { return results.size() == 1 && up.idle(); });
    ASSERT_EQ(results.size(), 1);
    EXPECT_FALSE(results[0].Stored);
    EXPECT_TRUE(up.idle());
}
