// OSC packets as the remote control reads them: messages and bundles in order, what older and
// newer senders send (no type tags, arrays, 64-bit numbers), and every kind of bad packet
// refused whole, without a byte read beyond its end.
// Winsock 2 before GoogleTest, which brings in the system's headers.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <windows.h>
#include <string.h>

#include <string>
#include <vector>

#include "remote/osc.h"
#include "tests/support/oscpackets.h"

using testosc::Bundle;
using testosc::Message;

namespace {

// A packet placed so that it ends where a page that may not be read begins: a read past
// its end faults and fails the test.
class Guarded {
public:
    // Commits two blocks of Page bytes as read-write, then makes the second block no-access, so
    // the first block's last byte is the final byte that can be read.
    Guarded()
    {
        memory_ = static_cast<char*>(VirtualAlloc(nullptr, 2 * Page, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        DWORD old = 0;
        VirtualProtect(memory_ + Page, Page, PAGE_NOACCESS, &old);
    }
    ~Guarded() { VirtualFree(memory_, 0, MEM_RELEASE); }
    const char* Place(const std::string& bytes)
    {
        // The packet is copied so that it ends exactly at the no-access block. For example, a
        // 24-byte packet starts at memory_ + 8168. The size is clamped to Page so the copy never
        // reaches the protected block.
        size_t size = bytes.size() < Page ? bytes.size() : Page;
        char* at = memory_ + Page - size;
        memcpy(at, bytes.data(), size);
        return at;
    }

private:
    static const size_t Page = 8192;
    char* memory_;
};

struct Read {
    std::vector<std::string> messages;  // as Describe shows them
};

// Turns each delivered message back into bytes with WriteOscMessage and describes them, so tests
// compare readable text. When writing fails and returns 0, as it does for a blob type, only the
// address and " (unwritable)" are recorded.
void Note(const OscMessage& m, void* context)
{
    char bytes[OscLargestPacket];
    size_t size = WriteOscMessage(bytes, sizeof(bytes), m.address, m.arguments, m.count);
    std::string shown = size ? testosc::Describe(std::string(bytes, size)) : std::string(m.address) + " (unwritable)";
    static_cast<Read*>(context)->messages.push_back(shown);
}

// One static Guarded is shared by every call, and each Place overwrites the tail of the same
// block. The full packet.size() is passed to the reader, so any read past the last byte touches
// the no-access block.
OscFault ReadGuarded(const std::string& packet, Read* read, int* count = nullptr)
{
    static Guarded guard;
    const char* at = guard.Place(packet);
    return ReadOscPacket(at, packet.size(), Note, read, count);
}

// Builds a big-endian 32-bit word, for example Word(1) gives the bytes 00 00 00 01.
std::string Word(uint32_t w)
{
    char b[4] = {static_cast<char>(w >> 24), static_cast<char>(w >> 16), static_cast<char>(w >> 8),
                 static_cast<char>(w)};
    return std::string(b, 4);
}

// Gives n zero bytes, used below for padding and for argument data that is all zero.
std::string Z(size_t n) { return std::string(n, '\0'); }

}  // namespace

TEST(OscPackets, MessagesAndBundlesAreReadInTheirOrder)
{
    std::string boost = Message("/ostra/boost", {OscInt(1)});
    std::string master = Message("/ostra/master/left/fader", {OscFloat(0.75f)});
    std::string source = Message("/ostra/source", {OscString("mic")});
    std::string deep = Bundle({Bundle({Bundle({source})})});  // in a fourth bundle: the deepest taken
    struct Case {
        const char* what;
        std::string packet;
        std::vector<std::string> messages;
    } const cases[] = {
        {"a message", boost, {"/ostra/boost i 1"}},
        {"no arguments", Message("/ostra/default"), {"/ostra/default"}},
        {"a bundle", Bundle({boost, master, source}),
         {"/ostra/boost i 1", "/ostra/master/left/fader f 0.750000", "/ostra/source s \"mic\""}},
        {"bundles in bundles", Bundle({master, Bundle({source, boost}), deep}),
         {"/ostra/master/left/fader f 0.750000", "/ostra/source s \"mic\"", "/ostra/boost i 1",
          "/ostra/source s \"mic\""}},
        {"an empty bundle", Bundle({}), {}},
        // An older sender's message without a type tag string has no arguments to read.
        {"no type tags", std::string("/ostra/default\0\0", 16), {"/ostra/default"}},
        {"untyped arguments after the address", std::string("/a\0\0i\0\0\0", 8) + Word(1), {"/a"}},
        // An array's elements are arguments in their place.
        {"an array", std::string("/a\0\0,[i]", 8) + Z(4) + Word(1), {"/a i 1"}},
        {"arrays in arrays", std::string("/a\0\0,i[[f]s]\0\0\0", 16) + Word(2) + Word(0x3FC00000) + std::string("x\0\0\0", 4),
         {"/a ifs 2 1.500000 \"x\""}},
        {"64-bit numbers", Message("/a", {OscInt64(-5000000000LL), OscDouble(0.25)}), {"/a hd -5000000000 0.250000"}},
    };
    // count starts at -1, so a reader that never sets it fails the count check even for "an empty
    // bundle", where the expected count is 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Read read;
        int count = -1;
        EXPECT_EQ(ReadGuarded(c.packet, &read, &count), OscFault::None);
        EXPECT_EQ(read.messages, c.messages);
        EXPECT_EQ(count, static_cast<int>(c.messages.size()));
    }
}

TEST(OscPackets, EveryStandardTypeIsReadAndItsValuesKept)
{
    std::string address("/all\0\0\0\0", 8);
    // The type tags ",ifsbhtdS" take 9 bytes plus 3 zeros, making 12. Each argument follows in tag
    // order: a word for i and f, "abc" in one word, a blob of length 5 padded to 8, and 8 zero
    // bytes each for h, t and d.
    std::string first = address + ",ifsbhtdS" + Z(3) + Word(7) + Word(0x3FC00000) + std::string("abc\0", 4) +
                        Word(5) + "bytes" + Z(3) + Z(8) + Z(8) + Z(8) + std::string("sym\0", 4);
    std::string second = address + ",crmTFNI" + Z(4) + Word('x') + Word(0x01020304) + Word(0x90417F00);
    std::vector<OscMessage> messages;
    static Guarded guard;
    // Keeps whole OscMessage values rather than text, so the test can check each argument's type
    // and value directly.
    auto keep = [](const OscMessage& m, void* c) { static_cast<std::vector<OscMessage>*>(c)->push_back(m); };
    std::string both = Bundle({first, second});
    const char* at = guard.Place(both);
    ASSERT_EQ(ReadOscPacket(at, both.size(), keep, &messages), OscFault::None);
    ASSERT_EQ(messages.size(), 2u);
    const OscMessage& m = messages[0];
    ASSERT_EQ(m.count, 8);
    EXPECT_STREQ(m.address, "/all");
    EXPECT_EQ(m.arguments[0].i, 7);
    EXPECT_EQ(m.arguments[1].f, 1.5f);
    EXPECT_STREQ(m.arguments[2].s, "abc");
    EXPECT_EQ(m.arguments[3].type, 'b');
    EXPECT_STREQ(m.arguments[7].s, "sym");
    const OscMessage& n = messages[1];
    ASSERT_EQ(n.count, 7);
    EXPECT_EQ(n.arguments[0].i, 'x');
    EXPECT_EQ(n.arguments[1].i, 0x01020304);
    EXPECT_EQ(static_cast<uint32_t>(n.arguments[2].i), 0x90417F00u);
    EXPECT_EQ(std::string() + n.arguments[3].type + n.arguments[4].type + n.arguments[5].type + n.arguments[6].type,
              "TFNI");
}

TEST(OscPackets, BadPacketsAreRefusedWholeWithTheirFault)
{
    std::string good = Message("/ostra/phantom", {OscInt(1)});
    // Nine int tags with all 36 bytes of their data present, so only the number of arguments can
    // make this packet bad.
    std::string nine = std::string("/n\0\0", 4) + ",iiiiiiiii" + Z(2) + Z(36);
    struct Case {
        const char* what;
        std::string packet;
        OscFault fault;
    } const cases[] = {
        {"empty", "", OscFault::Malformed},
        {"not whole words", good + "x", OscFault::Malformed},
        {"no slash", std::string("ostra\0\0\0,\0\0\0", 12), OscFault::Malformed},
        {"an address without its zero", "/abc", OscFault::Malformed},
        {"padding that is not zero", std::string("/a\0X,\0\0\0", 8), OscFault::Malformed},
        {"an unknown type", std::string("/a\0\0,x\0\0", 8) + Word(1), OscFault::Malformed},
        {"an unknown type in an array", std::string("/a\0\0,[x]", 8) + Z(4) + Word(1), OscFault::Malformed},
        {"an array never closed", std::string("/a\0\0,[i\0", 8) + Word(1), OscFault::Malformed},
        {"an array closed before it opens", std::string("/a\0\0,]i[", 8) + Z(4) + Word(1), OscFault::Malformed},
        {"type tags without their zero", std::string("/a\0\0,iii", 8), OscFault::Malformed},
        {"an integer cut short", std::string("/a\0\0,i\0\0", 8), OscFault::Malformed},
        {"a double cut short", std::string("/a\0\0,d\0\0", 8) + Word(1), OscFault::Malformed},
        {"a string without its zero", std::string("/a\0\0,s\0\0abcd", 12), OscFault::Malformed},
        {"bytes after the arguments", good + Word(0), OscFault::Malformed},
        {"a blob longer than the packet", std::string("/a\0\0,b\0\0", 8) + Word(9) + "abcd", OscFault::Malformed},
        {"a blob longer than anything", std::string("/a\0\0,b\0\0", 8) + Word(0xFFFFFFFF) + "abcd",
         OscFault::Malformed},
        {"a blob's padding not zero", std::string("/a\0\0,b\0\0", 8) + Word(1) + "abcd", OscFault::Malformed},
        {"nine arguments", nine, OscFault::Malformed},
        {"a bundle without its time", std::string("#bundle\0", 8), OscFault::Malformed},
        {"an element size of no whole words", Bundle({good}).substr(0, 16) + Word(5) + good, OscFault::Malformed},
        {"an element beyond the packet", Bundle({good}).substr(0, 16) + Word(64) + good, OscFault::Malformed},
        {"an empty element", Bundle({good}).substr(0, 16) + Word(0) + good, OscFault::Malformed},
        {"an element that is no message", Bundle({"abcd"}), OscFault::Malformed},
        {"a bad message after a good one", Bundle({good, std::string("/a\0\0,x\0\0", 8) + Word(1)}),
         OscFault::Malformed},
        {"five bundles deep", Bundle({Bundle({Bundle({Bundle({Bundle({good})})})})}), OscFault::TooDeep},
        {"more than 4 KiB", good + Z(OscLargestPacket), OscFault::TooLarge},
    };
    // The empty-messages check shows that a packet is checked whole before any message is
    // delivered. This matters most for "a bad message after a good one", whose first message is
    // valid on its own.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Read read;
        EXPECT_EQ(ReadGuarded(c.packet, &read), c.fault);
        EXPECT_TRUE(read.messages.empty()) << "no message of a bad packet is taken";
    }
    // The unchanged good message must still be read, so each fault above comes from the damage and
    // not from good itself.
    Read read;
    EXPECT_EQ(ReadGuarded(good, &read), OscFault::None) << "the good message itself";
    EXPECT_EQ(read.messages, std::vector<std::string>{"/ostra/phantom i 1"});
}

TEST(OscPackets, RandomBytesAndDamagedMessagesAreReadSafely)
{
    // The same bytes in every run: a fixed seed.
    uint32_t seed = 20261216;
    // A linear congruential step. The low 8 bits are dropped because they repeat with short
    // periods.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    const std::string models[] = {
        Message("/ostra/master/left/fader", {OscFloat(0.5f)}),
        Bundle({Message("/ostra/source", {OscString("line")}), Bundle({Message("/ostra/boost", {OscBool(true)})})}),
        Message("/ostra/subscribe/meters", {OscInt(9000), OscFloat(10.0f)}),
    };
    int taken = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string packet;
        // Even rounds use up to 63 random bytes. Odd rounds change one to three bytes of a valid
        // model, and a quarter of them are also cut to a random shorter length, possibly empty.
        if (round % 2 == 0) {
            packet.resize(next() % 64);
            for (char& c : packet) c = static_cast<char>(next());
        } else {
            packet = models[next() % 3];
            for (int flips = 1 + next() % 3; flips > 0; --flips) packet[next() % packet.size()] = static_cast<char>(next());
            if (next() % 4 == 0) packet.resize(next() % packet.size());
        }
        Read read;
        int count = 0;
        // A damaged packet may still be valid. Accepted ones must report a count equal to the
        // messages delivered, and each message must start with '/'.
        if (ReadGuarded(packet, &read, &count) == OscFault::None) {
            ++taken;
            EXPECT_EQ(static_cast<int>(read.messages.size()), count);
            for (const std::string& m : read.messages) EXPECT_EQ(m[0], '/') << m;
        }
    }
    // At least one of the 20000 packets must be refused, so a reader that accepts everything
    // cannot pass.
    EXPECT_LT(taken, 20000);
}

TEST(OscPackets, MessagesAreWrittenAsTheyAreRead)
{
    OscArgument all[] = {OscInt(-7), OscFloat(-1.5f), OscString("auto"), OscBool(true), OscBool(false)};
    char bytes[64];
    size_t size = WriteOscMessage(bytes, sizeof(bytes), "/ostra/x", all, 5);
    // The address "/ostra/x" plus its zero pads to 12 bytes, and ",ifsTF" plus its zero pads to 8.
    // The int and the float take 4 bytes each, "auto" plus its zero pads to 8, and T and F add
    // nothing, for 36 bytes in all.
    ASSERT_EQ(size, 12u + 8u + 4u + 4u + 8u);
    EXPECT_EQ(testosc::Describe(std::string(bytes, size)), "/ostra/x ifsTF -7 -1.500000 \"auto\" #T #F");

    // A buffer one byte short gives 0, not a cut-off message.
    EXPECT_EQ(WriteOscMessage(bytes, size - 1, "/ostra/x", all, 5), 0u) << "one byte short";
    OscArgument blob = {};
    blob.type = 'b';
    EXPECT_EQ(WriteOscMessage(bytes, sizeof(bytes), "/ostra/x", &blob, 1), 0u) << "a type it does not write";
    // One argument more than OscMostArguments is refused before anything is written.
    EXPECT_EQ(WriteOscMessage(bytes, sizeof(bytes), "/ostra/x", all, OscMostArguments + 1), 0u);
}
