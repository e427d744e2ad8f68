// What the kernel and the resolver say of this machine's own addresses: loopback addresses are
// reached directly, "localhost" resolves to 127.0.0.1 on a worker, and names that cannot be host
// names are refused before any lookup.
#include "platform/net/HostNameLookup.h"
#include "platform/net/HostReachabilityTarget.h"
#include "platform/net/RouteLookup.h"

#include <QTest>
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <algorithm>

namespace {

using namespace NetworkReachabilityFlag;

constexpr int deadlineMilliseconds = 20000;

// Gives the IPv4 address in network byte order, the form s_addr holds, so it compares directly
// with the lookup's results.
std::uint32_t addressOf(const char* dotted)
{
    in_addr address{};
    inet_pton(AF_INET, dotted, &address);
    return address.s_addr;
}

TEST(ReachabilityLookupTest, LoopbackAddressesAreReachedDirectly)
{
    for (const char* address : {"127.0.0.1", "127.1.2.3"}) {
        SCOPED_TRACE(address);
        EXPECT_EQ(RouteLookup::flagsForAddress(addressOf(address)), Reachable | IsDirect);
    }
}

TEST(ReachabilityLookupTest, LocalhostResolvesOnAWorkerAndIsReachable)
{
    auto lookup = HostNameLookup::create("localhost");
    ASSERT_TRUE(lookup);
    // Before lookUp there is no answer at all, which is an empty optional rather than an empty
    // list.
    EXPECT_FALSE(lookup->addresses().has_value());
    std::atomic<bool> answered = false;
    // answered is atomic because the handler may run on the worker that performs the lookup.
    lookup->setAnswerHandler([&] { answered = true; });
    lookup->lookUp();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered.load(); }, deadlineMilliseconds));
    // The handler is cleared so that no later call can reach the local flag once the test returns.
    lookup->setAnswerHandler(nullptr);
    const auto addresses = lookup->addresses().value_or(HostNameLookup::Addresses{});
    EXPECT_NE(std::find(addresses.begin(), addresses.end(), addressOf("127.0.0.1")),
              addresses.end());

    const auto target = HostReachabilityTarget::create("localhost");
    ASSERT_TRUE(target);
    // The target resolves in its own time, so its flags are polled until they read Reachable |
    // IsDirect.
    EXPECT_TRUE(QTest::qWaitFor([&] { return target->flags() == (Reachable | IsDirect); },
                                deadlineMilliseconds));
}

TEST(ReachabilityLookupTest, NamesThatCannotBeHostNamesAreRefused)
{
    for (const char* name : {"", "two words", "a..b", "-leading-dash", "a/b"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(HostNameLookup::create(name));
        EXPECT_FALSE(HostReachabilityTarget::create(name));
    }
    // A name with non-ASCII letters is accepted, so the refusals above are not just ASCII-only
    // checks.
    EXPECT_TRUE(HostNameLookup::create(QString::fromUtf8("bücher.example")));
}

} // namespace
