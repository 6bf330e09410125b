// The ten requests on an identified device, against a scripted driver: the buffer each
// sends, what each reads back, and that nothing is sent without a device.
#include <gtest/gtest.h>

#include <functional>

#include "device/device.h"
#include "record/settings_record.h"
#include "tests/device/scripted_driver.h"

namespace {

// Keeps the low 32 bits of an address, the form a request word can hold; tests compare the link's
// words against it.
uint32_t AddressWord(const void* address) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address)); }

class Requests : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One default member, which answers Identify, so OpenDevice succeeds.
        driver.interfaces.resize(1);
        BindScriptedDriver(&driver);
        ASSERT_EQ(1, OpenDevice());
        // Drops the Identify call, so each test sees only its own requests.
        driver.io.clear();
    }
    void TearDown() override
    {
        CloseDevice();
        BindScriptedDriver(nullptr);
        // MapStatus tests write these globals; resetting them keeps one test's block from reaching
        // the next.
        MappedStatus = nullptr;
        MappingToken = 0;
    }

    ScriptedDriver driver;
};

// One request's expected call; words[0] is word 2, words[5] is word 7.
struct Expected {
    const char* name;
    std::function<BOOL()> send;
    uint32_t group, command;
    uint32_t words[6];  // words 2..7
};

TEST_F(Requests, EachSendsItsGroupCommandAndWordsIn84BytesOnTheDevice)
{
    // Static, so the capture-free lambdas in the table can reach them; the record's address is the
    // one expected in word 2.
    static MixerSettings record;
    static uint32_t token = 0;
    static StatusBlock* block = nullptr;
    uint32_t at = AddressWord(&record);
    // With the default echo reply, GetLatency gets back the 0 it sent in word 6, which is why its
    // row tests for 0; SetLatency(256, 1) puts 256 in word 6 and 1 in word 7.
    const Expected table[] = {
        {"Attach", [] { return Attach(); }, 1, 2, {0, 0, 0, 0, 0, 0}},
        {"Detach", [] { return Detach(); }, 1, 3, {0, 0, 0, 0, 0, 0}},
        {"GetSettings", [] { return GetSettings(&record); }, 3, 1, {at, 0, 0, 0, 0, 0}},
        {"SetSettings", [] { return SetSettings(&record); }, 3, 2, {at, 0, 0, 0, 0, 0}},
        {"MapStatus", [] { return MapStatus(1, &token, &block); }, 3, 3, {0, 0, 1, 0, 0, 0}},
        {"SetLatency", [] { return SetLatency(256, 1); }, 3, 4, {0, 0, 0, 0, 256, 1}},
        {"SetLatency flag 0", [] { return SetLatency(1024, 0); }, 3, 4, {0, 0, 0, 0, 1024, 0}},
        {"GetLatency", [] { return BOOL(GetLatency() == 0); }, 3, 5, {0, 0, 0, 0, 0, 0}},
        {"RefreshStatus", [] { return RefreshStatus(); }, 3, 6, {0, 0, 0, 0, 0, 0}},
        {"StoreSettings", [] { return StoreSettings(&record); }, 3, 10, {at, 0, 0, 0, 0, 0}},
    };
    for (const Expected& row : table) {
        SCOPED_TRACE(row.name);
        driver.io.clear();
        EXPECT_TRUE(row.send());
        ASSERT_EQ(1u, driver.io.size());
        const ScriptedIo& io = driver.io[0];
        EXPECT_EQ(DeviceHandle, io.device);
        // All ten requests share this one control code.
        EXPECT_EQ(0x002A3BB8u, io.code);
        EXPECT_EQ(84u, io.inSize);
        EXPECT_EQ(84u, io.outSize);
        // The same buffer is passed as input and output.
        EXPECT_EQ(io.in, io.out) << "one buffer in and out";
        // A returned-bytes pointer is given and no OVERLAPPED is passed, so each call completes
        // before it returns.
        EXPECT_TRUE(io.returnedGiven);
        EXPECT_FALSE(io.overlapped);
        EXPECT_EQ(row.group, io.sent.group);
        EXPECT_EQ(row.command, io.sent.command);
        const uint32_t sent[6] = {io.sent.word2, io.sent.word3, io.sent.word4,
                                  io.sent.word5, io.sent.word6, io.sent.word7};
        for (int w = 0; w < 6; ++w) EXPECT_EQ(row.words[w], sent[w]) << "word " << w + 2;
        // The words past word 7 must be sent as zeros.
        for (uint32_t unused : io.sent.unused) EXPECT_EQ(0u, unused);
    }
}

// Each result is the driver's return value, whatever the reply holds.
TEST_F(Requests, TheirResultIsTheDriversSuccessFlag)
{
    MixerSettings record = {};
    driver.answer = [](ControlRequest*) { return FALSE; };
    EXPECT_FALSE(Attach());
    EXPECT_FALSE(GetSettings(&record));
    EXPECT_FALSE(SetLatency(64, 1));
    EXPECT_FALSE(StoreSettings(&record));
}

// A driver that maps a block of the test's and hands back a token; on unmapping it answers
// null and 0.
class Mapping : public Requests {
protected:
    // Requests other than MapStatus succeed with the request echoed; MapStatus fails while
    // mappingWorks is false.
    void SetUp() override
    {
        Requests::SetUp();
        driver.answer = [this](ControlRequest* reply) {
            if (reply->command != MapStatusCommand) return TRUE;
            if (!mappingWorks) return FALSE;
            // Mode 1 (word 4 = 1) hands back the block's address in word 3 and a token in word 5;
            // mode 0 hands back 0 in both.
            reply->word3 = reply->word4 == 1 ? AddressWord(&MappedBlock) : 0;
            reply->word5 = reply->word4 == 1 ? 0x5A17C0DEu : 0;
            return TRUE;
        };
    }

    // The driver's block lives where its address fits in the reply's 32-bit word.
    static StatusBlock MappedBlock;
    // Set to false, it makes MapStatus fail from then on.
    bool mappingWorks = true;
};

StatusBlock Mapping::MappedBlock;

TEST_F(Mapping, ModeZeroSendsBackExactlyTheAddressAndTokenOfModeOne)
{
    // Mode 1 stores the address and token the driver returned.
    EXPECT_TRUE(MapStatus(1, &MappingToken, &MappedStatus));
    EXPECT_EQ(&MappedBlock, MappedStatus);
    EXPECT_EQ(0x5A17C0DEu, MappingToken);

    EXPECT_TRUE(MapStatus(0, &MappingToken, &MappedStatus));
    const ControlRequest& unmap = driver.io.back().sent;
    // The unmap request carries the address and token that mode 1 returned, in word 3 and word 5.
    EXPECT_EQ(AddressWord(&MappedBlock), unmap.word3);
    EXPECT_EQ(0u, unmap.word4);
    EXPECT_EQ(0x5A17C0DEu, unmap.word5);
    // A successful unmap clears both.
    EXPECT_EQ(nullptr, MappedStatus);
    EXPECT_EQ(0u, MappingToken);
}

TEST_F(Mapping, AFailedMappingLeavesNoBlock)
{
    mappingWorks = false;
    // The failed reply is not copied back, so the pair stays null and 0, as TearDown left it.
    EXPECT_FALSE(MapStatus(1, &MappingToken, &MappedStatus));
    EXPECT_EQ(nullptr, MappedStatus);
    EXPECT_EQ(0u, MappingToken);
}

TEST_F(Mapping, AFailedUnmappingLeavesNoStaleBlock)
{
    ASSERT_TRUE(MapStatus(1, &MappingToken, &MappedStatus));
    mappingWorks = false;
    // The failed reply is not copied back, yet the link still clears the pair.
    EXPECT_FALSE(MapStatus(0, &MappingToken, &MappedStatus));
    EXPECT_EQ(nullptr, MappedStatus) << "the reply came back as sent, with the old address";
    EXPECT_EQ(0u, MappingToken);
}

TEST_F(Requests, GetLatencyReturnsWordSixOfTheReply)
{
    driver.answer = [](ControlRequest* reply) {
        // Every word but word 6 carries 4096, so a read of any other word would show.
        reply->word2 = reply->word3 = reply->word4 = reply->word5 = reply->word7 = 4096;
        reply->word6 = 512;
        return TRUE;
    };
    EXPECT_EQ(512u, GetLatency());
}

// A failed reply is not copied back, so word 6 still holds the 0 the request carried.
TEST_F(Requests, AFailedGetLatencyReturnsTheZeroItSent)
{
    driver.answer = [](ControlRequest*) { return FALSE; };
    EXPECT_EQ(0u, GetLatency());
}

TEST_F(Requests, NothingIsSentAfterCloseDevice)
{
    MixerSettings record = {};
    StatusBlock block = {};
    // These values are nonzero, so the test can show that MapStatus clears them even with no
    // device.
    MappedStatus = &block;
    MappingToken = 7;
    CloseDevice();
    driver.io.clear();

    EXPECT_FALSE(Attach());
    EXPECT_FALSE(Detach());
    EXPECT_FALSE(GetSettings(&record));
    EXPECT_FALSE(SetSettings(&record));
    EXPECT_FALSE(SetLatency(256, 1));
    EXPECT_EQ(0u, GetLatency());
    EXPECT_FALSE(RefreshStatus());
    EXPECT_FALSE(StoreSettings(&record));
    EXPECT_FALSE(MapStatus(0, &MappingToken, &MappedStatus));
    // Identify, too, returns 0 and sends nothing.
    EXPECT_EQ(0, Identify(IdentityCode1, IdentityCode2));
    EXPECT_TRUE(driver.io.empty());
    EXPECT_EQ(nullptr, MappedStatus);
    EXPECT_EQ(0u, MappingToken);
}

// Memory above 4 GB, as a 64-bit process's heap hands out; null where there is none (a
// 32-bit process).
void* MemoryAbove4GB(size_t size)
{
    // MEM_TOP_DOWN asks for the highest free addresses, which lie above 4 GB only in a 64-bit
    // process.
    void* memory = VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT | MEM_TOP_DOWN, PAGE_READWRITE);
    // An address whose upper 32 bits are zero is of no use here, so it is released and the test is
    // skipped.
    if (memory && (static_cast<uint64_t>(reinterpret_cast<uintptr_t>(memory)) >> 32) == 0) {
        VirtualFree(memory, 0, MEM_RELEASE);
        return nullptr;
    }
    return memory;
}

TEST_F(Requests, AnAddressAbove4GBFailsTheRequestBeforeTheDriverInA64BitBuild)
{
    // One allocation holds both the record and, right after it, the block.
    void* memory = MemoryAbove4GB(sizeof(MixerSettings) + sizeof(StatusBlock));
    if (!memory) GTEST_SKIP() << "every address of a 32-bit process fits in the driver's 32-bit words";
    MixerSettings* record = static_cast<MixerSettings*>(memory);
    StatusBlock* block = reinterpret_cast<StatusBlock*>(record + 1);
    uint32_t token = 9;

    EXPECT_FALSE(GetSettings(record));
    EXPECT_FALSE(SetSettings(record));
    EXPECT_FALSE(StoreSettings(record));
    // Mode 0 with a block above 4 GB fails without being sent, and it still clears the pair.
    EXPECT_FALSE(MapStatus(0, &token, &block));
    EXPECT_TRUE(driver.io.empty()) << "no request carried a cut address";
    EXPECT_EQ(nullptr, block);
    EXPECT_EQ(0u, token);

    // The same requests with a record that fits are sent.
    static MixerSettings low;
    EXPECT_TRUE(SetSettings(&low));
    ASSERT_EQ(1u, driver.io.size());
    // The low record's address fits, so word 2 holds it.
    EXPECT_EQ(AddressWord(&low), driver.io[0].sent.word2);
    VirtualFree(memory, 0, MEM_RELEASE);
}

TEST(LevelMagnitude, IsTheLow15BitsOfALevelWord)
{
    const struct {
        uint32_t word, magnitude;
    } table[] = {{0, 0}, {1, 1}, {32767, 32767}, {32768, 0}, {32769, 1}, {0xFFFFFFFFu, 32767}, {0x00018000u, 0}};
    for (const auto& row : table) EXPECT_EQ(row.magnitude, LevelMagnitude(row.word)) << row.word;
}

}  // namespace
