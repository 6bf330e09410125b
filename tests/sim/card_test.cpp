// The simulated card behind the device link: its interfaces and handles, the answers to
// the requests, the mapping of the status block and the latencies it accepts.
#include <algorithm>

#include "tests/sim/card_fixture.h"

namespace {

using Card = OnCard;

TEST_F(Card, PublishesAnInterfaceThatTheLinkOpensAndIdentifies)
{
    Start("");
    EXPECT_EQ(1, OpenDevice());
    EXPECT_EQ(1, SimOpenHandleCount());
    EXPECT_EQ(0, SimOpenInfoSetCount());
    ASSERT_EQ(1u, SimRequests().size());
    // OpenDevice's identify exchange is the only request, and it is recorded in the journal's word
    // format.
    EXPECT_EQ("1 1 1 255 255 0 0 0 0", SimJournalLine(SimRequests()[0]));
    CloseDevice();
    EXPECT_EQ(0, SimOpenHandleCount());
}

TEST_F(Card, TheLinkKeepsTheFirstInterfaceThatOpensAndAnswers)
{
    // Interface 0 fails to open, 1 answers wrongly and 2 leaves the buffer untouched, so 3 is the
    // first that both opens and identifies.
    Start("cards=4;open_fail=0;identify.1=wrong;identify.2=untouched");
    EXPECT_EQ(1, OpenDevice());
    EXPECT_EQ(1, SimOpenHandleCount()) << "interfaces 1 and 2 were closed";
    EXPECT_EQ(3u, SimRequests().size()) << "Identify on 1, 2 and 3";
}

// Scenarios in which the link finds no card; nothing of the card stays open.
class NoCardFound : public OnCard, public ::testing::WithParamInterface<const char*> {};

TEST_P(NoCardFound, AndNothingStaysOpen)
{
    Start(GetParam());
    EXPECT_EQ(0, OpenDevice());
    EXPECT_EQ(nullptr, DeviceHandle);
    EXPECT_EQ(0, SimOpenHandleCount());
    EXPECT_EQ(0, SimOpenInfoSetCount());
}

INSTANTIATE_TEST_SUITE_P(Scenarios, NoCardFound,
                         ::testing::Values("cards=0", "cards=2;open_fail=0,1", "cards=2;detail_fail=0",
                                           "identify=wrong", "identify=swapped", "identify=untouched",
                                           "identify=fail"));

TEST_F(Card, HandlesAreTheCardsOwnAndUnknownOnesAreRefused)
{
    Start("");
    ASSERT_EQ(1, OpenDevice());
    const DeviceApi* calls = SimDeviceApi();
    // This handle value was never handed out by the card. Both calls on it must fail, and the
    // card's own handle stays open.
    HANDLE stranger = reinterpret_cast<HANDLE>(uintptr_t(4));
    ControlRequest request = {};
    DWORD returned = 0;
    EXPECT_FALSE(calls->IoControl(stranger, ControlCode, &request, 84, &request, 84, &returned, nullptr));
    EXPECT_FALSE(calls->Close(stranger));
    EXPECT_EQ(1, SimOpenHandleCount());
}

TEST_F(Card, GetSettingsGivesTheFactoryDefaultsOnFirstUseAndTheScenariosWords)
{
    // Each "index:value" pair overwrites one record word. Word 14 lands in latency and word 16 in
    // rateLock. Word 40 lands in reserved[23], because reserved starts at word 17.
    Start("record=14:100,16:7,40:-3");
    ASSERT_EQ(1, OpenDevice());
    MixerSettings record;
    // Filling every byte with 0xFF first means any word GetSettings left unwritten would make
    // SameRecord fail.
    memset(&record, 0xFF, sizeof(record));
    ASSERT_TRUE(GetSettings(&record));
    MixerSettings expected = Defaults();
    expected.latency = 100;
    expected.rateLock = 7;
    expected.reserved[40 - 17] = -3;
    EXPECT_TRUE(SameRecord(expected, record));
}

TEST_F(Card, SetSettingsAppliesAndStoreSettingsKeeps)
{
    Start("");
    ASSERT_EQ(1, OpenDevice());
    MixerSettings applied = WithSource(2, 1);
    MixerSettings kept = WithSource(1);
    EXPECT_TRUE(SetSettings(&applied));
    EXPECT_TRUE(StoreSettings(&kept));
    EXPECT_TRUE(SameRecord(applied, SimAppliedRecord()));
    EXPECT_TRUE(SameRecord(kept, SimStoredRecord()));
    EXPECT_TRUE(Attach());
    EXPECT_TRUE(SimAttached());
    EXPECT_TRUE(Detach());
    EXPECT_FALSE(SimAttached());
}

TEST_F(Card, AFailedRequestLeavesTheBufferAsSent)
{
    Start("fail=GetLatency,GetSettings");
    ASSERT_EQ(1, OpenDevice());
    ControlRequest request = {};
    request.group = MixerGroup;
    request.command = GetLatencyCommand;
    // Nonzero words here mean the byte comparison below catches any change the failed request
    // made.
    request.word6 = 77;
    request.unused[12] = 5;
    ControlRequest sent = request;
    EXPECT_FALSE(SendRequest(&request));
    EXPECT_EQ(0, memcmp(&sent, &request, sizeof(request)));

    MixerSettings record;
    memset(&record, 0x5A, sizeof(record));
    EXPECT_FALSE(GetSettings(&record));
    // The 0x5A fill gives 0x5A5A5A5A in each int32 word, and the word must still hold it after the
    // failed call.
    EXPECT_EQ(0x5A5A5A5A, record.inputSource) << "nothing written to the record";
}

TEST_F(Card, MapsItsBlockWithATokenAndUnmapsOnlyWithBoth)
{
    Start("");
    ASSERT_EQ(1, OpenDevice());
    ASSERT_TRUE(MapStatus(1, &MappingToken, &MappedStatus));
    EXPECT_EQ(SimStatusBlock(), MappedStatus);
    EXPECT_NE(0u, MappingToken);
    EXPECT_TRUE(SimStatusMapped());
    StatusBlock* const block = MappedStatus;
    const uint32_t token = MappingToken;

    // There are three refused unmaps: the right block with the wrong token, the right token with
    // the wrong block, and an unknown mode. None of them may unmap the block.
    uint32_t wrongToken = token + 1;
    StatusBlock* sameBlock = block;
    EXPECT_FALSE(MapStatus(0, &wrongToken, &sameBlock));
    StatusBlock otherBlock = {};
    StatusBlock* wrongBlock = &otherBlock;
    uint32_t sameToken = token;
    EXPECT_FALSE(MapStatus(0, &sameToken, &wrongBlock));
    uint32_t anyToken = token;
    StatusBlock* anyBlock = block;
    EXPECT_FALSE(MapStatus(2, &anyToken, &anyBlock)) << "no mode 2";
    EXPECT_TRUE(SimStatusMapped());

    // Mode 0 with the matching token and block unmaps the block and clears both out-parameters.
    EXPECT_TRUE(MapStatus(0, &MappingToken, &MappedStatus));
    EXPECT_FALSE(SimStatusMapped());
    EXPECT_EQ(nullptr, MappedStatus);
    EXPECT_EQ(0u, MappingToken);
    const SimRequest& unmap = SimRequests().back();
    // The unmap request carries the block address cut to 32 bits in word 1 and the token in word
    // 3.
    EXPECT_EQ(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block)), unmap.words[1]);
    EXPECT_EQ(token, unmap.words[3]);
}

TEST_F(Card, TheBlockCarriesTheResetLatencyTheRateAndNoConflicts)
{
    StartAndMap("");
    EXPECT_EQ(1024u, MappedStatus->resetLatency);
    EXPECT_EQ(44100u, MappedStatus->sampleRate);
    EXPECT_EQ(0u, MappedStatus->irqConflicts);
}

TEST_F(Card, AWordSetByHandKeepsItsValueWhileTheOthersMoveOn)
{
    StartAndMap("");
    StatusBlock* block = SimStatusBlock();
    block->level[2] = 32768;
    block->sampleRate = 96000;
    block->irqConflicts = 101;
    static MixerSettings locked = Defaults();
    // With the rate locked, the card writes the record's rate. The hand-set 96000 must still
    // survive every refresh.
    locked.rateLock = 1;
    SetSettings(&locked);
    std::vector<uint32_t> seen;
    for (int tick = 0; tick < 30; ++tick) {
        RefreshStatus();
        EXPECT_EQ(32768u, block->level[2]);
        EXPECT_EQ(96000u, block->sampleRate);
        EXPECT_EQ(101u, block->irqConflicts);
        seen.push_back(block->level[3]);
    }
    // level[3] must take more than one value over the 30 ticks, which shows the words not set by
    // hand are still updated.
    EXPECT_NE(*std::min_element(seen.begin(), seen.end()), *std::max_element(seen.begin(), seen.end()));
    block->irqConflicts = 0;
    RefreshStatus();
    EXPECT_EQ(0u, block->irqConflicts);

    CloseDevice();
    StartAndMap("");
    // After a restart the card rewrites the rate the test had set to 96000, so the word reads
    // 44100 again.
    EXPECT_EQ(44100u, block->sampleRate) << "a new start writes every word again";
}

TEST_F(Card, TheRateFollowsTheRecordOnlyWhileLocked)
{
    StartAndMap("");
    static MixerSettings record = Defaults();
    record.sampleRate = 32000;
    record.rateLock = 0;
    SetSettings(&record);
    RefreshStatus();
    // With rateLock 0, the record's 32000 is ignored. After locking, the next refresh shows 32000.
    EXPECT_EQ(44100u, MappedStatus->sampleRate) << "Auto: the source's rate";
    record.rateLock = 1;
    SetSettings(&record);
    RefreshStatus();
    EXPECT_EQ(32000u, MappedStatus->sampleRate);

    CloseDevice();
    // The record is still locked at 32000, but the scenario's rate of 96000 is the one shown.
    StartAndMap("rate=96000");
    SetSettings(&record);
    RefreshStatus();
    EXPECT_EQ(96000u, MappedStatus->sampleRate);
}

TEST_F(Card, AcceptsTheSevenLatenciesOfTheMenuAndRefusesOthers)
{
    Start("");
    ASSERT_EQ(1, OpenDevice());
    for (uint32_t samples : {48u, 64u, 128u, 256u, 512u, 1024u, 2048u}) {
        EXPECT_TRUE(SetLatency(samples, 1)) << samples;
        EXPECT_EQ(samples, GetLatency());
    }
    // Every refused value leaves the card at 2048, the last value it accepted.
    for (uint32_t samples : {0u, 47u, 100u, 1000u, 4096u, 0xFFFFFFFFu}) {
        EXPECT_FALSE(SetLatency(samples, 1)) << samples;
        EXPECT_EQ(2048u, SimLatency());
    }
    EXPECT_TRUE(SetLatency(1024, 0)) << "the factory default";
    EXPECT_EQ(1024u, GetLatency());
}

TEST_F(Card, StartsWithTheLatencyOfItsRecordWhenItIsOneOfTheSeven)
{
    Start("record=14:256");
    EXPECT_EQ(256u, SimLatency());
    // 300 is not one of the seven latencies, so the card falls back to 1024.
    Start("record=14:300");
    EXPECT_EQ(1024u, SimLatency());
}

}  // namespace
