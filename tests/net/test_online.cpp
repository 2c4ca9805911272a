// Whether the computer counts as online, judged from its interfaces as
// getifaddrs lists them (one entry per interface and address).
#include "net/drtUtils_Net.h"

#include <ifaddrs.h>
#include <initializer_list>
#include <net/if.h>
#include <sys/socket.h>
#include <vector>
#include <gtest/gtest.h>

namespace {

struct InterfaceEntry {
    const char* name;
    unsigned flags;
    int family;  // the entry's address; AF_UNSPEC: the entry has none
};

// The entries linked as getifaddrs links them.
bool OnlineWith(std::initializer_list<InterfaceEntry> entries) {
    std::vector<ifaddrs> list(entries.size());
    std::vector<sockaddr_storage> addresses(entries.size());
    size_t i = 0;
    for (const InterfaceEntry& e : entries) {
        ifaddrs& a = list[i];
        a = ifaddrs{};
        a.ifa_name = const_cast<char*>(e.name);
        a.ifa_flags = e.flags;
        addresses[i].ss_family = static_cast<sa_family_t>(e.family);
        a.ifa_addr = e.family == AF_UNSPEC ? nullptr : reinterpret_cast<sockaddr*>(&addresses[i]);
        a.ifa_next = i + 1 < list.size() ? &list[i + 1] : nullptr;
        ++i;
    }
    return ksm::AnyInterfaceOnline(list.empty() ? nullptr : list.data());
}

constexpr unsigned kUp = IFF_UP;
constexpr unsigned kRunning = IFF_UP | IFF_RUNNING;
constexpr unsigned kLoopback = IFF_UP | IFF_RUNNING | IFF_LOOPBACK;

} // namespace

TEST(OnlineTest, OnlineOnlyWithAnInterfaceBesidesLoopbackThatIsUpRunningAndAddressed) {
    EXPECT_FALSE(OnlineWith({}));
    EXPECT_FALSE(OnlineWith({{"lo", kLoopback, AF_PACKET}, {"lo", kLoopback, AF_INET}, {"lo", kLoopback, AF_INET6}}));
    EXPECT_TRUE(OnlineWith({{"lo", kLoopback, AF_INET}, {"eth0", kRunning, AF_PACKET}, {"eth0", kRunning, AF_INET}}));
    EXPECT_TRUE(OnlineWith({{"eth0", kRunning, AF_INET6}}));
    // Up without a carrier, or down, with its address still set.
    EXPECT_FALSE(OnlineWith({{"eth0", kUp, AF_INET}, {"eth0", kUp, AF_INET6}}));
    EXPECT_FALSE(OnlineWith({{"eth0", 0, AF_INET}}));
    // Up and running, but no internet address: a link-layer entry, or none.
    EXPECT_FALSE(OnlineWith({{"eth0", kRunning, AF_PACKET}, {"wlan0", kRunning, AF_UNSPEC}}));
    // One good interface among others is enough, wherever it stands.
    EXPECT_TRUE(OnlineWith({{"lo", kLoopback, AF_INET}, {"eth0", 0, AF_INET}, {"docker0", kUp, AF_INET},
                            {"wlan0", kRunning, AF_PACKET}, {"wlan0", kRunning, AF_INET}}));
}
