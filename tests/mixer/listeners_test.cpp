// The settings listeners: told of every change of the working record, by an apply on any
// road and by the meter tick's new card rate, in the order they were added.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/mainwnd.h"
#include "mixer/settings.h"
#include "res/resource.h"
#include "sim/sim.h"
#include "tests/support/program.h"

namespace {

// One notification as a listener saw it: 1 for First, 2 for Second, and copies of the two records
// it was handed, so the tests can compare them after the apply has moved on.
struct Call {
    int listener;
    MixerSettings before;
    MixerSettings now;
};
// Both listeners write here; SetUp empties it after the adds, so each test counts only the calls
// its own body causes.
std::vector<Call> Calls;

void First(HWND, const MixerSettings& before, const MixerSettings& now) { Calls.push_back({1, before, now}); }
void Second(HWND, const MixerSettings& before, const MixerSettings& now) { Calls.push_back({2, before, now}); }

class Listeners : public ::testing::Test {
protected:
    void SetUp() override
    {
        testprog::ClearPlacement();
        window = testprog::Start("store=none");
        ASSERT_NE(window, nullptr);
        KillTimer(window, MeterTimerId);
        // First is added before Second, so Calls[0] comes from listener 1. The repeated add of
        // First still returns true, but the first test expects two calls per apply, so it adds no
        // second entry.
        ASSERT_TRUE(AddSettingsListener(First));
        ASSERT_TRUE(AddSettingsListener(Second));
        ASSERT_TRUE(AddSettingsListener(First));  // once only
        Calls.clear();
    }
    // The listener list outlives the fixture, so both are removed here. Left in place, they would
    // log into later tests and take places the full-list test needs free.
    void TearDown() override
    {
        RemoveSettingsListener(First);
        RemoveSettingsListener(Second);
    }
    HWND window = nullptr;
};

}  // namespace

TEST_F(Listeners, HearEveryApplyInTheOrderTheyWereAddedWithTheRecordBeforeAndAfter)
{
    MixerSettings before = Settings;
    SendMessageA(window, WM_COMMAND, IDC_WHEEL_2, 0);

    ASSERT_EQ(Calls.size(), 2u);
    EXPECT_EQ(Calls[0].listener, 1);
    EXPECT_EQ(Calls[1].listener, 2);
    EXPECT_TRUE(SameRecord(Calls[0].before, before));
    EXPECT_EQ(Calls[0].now.wheelStep, 2);
    // The record passed as now is the one the apply leaves in the shadow.
    EXPECT_TRUE(SameRecord(Calls[0].now, SettingsShadow));

    // With First gone only Second is heard, so each entry below is listener 2.
    RemoveSettingsListener(First);
    Calls.clear();
    SendMessageA(window, WM_COMMAND, IDC_FACTORY_DEFAULT, 0);
    ASSERT_EQ(Calls.size(), 2u) << "the factory record's full refresh, then the command's own apply";
    EXPECT_EQ(Calls[0].listener, 2);
    EXPECT_EQ(Calls[0].before.wheelStep, -1) << "a full refresh: every word differs";
}

TEST_F(Listeners, HearANewCardRateFromTheMeterTickButNotAnUnchangedOne)
{
    // The first ticks let the record take the card's rate. After that, three ticks at the same
    // rate must call no one.
    testprog::Ticks(2);
    Calls.clear();
    testprog::Ticks(3);
    EXPECT_TRUE(Calls.empty());

    SimStatusBlock()->sampleRate = 32000;
    testprog::Ticks(1);
    ASSERT_EQ(Calls.size(), 2u);
    EXPECT_NE(Calls[0].before.sampleRate, 32000);
    EXPECT_EQ(Calls[0].now.sampleRate, 32000);
}

// Listeners that differ in what they do, so that no linker folds two into one address.
template <int N>
void Counting(HWND, const MixerSettings&, const MixerSettings&)
{
    // Each N has its own static count, as each instantiation of a function template does.
    static int count = 0;
    ++count;
}

TEST(SettingsListeners, AFullListRefusesAnotherListener)
{
    SettingsListener listeners[] = {Counting<0>, Counting<1>, Counting<2>, Counting<3>,
                                    Counting<4>, Counting<5>, Counting<6>};
    // The array holds seven, so the assertion pins MaxSettingsListeners at six.
    static_assert(sizeof(listeners) / sizeof(listeners[0]) == MaxSettingsListeners + 1, "one more than every place");
    for (int i = 0; i < MaxSettingsListeners; ++i) EXPECT_TRUE(AddSettingsListener(listeners[i]));
    EXPECT_FALSE(AddSettingsListener(listeners[MaxSettingsListeners]));
    // The refused listener was never added, yet removing it is expected to do no harm; once all
    // are gone, its place is free again.
    for (SettingsListener listener : listeners) RemoveSettingsListener(listener);
    EXPECT_TRUE(AddSettingsListener(listeners[MaxSettingsListeners]));
    RemoveSettingsListener(listeners[MaxSettingsListeners]);
}
