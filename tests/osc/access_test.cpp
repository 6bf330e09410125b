// Who may drive the desk: this computer always; other computers only when allowed, from
// the user's list or the machine's own subnets, of either family.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "app/oscaccess.h"
#include "remote/oscsession.h"

namespace {

struct Address {
    uint8_t bytes[16];
};

Address Ip4(int a, int b, int c, int d)
{
    // Packs the four parts into one host-order value with a in the top byte, so Ip4(192, 168, 1,
    // 20) passes 0xC0A80114. The port is 0 because only the address bytes are kept.
    OscEndpoint e = OscIpv4Endpoint(static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(b) << 16 |
                                        static_cast<uint32_t>(c) << 8 | static_cast<uint32_t>(d),
                                    0);
    Address out;
    memcpy(out.bytes, e.address, 16);
    return out;
}

// Eight groups of an IPv6 address.
Address Ip6(uint16_t g0, uint16_t g1, uint16_t g2, uint16_t g3, uint16_t g4, uint16_t g5, uint16_t g6, uint16_t g7)
{
    const uint16_t g[8] = {g0, g1, g2, g3, g4, g5, g6, g7};
    Address out;
    // Each group is stored high byte first, so 0xfd00 becomes fd and then 00, in network order.
    for (int i = 0; i < 8; ++i) {
        out.bytes[2 * i] = static_cast<uint8_t>(g[i] >> 8);
        out.bytes[2 * i + 1] = static_cast<uint8_t>(g[i]);
    }
    return out;
}

// Spells the sixteen bytes as 32 lowercase hex digits, so a failing comparison shows which bytes
// differ. byte holds two digits and the terminator.
std::string Hex(const uint8_t (&a)[16])
{
    std::string text;
    char byte[3];
    for (uint8_t b : a) {
        snprintf(byte, sizeof(byte), "%02x", b);
        text += byte;
    }
    return text;
}

}  // namespace

TEST(OscAccess, AnAllowListIsReadWholeOrNotAtAll)
{
    struct Case {
        const char* text;
        int count;  // entries read; 0 when refused
        Address first;
        int firstPrefix;
    } const cases[] = {
        {"192.168.1.20", 1, Ip4(192, 168, 1, 20), 128},
        {"192.168.1.77/24", 1, Ip4(192, 168, 1, 0), 120},
        {" 10.0.0.0/8, 192.168.2.3;172.16.0.1\t", 3, Ip4(10, 0, 0, 0), 104},
        {"0.0.0.0/0", 1, Ip4(0, 0, 0, 0), 96},
        {"fd00::20", 1, Ip6(0xfd00, 0, 0, 0, 0, 0, 0, 0x20), 128},
        {"FD00:0:0:0:1:2:3:4/64", 1, Ip6(0xfd00, 0, 0, 0, 0, 0, 0, 0), 64},
        {"2001:db8::/32, 10.1.2.3", 2, Ip6(0x2001, 0xdb8, 0, 0, 0, 0, 0, 0), 32},
        {"::1", 1, Ip6(0, 0, 0, 0, 0, 0, 0, 1), 128},
        {"::", 1, Ip6(0, 0, 0, 0, 0, 0, 0, 0), 128},
        {"fe80::/10", 1, Ip6(0xfe80, 0, 0, 0, 0, 0, 0, 0), 10},
        {"::ffff:192.168.1.5", 1, Ip4(192, 168, 1, 5), 128},
        {"1:2:3:4:5:6:7::", 1, Ip6(1, 2, 3, 4, 5, 6, 7, 0), 128},
        {"", 0, {}, 0},
        {" , ;", 0, {}, 0},
        {"192.168.1", 0, {}, 0},
        {"192.168.1.256", 0, {}, 0},
        {"192.168.1.1/33", 0, {}, 0},
        {"192.168.1.1/", 0, {}, 0},
        {"192.168.01.0001", 0, {}, 0},
        {"host.local", 0, {}, 0},
        {"10.0.0.1, nonsense", 0, {}, 0},
        {"-1.0.0.0", 0, {}, 0},
        {"fd00::1::2", 0, {}, 0},
        {"fd00:::1", 0, {}, 0},
        {"fd00:12345::1", 0, {}, 0},
        {"1:2:3:4:5:6:7:8:9", 0, {}, 0},
        {"1:2:3:4:5:6:7", 0, {}, 0},
        {"fd00::/129", 0, {}, 0},
        {"fd00::g", 0, {}, 0},
        {"fe80::1%eth0", 0, {}, 0},
        {":1::", 0, {}, 0},
        {"1::2:", 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        OscAccess access = {};
        // A refused list must leave the record as it was. A start of 7 tells that apart from a
        // list that was cleared to zero.
        access.count = 7;  // unchanged by a refused list
        bool read = ReadOscAllowList(c.text, &access);
        EXPECT_EQ(read, c.count > 0);
        EXPECT_EQ(access.count, c.count > 0 ? c.count : 7);
        if (read) {
            EXPECT_EQ(Hex(access.subnets[0].network), Hex(c.first.bytes));
            EXPECT_EQ(access.subnets[0].prefix, c.firstPrefix);
        }
    }

    std::string many;
    // i runs from 0 through MostOscSubnets, which is one entry more than the list holds; a space
    // separates the entries.
    for (int i = 0; i <= MostOscSubnets; ++i) many += "10.0.0." + std::to_string(i) + " ";
    OscAccess access = {};
    EXPECT_FALSE(ReadOscAllowList(many.c_str(), &access)) << "more entries than the list holds";
}

TEST(OscAccess, OtherComputersOnlyWhenAllowedAndListed)
{
    // network stays false here, so local admits loopback senders alone whatever its list says; the
    // copy named network is the same list with other computers allowed.
    OscAccess local = {};
    ASSERT_TRUE(ReadOscAllowList("192.168.1.0/24, 10.1.2.3, fd00:1::/64", &local));
    OscAccess network = local;
    network.network = true;
    struct Case {
        Address sender;
        bool loopbackOnly, allowed;
    } const cases[] = {
        {Ip4(127, 0, 0, 1), true, true},
        {Ip4(127, 5, 6, 7), true, true},
        {Ip6(0, 0, 0, 0, 0, 0, 0, 1), true, true},
        {Ip4(192, 168, 1, 99), false, true},
        {Ip4(192, 168, 2, 99), false, false},
        {Ip4(10, 1, 2, 3), false, true},
        {Ip4(10, 1, 2, 4), false, false},
        {Ip4(0, 0, 0, 0), false, false},
        {Ip6(0xfd00, 1, 0, 0, 0xa, 0xb, 0xc, 0xd), false, true},
        {Ip6(0xfd00, 2, 0, 0, 0, 0, 0, 1), false, false},
        // An IPv6 sender is not an IPv4 one of the same bits.
        {Ip6(0, 0, 0, 0, 0, 0, 0xc0a8, 0x0163), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OscSenderAllowed(local, c.sender.bytes), c.loopbackOnly) << Hex(c.sender.bytes);
        EXPECT_EQ(OscSenderAllowed(network, c.sender.bytes), c.allowed) << Hex(c.sender.bytes);
    }

    // The machine's own subnets, of both families: never the loopback, and every one lets in
    // the machine's own addresses in it.
    OscAccess own = {};
    own.network = true;
    AddLocalSubnets(&own);
    // No subnet that AddLocalSubnets adds may have a loopback address as its network.
    for (int i = 0; i < own.count; ++i) EXPECT_FALSE(OscLoopback(own.subnets[i].network)) << Hex(own.subnets[i].network);
    uint8_t addresses[16][16];
    int count = LocalAddresses(addresses, 16);
    for (int i = 0; i < count; ++i) {
        // fe in the first byte and 10 in the top two bits of the second byte match fe80::/10, the
        // IPv6 link-local range; these addresses are not required to be let in.
        bool linkLocal = addresses[i][0] == 0xfe && (addresses[i][1] & 0xc0) == 0x80;
        if (!linkLocal) {
            EXPECT_TRUE(OscSenderAllowed(own, addresses[i])) << Hex(addresses[i]);
        }
    }
}
