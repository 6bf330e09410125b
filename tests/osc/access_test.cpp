// Who may drive the desk: this computer always; other computers only when allowed, from
// the user's list or the machine's own subnets.
#include <gtest/gtest.h>

#include <string>

#include "app/oscaccess.h"

namespace {

uint32_t Ip(int a, int b, int c, int d)
{
    return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(b) << 16 | static_cast<uint32_t>(c) << 8 |
           static_cast<uint32_t>(d);
}

}  // namespace

TEST(OscAccess, AnAllowListIsReadWholeOrNotAtAll)
{
    struct Case {
        const char* text;
        int count;  // entries read; 0 when refused
        uint32_t first, firstMask;
    } const cases[] = {
        {"192.168.1.20", 1, Ip(192, 168, 1, 20), 0xFFFFFFFF},
        {"192.168.1.77/24", 1, Ip(192, 168, 1, 0), 0xFFFFFF00},
        {" 10.0.0.0/8, 192.168.2.3;172.16.0.1\t", 3, Ip(10, 0, 0, 0), 0xFF000000},
        {"0.0.0.0/0", 1, 0, 0},
        {"", 0, 0, 0},
        {" , ;", 0, 0, 0},
        {"192.168.1", 0, 0, 0},
        {"192.168.1.256", 0, 0, 0},
        {"192.168.1.1/33", 0, 0, 0},
        {"192.168.1.1/", 0, 0, 0},
        {"192.168.01.0001", 0, 0, 0},
        {"host.local", 0, 0, 0},
        {"10.0.0.1, nonsense", 0, 0, 0},
        {"-1.0.0.0", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        OscAccess access = {};
        access.count = 7;  // unchanged by a refused list
        bool read = ReadOscAllowList(c.text, &access);
        EXPECT_EQ(read, c.count > 0);
        EXPECT_EQ(access.count, c.count > 0 ? c.count : 7);
        if (read) {
            EXPECT_EQ(access.subnets[0].network, c.first);
            EXPECT_EQ(access.subnets[0].mask, c.firstMask);
        }
    }

    std::string many;
    for (int i = 0; i <= MostOscSubnets; ++i) many += "10.0.0." + std::to_string(i) + " ";
    OscAccess access = {};
    EXPECT_FALSE(ReadOscAllowList(many.c_str(), &access)) << "more entries than the list holds";
}

TEST(OscAccess, OtherComputersOnlyWhenAllowedAndListed)
{
    OscAccess local = {};
    ASSERT_TRUE(ReadOscAllowList("192.168.1.0/24, 10.1.2.3", &local));
    OscAccess network = local;
    network.network = true;
    struct Case {
        uint32_t sender;
        bool loopbackOnly, allowed;
    } const cases[] = {
        {Ip(127, 0, 0, 1), true, true},
        {Ip(127, 5, 6, 7), true, true},
        {Ip(192, 168, 1, 99), false, true},
        {Ip(192, 168, 2, 99), false, false},
        {Ip(10, 1, 2, 3), false, true},
        {Ip(10, 1, 2, 4), false, false},
        {0, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OscSenderAllowed(local, c.sender), c.loopbackOnly) << std::hex << c.sender;
        EXPECT_EQ(OscSenderAllowed(network, c.sender), c.allowed) << std::hex << c.sender;
    }

    // The machine's own subnets: never the loopback, and every one lets its own address in.
    OscAccess own = {};
    own.network = true;
    AddLocalSubnets(&own);
    for (int i = 0; i < own.count; ++i) {
        EXPECT_NE(own.subnets[i].network >> 24, 127u);
        EXPECT_TRUE(OscSenderAllowed(own, own.subnets[i].network | 1));
    }
}
