// The lookup of a web host ahead of a request.
#include "net/KsmHostLookup.h"
#include "net/KsmTransfers.h"

#include <QElapsedTimer>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>
#include <gtest/gtest.h>

namespace {
// The proxy variables of the environment, cleared for a case and put back.
class ProxyFreeEnvironment {
public:
    ProxyFreeEnvironment() {
        for (const char* n : kNames) {
            const char* v = std::getenv(n);
            m_saved.push_back(v ? std::optional<std::string>(v) : std::nullopt);
            unsetenv(n);
        }
    }
    ~ProxyFreeEnvironment() {
        for (size_t i = 0; i < m_saved.size(); ++i)
            m_saved[i] ? setenv(kNames[i], m_saved[i]->c_str(), 1) : unsetenv(kNames[i]);
    }

private:
    static constexpr const char* kNames[] = {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"};
    std::vector<std::optional<std::string>> m_saved;
};
} // namespace

TEST(HostLookupTest, AnAddressNeedsNoLookupAndANameIsGivenItsAddresses) {
    ProxyFreeEnvironment clean;
    const struct {
        const char* host;
        int defaultPort;
        const char* entryStart;  // nullptr: nothing to look up (an empty entry)
    } cases[] = {
        {"127.0.0.1", 80, nullptr},
        {"127.0.0.1:8080", 80, nullptr},
        {"[::1]:443", 443, nullptr},
        {"localhost", 443, "localhost:443:"},
        {"localhost:8080", 80, "localhost:8080:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        const std::optional<QByteArray> entry = ksm::LookUpHost(QString::fromLatin1(c.host), c.defaultPort, 3000);
        ASSERT_TRUE(entry.has_value());
        if (!c.entryStart) {
            EXPECT_TRUE(entry->isEmpty()) << entry->constData();
            continue;
        }
        EXPECT_TRUE(entry->startsWith(c.entryStart)) << entry->constData();
        EXPECT_TRUE(entry->contains("127.0.0.1") || entry->contains("[::1]")) << entry->constData();
    }
}

TEST(HostLookupTest, ANameThatCannotBeFoundOrACancelledRequestGivesNothing) {
    ProxyFreeEnvironment clean;
    EXPECT_FALSE(ksm::LookUpHost(QStringLiteral("kestrum-no-such-host.invalid"), 443, 3000).has_value());
    ksm::TransferCancel cancel;
    cancel.cancel();
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(ksm::LookUpHost(QStringLiteral("localhost"), 80, 3000, &cancel).has_value());
    EXPECT_LT(clock.elapsed(), 1000);
}

// Through a proxy of the environment the proxy finds the host: the name
// is not looked up here, and a name only the proxy knows still works.
TEST(HostLookupTest, AProxyInTheEnvironmentFindsTheHostItself) {
    ProxyFreeEnvironment clean;
    setenv("https_proxy", "http://127.0.0.1:3128", 1);
    const std::optional<QByteArray> entry = ksm::LookUpHost(QStringLiteral("kestrum-no-such-host.invalid"), 443, 3000);
    unsetenv("https_proxy");
    ASSERT_TRUE(entry.has_value());
    EXPECT_TRUE(entry->isEmpty());
}
