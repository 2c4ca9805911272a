// Uploads to an upload service on 127.0.0.1: the protocol byte for byte,
// the greeting, failures that must not read as done, and the archives the
// main window makes.
#include "../app/MainWindowFixture.h"
#include "support/KsmDrive.h"
#include "LocalServices.h"
#include "data/base/drtUtils_Settings.h"
#include "net/KsmUploadClient.h"
#include "net/drtUtils_Net.h"
#include "../net/LocalServers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QtEndian>
#include <atomic>
#include <csignal>
#include <zip.h>

namespace {

// Big-endian, as the protocol sends its lengths: 4 becomes the bytes 00 00 00 04.
QByteArray Be32(qint32 v) {
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

// Runs the client's exchange off the test's thread while the server is served.
TKsmUploadClient::Outcome Upload(quint16 port, const QString& file, bool* greeted = nullptr, QString* error = nullptr) {
    // The lambda takes port and file by value and hands everything back in one tuple, so the two
    // threads share no variable of this function.
    auto result = RunOffThread([port, file] {
        TKsmUploadClient client;
        bool g = false;
        if (!client.ConnectToServer(QStringLiteral("127.0.0.1"), port))
            return std::make_tuple(TKsmUploadClient::Outcome::NotConnected, g, client.ErrorText());
        // The callback runs once the greeting is accepted, before the file goes out. The flag
        // therefore tells a refused greeting from a later failure.
        const auto o = client.SendFileToServer(file, [&g] { g = true; });
        return std::make_tuple(o, g, client.ErrorText());
    });
    // Written only after the exchange has ended, and on every path, so a caller may preset the
    // flag to the opposite of what it expects.
    if (greeted) *greeted = std::get<1>(result);
    if (error) *error = std::get<2>(result);
    return std::get<0>(result);
}

// Lists the entry names in archive order. An archive that does not open gives an empty list, so a
// comparison with expected names fails.
QStringList ZipEntries(const QString& archive) {
    QStringList names;
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &err);
    if (!z) return names;
    // Each name is copied into a QString before zip_close, because libzip owns the text it
    // returns.
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) names << QString::fromUtf8(zip_get_name(z, i, 0));
    zip_close(z);
    return names;
}

} // namespace

class UploadProtocolTest : public KsmTestBase {};

// Every byte goes out either way; only a server that answers the file with
// its closing line has confirmed it.
TEST_F(UploadProtocolTest, SendsTheExactBytesAndIsDoneOnlyWhenTheServerAnswers) {
    // The length of the name goes over the wire and is expected as 00000009 below; renaming the
    // file means changing both.
    const QString file = tempPath(QStringLiteral("abcde.zip"));  // 9 characters
    const QByteArray content = "PK\x03\x04 some archive bytes\r\n\0end";
    WriteFileBytes(file, content);
    const struct {
        TestUploadServer::Mode mode;
        TKsmUploadClient::Outcome outcome;
    } cases[] = {{TestUploadServer::Mode::TakeAllAndAnswer, TKsmUploadClient::Outcome::Done},
                 {TestUploadServer::Mode::TakeAllAndClose, TKsmUploadClient::Outcome::Unconfirmed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        TestUploadServer server("ksmdb", c.mode);
        bool greeted = false;
        QString error;
        EXPECT_EQ(Upload(server.port(), file, &greeted, &error), c.outcome);
        EXPECT_TRUE(greeted);
        // Error text and outcome must agree: Done leaves the text empty, Unconfirmed has to
        // explain itself.
        EXPECT_EQ(error.isEmpty(), c.outcome == TKsmUploadClient::Outcome::Done) << error.toStdString();
        // The client can return before the server has read its last bytes, so received is compared
        // only once the server has finished.
        ServeUntil([&] { return server.finished; });
        // The stream is the request line, the file size and the name length as four bytes each,
        // then the name and the content, with nothing between or after them.
        EXPECT_EQ(server.received, QByteArray("senddb\r\n") + Be32(content.size()) +
                                       QByteArray::fromHex("00000009") + "abcde.zip" + content);
    }
}

TEST_F(UploadProtocolTest, AGreetingOtherThanKsmdbSendsNothingMore) {
    const QString file = tempPath(QStringLiteral("db.zip"));
    WriteFileBytes(file, "data");
    // The greeting must match exactly: other case, a trailing blank and a different word all fail.
    for (const char* greeting : {"KSMDB", "ksmdb ", "hello"}) {
        TestUploadServer server(greeting, TestUploadServer::Mode::TakeAllAndAnswer);
        // Starts as true, so the check below passes only if Upload really wrote false.
        bool greeted = true;
        EXPECT_EQ(Upload(server.port(), file, &greeted), TKsmUploadClient::Outcome::WrongGreeting) << greeting;
        EXPECT_FALSE(greeted);
        ServeUntil([&] { return server.finished; });
        // The request goes out before the greeting is read, so it is the one thing a wrong server
        // gets; no length, name or content follows.
        EXPECT_EQ(server.received, QByteArray("senddb\r\n")) << greeting;
    }
}

TEST_F(UploadProtocolTest, AServerThatClosesWhileTheFileGoesOutIsAFailure) {
    const QString file = tempPath(QStringLiteral("big.zip"));
    // 48 MB is far more than the socket buffers usually hold, so the client is still sending when
    // the server closes. A small file could go out whole and end as Unconfirmed.
    WriteFileBytes(file, QByteArray(48 * 1024 * 1024, 'x'));
    TestUploadServer server("ksmdb", TestUploadServer::Mode::CloseAfterGreeting);
    QString error;
    EXPECT_EQ(Upload(server.port(), file, nullptr, &error), TKsmUploadClient::Outcome::Failed);
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(UploadProtocolTest, ARefusedConnectionIsReported) {
    // The probe lets the system pick a free port and gives it up at the end of the block, which
    // leaves a port number with no listener.
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    QString error;
    // The file does not exist, which does not matter: Upload returns before it tries to send.
    EXPECT_EQ(Upload(port, tempPath(QStringLiteral("x")), nullptr, &error), TKsmUploadClient::Outcome::NotConnected);
    EXPECT_FALSE(error.isEmpty());
}

// The greeting may come in pieces; a server that never greets is given up
// after the read time-out, and nothing follows the request.
TEST_F(UploadProtocolTest, AGreetingInPiecesCountsAndNoGreetingEndsInTime) {
    const QString file = tempPath(QStringLiteral("db.zip"));
    WriteFileBytes(file, "data");
    // For db.zip holding "data" the lengths are 4 for the content and 6 for the name. Without a
    // greeting only the request line arrives.
    const struct {
        TestUploadServer::Mode mode;
        TKsmUploadClient::Outcome outcome;
        QByteArray received;
    } cases[] = {
        {TestUploadServer::Mode::GreetInPieces, TKsmUploadClient::Outcome::Done,
         QByteArray("senddb\r\n") + Be32(4) + Be32(6) + "db.zipdata"},
        {TestUploadServer::Mode::NeverGreet, TKsmUploadClient::Outcome::WrongGreeting, "senddb\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        TestUploadServer server("ksmdb", c.mode);
        QElapsedTimer clock;
        clock.start();
        bool greeted = false;
        EXPECT_EQ(Upload(server.port(), file, &greeted), c.outcome);
        // The read time-out is 5 seconds; 7 leave room for a slow machine and still catch a client
        // that waits twice.
        EXPECT_LT(clock.elapsed(), 7000);
        EXPECT_EQ(greeted, c.outcome == TKsmUploadClient::Outcome::Done);
        ServeUntil([&] { return server.finished; });
        EXPECT_EQ(server.received, c.received);
    }
}

// A connection that does not come up is said with the host it was for, soon,
// and leaves nothing to send on.
TEST_F(UploadProtocolTest, AHostNotFoundOrAPortNobodyListensOnFailsSoonAndSaysWhich) {
    quint16 unused = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        unused = probe.serverPort();
    }
    const struct {
        const char* host;
        quint16 port;
        qint64 withinMs;  // a name server may be slow to deny; a refusal is at once
    } cases[] = {
        {"kestrum-no-such-host.invalid", 9301, 7500},
        {"127.0.0.1", unused, 2000},
        {"localhost", unused, 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        QElapsedTimer clock;
        clock.start();
        const QString host = QString::fromLatin1(c.host);
        // SendFileToServer is called although the connection failed: it must answer NotConnected
        // and not try to use a socket that never came up.
        const auto [connected, error, outcome] = RunOffThread([host, port = c.port] {
            TKsmUploadClient client;
            const bool up = client.ConnectToServer(host, port);
            return std::make_tuple(up, client.ErrorText(), client.SendFileToServer(QStringLiteral("x")));
        });
        EXPECT_LT(clock.elapsed(), c.withinMs);
        EXPECT_FALSE(connected);
        EXPECT_EQ(outcome, TKsmUploadClient::Outcome::NotConnected);
        // The host appears as the caller gave it, so localhost must not turn into its address in
        // the message.
        EXPECT_TRUE(error.contains(host)) << error.toStdString();
    }
}

// The server closes while the file goes out: the error says how far it got,
// and the closed peer raises no SIGPIPE, which ends a program that does not
// catch it. Qt's sockets (the test's server) set SIGPIPE aside once they are
// used, so it is counted from the greeting on, when they have.
TEST_F(UploadProtocolTest, AnUploadCutOffSaysHowFarItGotAndRaisesNoSignal) {
    const QString file = tempPath(QStringLiteral("big.zip"));
    // 16777216 bytes, the total that the error message must name; large enough for the close to
    // fall into the sending.
    const qint64 size = 16 * 1024 * 1024;
    WriteFileBytes(file, QByteArray(size, 'y'));
    TestUploadServer server("ksmdb", TestUploadServer::Mode::CloseAfterGreeting);
    // Static because a signal handler is a plain function and can capture nothing; the counter is
    // atomic because the signal may arrive on another thread.
    static std::atomic<int> pipeSignals{0};
    static struct sigaction counting {}, before {};
    // The counter outlives the test, so a repeated run in the same process has to start from zero.
    pipeSignals = 0;
    counting.sa_handler = [](int) { ++pipeSignals; };
    sigemptyset(&counting.sa_mask);
    const auto [outcome, error] = RunOffThread([port = server.port(), file] {
        TKsmUploadClient client;
        if (!client.ConnectToServer(QStringLiteral("127.0.0.1"), port))
            return std::make_pair(TKsmUploadClient::Outcome::NotConnected, client.ErrorText());
        // Installed from the greeting callback, which places it after the server's socket has been
        // used and before the first byte of the file.
        const auto o = client.SendFileToServer(file, [] { sigaction(SIGPIPE, &counting, &before); });
        // The handler applies to the whole process, so the earlier one goes back before later
        // tests run.
        sigaction(SIGPIPE, &before, nullptr);
        return std::make_pair(o, client.ErrorText());
    });
    EXPECT_EQ(pipeSignals.load(), 0);
    ASSERT_EQ(outcome, TKsmUploadClient::Outcome::Failed);
    // Captures the bytes sent, the total and the reason; the reason must not be empty.
    static const QRegularExpression said(QStringLiteral("^The upload broke off after (\\d+) of (\\d+) bytes: (.+)$"));
    const QRegularExpressionMatch m = said.match(error);
    ASSERT_TRUE(m.hasMatch()) << error.toStdString();
    // Strictly less: a count equal to the size would mean that everything went out, which is the
    // Unconfirmed case.
    EXPECT_LT(m.captured(1).toLongLong(), size);
    EXPECT_EQ(m.captured(2).toLongLong(), size);
}

TEST_F(UploadProtocolTest, TheArchiveHoldsTheFileAndNTxtWithoutTouchingTheUsersOwn) {
    const QString folder = tempPath(QStringLiteral("data"));
    QDir().mkpath(folder);
    WriteFileBytes(folder + QStringLiteral("/scores.ksm"), "db");
    // A user's file with the same name as the archive's second entry. It must keep its content, so
    // the entry cannot be made by overwriting it.
    WriteFileBytes(folder + QStringLiteral("/n.txt"), "mine");
    // The name is the folder, the prefix, then year to second with leading zeros: 4 March 2026,
    // 05:06:07 gives 20260304050607.
    const QString archive = UploadArchiveName(folder, QStringLiteral("ANYFILE"),
                                              QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    EXPECT_EQ(archive, folder + QStringLiteral("/ANYFILE20260304050607.zip"));
    QString error;
    ASSERT_TRUE(MakeUploadArchive(folder + QStringLiteral("/scores.ksm"), archive, &error)) << error.toStdString();
    EXPECT_EQ(ZipEntries(archive), (QStringList{QStringLiteral("scores.ksm"), QStringLiteral("n.txt")}));
    EXPECT_EQ(ReadFileBytes(folder + QStringLiteral("/n.txt")), QByteArray("mine"));
    // Neither the source nor its folder exists; the function has to return false and not leave
    // that to the caller to notice.
    EXPECT_FALSE(MakeUploadArchive(tempPath(QStringLiteral("gone/file.ksm")),
                                   tempPath(QStringLiteral("gone/ANYFILE1.zip")), &error));
}

// Runs the upload commands of the main window against a local server. The online probe is global,
// so TearDown takes back any replacement before the next test.
class UploadCommandTest : public MainWindowTest {
protected:
    void TearDown() override {
        ksm::setOnlineProbe({});
        MainWindowTest::TearDown();
    }
    // The address is read for each upload, so a test may move a running window to another server.
    void pointAt(quint16 port) {
        WriteRegString(QStringLiteral("Settings"), QStringLiteral("UploadHost"),
                       QStringLiteral("127.0.0.1:%1").arg(port));
    }
    // Archives of both commands, UPLOAD for the database and ANYFILE for a chosen file, are made
    // beside the source; an empty list shows that they were cleared away.
    static QStringList Archives(const QString& folder) {
        return QDir(folder).entryList({QStringLiteral("UPLOAD*.zip"), QStringLiteral("ANYFILE*.zip")}, QDir::Files);
    }
};

TEST_F(UploadCommandTest, UploadingTheDatabaseSendsItsArchiveKeepsTheUsersNTxtAndReconnects) {
    TestUploadServer server("ksmdb", TestUploadServer::Mode::TakeAllAndAnswer);
    pointAt(server.port());
    auto w = start();
    const QString folder = QFileInfo(sharedPath()).absolutePath();
    WriteFileBytes(folder + QStringLiteral("/n.txt"), "the user's own");
    prompts().clear();
    w->SendDatabase(false);
    // Waits for both sides: the window's job decides the message, the server's end decides whether
    // received is complete.
    ASSERT_TRUE(ServeUntil([&] { return w->WebJobsRunning() == 0 && server.finished; }));
    EXPECT_EQ(prompts().texts(), QStringList{QStringLiteral("Upload done !")});
    EXPECT_TRUE(server.received.startsWith("senddb\r\n"));
    // The name starts at byte 16: 8 for the request line and 4 for each of the two lengths.
    EXPECT_TRUE(server.received.mid(16).contains("UPLOAD"));
    EXPECT_EQ(ReadFileBytes(folder + QStringLiteral("/n.txt")), QByteArray("the user's own"));
    EXPECT_TRUE(Archives(folder).isEmpty());  // the archive is deleted afterwards
    ASSERT_NE(w->connection(), nullptr);
    // The database must be open again after the upload, or the user could not go on working.
    EXPECT_TRUE(w->connection()->isOpen());
}

// "Upload done !" only for a file the server confirmed: one that kept part
// of it and closed or went silent, or that greeted wrongly or not at all,
// is told in words and never as done.
TEST_F(UploadCommandTest, OnlyAConfirmedUploadIsDoneEveryOtherEndSaysWhatHappened) {
    const struct {
        const char* what;
        // One greeting ends in a control character; the message is expected to show only hello.
        QByteArray greeting;
        TestUploadServer::Mode mode;
        QStringList said;  // the one box starts with one of these
    } cases[] = {
        // Closed at once, the server's end may already refuse the last bytes.
        {"kept 100 bytes and closed", "ksmdb", TestUploadServer::Mode::KeepSomeAndClose,
         {QStringLiteral("The upload was not confirmed: all "), QStringLiteral("Upload failed: The upload broke off")}},
        {"kept 100 bytes and never replied", "ksmdb", TestUploadServer::Mode::KeepSomeAndHold,
         {QStringLiteral("The upload was not confirmed: all ")}},
        {"a wrong greeting", "hello\x01", TestUploadServer::Mode::TakeAllAndAnswer,
         {QStringLiteral("The server did not accept the upload: it answered \"hello\" instead of \"ksmdb\"")}},
        {"no greeting", "ksmdb", TestUploadServer::Mode::NeverGreet,
         {QStringLiteral("The server did not accept the upload: no answer within 5 seconds")}},
    };
    // One window serves all cases, so each also shows that the failure before it left the window
    // able to upload again.
    auto w = start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestUploadServer server(c.greeting, c.mode);
        pointAt(server.port());
        prompts().clear();
        w->SendDatabase(false);
        ASSERT_TRUE(ServeUntil([&] { return w->WebJobsRunning() == 0; }));
        const QStringList texts = prompts().texts();
        // Exactly one box: a second could contradict the first, and first() below needs at least
        // one.
        ASSERT_EQ(texts.size(), 1) << texts.join(QLatin1Char('|')).toStdString();
        bool said = false;
        for (const QString& start : c.said) said = said || texts.first().startsWith(start);
        EXPECT_TRUE(said) << texts.first().toStdString();
        EXPECT_EQ(prompts().records().first().icon, ksm::BoxIcon::Error);
        // The archive has to go after a failure too, not only after a confirmed upload.
        EXPECT_TRUE(Archives(QFileInfo(sharedPath()).absolutePath()).isEmpty());
    }
}

TEST_F(UploadCommandTest, AnUploadThatBreaksOffIsReportedNotDone) {
    TestUploadServer server("ksmdb", TestUploadServer::Mode::CloseAfterGreeting);
    pointAt(server.port());
    const QString file = tempPath(QStringLiteral("chosen/big.bin"));
    QDir().mkpath(tempPath(QStringLiteral("chosen")));
    // Random bytes: the archive stays as large as the file.
    QByteArray bytes(24 * 1024 * 1024, '\0');
    // A fixed seed gives the same bytes on each run. The unsigned product wraps at 32 bits, and
    // the top byte is taken because the low bits of such a generator repeat soon. The first step
    // gives 3554416254, so the first byte is 211.
    quint32 x = 12345;
    for (char& c : bytes) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
    WriteFileBytes(file, bytes);
    auto w = start();
    prompts().clear();
    // Queued before the menu command, which asks for the file while it runs.
    prompts().answerFile(file);
    drive::Trigger(w->MenuItem(QStringLiteral("mnuUploadAny")));
    ASSERT_TRUE(ServeUntil([&] { return w->WebJobsRunning() == 0; }));
    const QStringList texts = prompts().texts();
    EXPECT_FALSE(texts.contains(QStringLiteral("Upload done !"))) << texts.join(QLatin1Char('|')).toStdString();
    ASSERT_FALSE(texts.isEmpty());
    // The last box is the one that counts, as it tells how the upload ended.
    EXPECT_TRUE(texts.last().startsWith(QStringLiteral("Upload failed: "))) << texts.last().toStdString();
    EXPECT_TRUE(Archives(tempPath(QStringLiteral("chosen"))).isEmpty());
}

TEST_F(UploadCommandTest, AnArchiveThatCannotBeMadeConnectsToNothing) {
    TestUploadServer server("ksmdb", TestUploadServer::Mode::TakeAllAndAnswer);
    pointAt(server.port());
    auto w = start();
    prompts().clear();
    // The folder is missing as well, so there is neither a file to pack nor a place for the
    // archive.
    prompts().answerFile(tempPath(QStringLiteral("vanished/file.ksm")));
    drive::Trigger(w->MenuItem(QStringLiteral("mnuUploadAny")));
    ServeUntil([&] { return w->WebJobsRunning() == 0; });
    // The archive is made before the connection, so a failure there must leave the server
    // unvisited.
    EXPECT_EQ(server.connections, 0);
    ASSERT_FALSE(prompts().texts().isEmpty());
    EXPECT_TRUE(prompts().lastText().startsWith(QStringLiteral("The archive "))) << prompts().lastText().toStdString();
}

TEST_F(UploadCommandTest, OfflineSaysSoAndDoesNothing) {
    TestUploadServer server("ksmdb", TestUploadServer::Mode::TakeAllAndAnswer);
    pointAt(server.port());
    auto w = start();
    // Set after start(), so the window comes up as usual and only the commands find the machine
    // offline.
    ksm::setOnlineProbe([] { return false; });
    prompts().clear();
    w->SendDatabase(false);
    drive::Trigger(w->MenuItem(QStringLiteral("mnuUploadAny")));
    w->SendDatabase(true);
    // One box from each of the three commands: upload of the database, upload of a chosen file,
    // and mail. No file answer is queued, as the check comes before that question.
    EXPECT_EQ(prompts().texts(), QStringList(3, QStringLiteral("No internet connection available")));
    EXPECT_EQ(server.connections, 0);
}
