// HttpGet against a server of the test's own on 127.0.0.1.
#include "LocalServers.h"
#include "data/base/drtUtils_Settings.h"
#include "net/KsmWebSettings.h"
#include "net/KsmTransfers.h"
#include "net/drtUtils_Net.h"
#include "support/TestEnv.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QTimer>

class HttpGetTest : public KsmTestBase {
protected:
    void TearDown() override {
        ksm::setOnlineProbe({});
        ksm::setDownloadLimits(ksm::DownloadLimits{});
        KsmTestBase::TearDown();
    }
    static QString host(quint16 port) { return QStringLiteral("127.0.0.1:%1").arg(port); }
};

TEST_F(HttpGetTest, SendsOneHttp10RequestWithTheHostLineAndReturnsTheWholeResponse) {
    const QByteArray response = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nX-Test: 1\r\n\r\n2.7.0.1\r\n";
    TestHttpServer server(response);
    const QString h = host(server.port());
    const auto got = RunOffThread([h] { return HttpGet(h, QStringLiteral("lv.ver")); });
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, response);
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests[0],
              QByteArray("GET /lv.ver HTTP/1.0\r\nHost: 127.0.0.1:") + QByteArray::number(server.port()) +
                  "\r\n\r\n");
    EXPECT_TRUE(prompts().records().isEmpty());
}

TEST_F(HttpGetTest, AnEmptyBodyStillGivesStatusLineAndHeaders) {
    const QByteArray response = "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n";
    TestHttpServer server(response);
    const QString h = host(server.port());
    const auto got = RunOffThread([h] { return HttpGet(h, QStringLiteral("/missing.zip")); });
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, response);
    EXPECT_TRUE(server.requests.value(0).startsWith("GET /missing.zip HTTP/1.0\r\n"));
}

TEST_F(HttpGetTest, ARefusedConnectionGivesNothingAndNoMessage) {
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    const QString h = host(port);
    const auto got = RunOffThread([h] { return HttpGet(h, QStringLiteral("lv.ver")); });
    QCoreApplication::processEvents();
    EXPECT_FALSE(got.has_value());
    EXPECT_TRUE(prompts().records().isEmpty());
}

TEST_F(HttpGetTest, OfflineGivesNothingWithoutConnecting) {
    TestHttpServer server("HTTP/1.0 200 OK\r\n\r\n");
    ksm::setOnlineProbe([] { return false; });
    const QString h = host(server.port());
    const auto got = RunOffThread([h] { return HttpGet(h, QStringLiteral("lv.ver")); });
    QCoreApplication::processEvents();
    EXPECT_FALSE(got.has_value());
    EXPECT_EQ(server.connections, 0);
    EXPECT_FALSE(IsOnline());
}

TEST_F(HttpGetTest, HostTextsThatAreNotHostsAreRefusedBeforeAnyConnection) {
    for (const char* bad : {"", "a b", "user@127.0.0.1", "127.0.0.1/x", "127.0.0.1:80/../", "file:///etc/passwd",
                            "127.0.0.1\r\nX: 1", "host.", ".host", "a..b", "-a.example", "a-.example", "host:",
                            "host:123456", "host:8o", "host:1:2", "[::1", "[]", "[::1]x", "[::1]:", "[::g]", ":80",
                            "localhost\n", "127.0.0.1:80\n"})
        EXPECT_FALSE(ksm::IsPlainHost(QString::fromLatin1(bad))) << bad;
    for (const char* good : {"localhost", "127.0.0.1:8080", "www.kestrum.example", "[::1]:21", "a", "a-b.c9:1",
                             "[fe80::1]", "host:65535"})
        EXPECT_TRUE(ksm::IsPlainHost(QString::fromLatin1(good))) << good;
    EXPECT_FALSE(HttpGet(QStringLiteral("user@127.0.0.1"), QStringLiteral("x")).has_value());
}

TEST_F(HttpGetTest, AResponseLargerThanItsLimitIsNotKept) {
    const QByteArray body(64 * 1024, 'x');
    struct Case {
        const char* what;
        QByteArray head;
        qint64 limit;
        bool kept;
    };
    const Case cases[] = {
        {"sent without a length, within the limit", "HTTP/1.0 200 OK\r\n\r\n", 1024 * 1024, true},
        {"sent without a length, past the limit", "HTTP/1.0 200 OK\r\n\r\n", 16 * 1024, false},
        {"announced past the limit", "HTTP/1.0 200 OK\r\nContent-Length: 65536\r\n\r\n", 16 * 1024, false},
    };
    for (const Case& c : cases) {
        TestHttpServer server(c.head + body);
        const QString h = host(server.port());
        const qint64 limit = c.limit;
        const auto got = RunOffThread([h, limit] { return HttpGet(h, QStringLiteral("big.zip"), 20000, limit); });
        EXPECT_EQ(got.has_value(), c.kept) << c.what;
        if (got) {
            EXPECT_EQ(*got, c.head + body) << c.what;
        }
    }
    EXPECT_TRUE(prompts().records().isEmpty());
}

TEST_F(HttpGetTest, TheProductSiteIsReachedOverTlsUnlessTheSettingNamesAnotherScheme) {
    TKsmWebSettings web;
    web.Load();
    EXPECT_EQ(web.WebHost, QStringLiteral("https://www.kestrum.example"));
    WriteRegString(QStringLiteral("Settings"), QStringLiteral("WebHost"), QStringLiteral("http://127.0.0.1:8080"));
    web.Load();
    EXPECT_EQ(web.WebHost, QStringLiteral("http://127.0.0.1:8080"));
}

// A server that trickles its answer holds a request no longer than the
// limits: the low-speed limit ends one that sends a few bytes a second, the
// overall limit one that sends just enough to pass it. The server stops
// itself after 8 seconds, so a request it held that long was never ended.
TEST_F(HttpGetTest, ATricklingServerIsGivenUpAtTheLimits) {
    struct Case {
        const char* what;
        ksm::DownloadLimits limits;
        int intervalMs;
    };
    const Case cases[] = {
        {"5 bytes a second, below the low speed", {60, 100, 1}, 200},
        {"10 bytes a second, above the low speed, past the overall limit", {2, 1, 60}, 100},
    };
    for (const Case& c : cases) {
        ksm::setDownloadLimits(c.limits);
        TrickleServer server(c.intervalMs, 8000);
        ASSERT_NE(server.port(), 0);
        const QString h = host(server.port());
        QElapsedTimer clock;
        clock.start();
        const auto got = RunOffThread([h] { return HttpGet(h, QStringLiteral("db.zip")); });
        EXPECT_FALSE(got.has_value()) << c.what;
        EXPECT_LT(clock.elapsed(), 5000) << c.what;
        EXPECT_EQ(server.connections, 1) << c.what;
    }
    EXPECT_TRUE(prompts().records().isEmpty());
}

// A request its caller cancels ends at once, whatever its limits.
TEST_F(HttpGetTest, ACancelledRequestEndsAtOnce) {
    TrickleServer server(100, 8000);
    const QString h = host(server.port());
    auto cancel = std::make_shared<ksm::TransferCancel>();
    QTimer::singleShot(300, [cancel] { cancel->cancel(); });
    QElapsedTimer clock;
    clock.start();
    const auto got = RunOffThread([h, cancel] { return HttpGet(h, QStringLiteral("db.zip"), 20000, kHttpMaxBytes, cancel.get()); });
    EXPECT_FALSE(got.has_value());
    EXPECT_LT(clock.elapsed(), 1500);
    // Cancelled before it began: nothing is fetched.
    clock.restart();
    EXPECT_FALSE(RunOffThread([h, cancel] { return HttpGet(h, QStringLiteral("db.zip"), 20000, kHttpMaxBytes, cancel.get()); })
                     .has_value());
    EXPECT_LT(clock.elapsed(), 1500);
}

namespace {
bool CurlMapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libcurl.so");
}
} // namespace

// libcurl and its TLS libraries are loaded by the first transfer, not at the
// start: a fresh process (the test run again alone) maps none of them until
// its first request, which loads them and works.
TEST_F(HttpGetTest, TheTransferLibraryIsLoadedByTheFirstRequestNotAtStart) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool atStart = CurlMapped();
            ksm::setOnlineProbe([] { return true; });
            // Nothing listens on port 1: the request fails, after loading the library.
            const bool got = HttpGet(QStringLiteral("127.0.0.1:1"), QStringLiteral("lv.ver"), 2000).has_value();
            std::exit(atStart ? 1 : got ? 2 : CurlMapped() ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

// A host whose name cannot be found ends the request before the transfer
// library is loaded: an offline start's version check costs no TLS library.
TEST_F(HttpGetTest, AHostThatCannotBeFoundEndsTheRequestBeforeTheLibraryIsLoaded) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ksm::setOnlineProbe([] { return true; });
            const bool got =
                HttpGet(QStringLiteral("https://kestrum-no-such-host.invalid"), QStringLiteral("lv.ver"), 2000).has_value();
            std::exit(got ? 1 : CurlMapped() ? 2 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

// A host named by its name is fetched at the addresses looked up for it,
// still named in the request's Host line.
TEST_F(HttpGetTest, AHostNamedByItsNameIsFetchedAtTheAddressesFoundForIt) {
    const QByteArray response = "HTTP/1.0 200 OK\r\n\r\n2.7.0.1\r\n";
    TestHttpServer server(response);
    const QString h = QStringLiteral("localhost:%1").arg(server.port());
    const auto got = RunOffThread([h] { return HttpGet(h, QStringLiteral("lv.ver")); });
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, response);
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_TRUE(server.requests[0].contains("\r\nHost: localhost:" + QByteArray::number(server.port()) + "\r\n"))
        << server.requests[0].constData();
}
