// The history of changes on a clock that the test sets: what makes one step (a drag from press
// to release, repeats of one control within a second), what is no step (the card's own rate,
// a change that comes back to where it started), the names of steps, the walk back and forth,
// and the last fifty steps kept.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "remote/history.h"

namespace {

MixerSettings Defaults()
{
    MixerSettings s;
    FillFactoryDefaults(&s);
    return s;
}

MixerSettings Master(int position)
{
    MixerSettings s = Defaults();
    s.masterLeft = s.masterRight = position;
    return s;
}

bool Same(const MixerSettings& a, const MixerSettings& b) { return memcmp(&a, &b, sizeof(a)) == 0; }

const int MasterFaderId = 0x702;
const int PhantomSwitch = 0x630;

// A history fed as the desk feeds it: each change from the record it last saw.
class History : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearHistory(&history);
        seen = Defaults();
    }

    void Change(const MixerSettings& after, StepMark mark = StepMark{nullptr, 0, false})
    {
        NoteChange(&history, seen, after, mark, now);
        seen = after;
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < history.done; ++i) names.push_back(history.steps[i].name);
        return names;
    }

    ChangeHistory history;
    MixerSettings seen;
    uint32_t now = 0xFFFFF000;  // the clock wraps during the tests, as GetTickCount does
};

}  // namespace

TEST(HistoryWords, AChangeIsAStepUnlessOnlyTheCardsOwnRateMovedInAuto)
{
    MixerSettings before = Defaults(), after = Defaults();
    after.sampleRate = 48000;
    EXPECT_FALSE(StepChanges(before, after)) << "in Auto the card sets its rate itself";
    before.rateLock = after.rateLock = 1;
    EXPECT_TRUE(StepChanges(before, after)) << "locked, a rate is the user's";
    after = before;
    EXPECT_FALSE(StepChanges(before, after));
    after.reserved[3] = 9;
    EXPECT_TRUE(StepChanges(before, after)) << "every word counts";
}

TEST(HistoryWords, AStepIsNamedByWhatItChanges)
{
    struct Case {
        void (*change)(MixerSettings*);
        const char* name;
    } cases[] = {
        {[](MixerSettings* s) { s->inputSource = 2; }, "input source"},
        {[](MixerSettings* s) { s->micBoost = 1; }, "microphone boost"},
        {[](MixerSettings* s) { s->phantom = 1; }, "phantom power"},
        {[](MixerSettings* s) { s->inputMonitor = 0; }, "input monitor"},
        {[](MixerSettings* s) { s->fader[0].right = 3; }, "input level"},
        {[](MixerSettings* s) { s->fader[1].left = 3; }, "output level"},
        {[](MixerSettings* s) { s->masterLeft = 3; }, "master level"},
        {[](MixerSettings* s) { s->latency = 256; }, "latency"},
        {[](MixerSettings* s) { s->rateLock = 1; }, "sample rate"},
        {[](MixerSettings* s) { s->rateLock = 1, s->sampleRate = 48000; }, "sample rate"},
        {[](MixerSettings* s) { s->wheelStep = 4; }, "wheel step"},
        {[](MixerSettings* s) { s->phantom = 1, s->micBoost = 1; }, "settings"},
        {[](MixerSettings* s) { s->reserved[0] = 1; }, "settings"},
    };
    for (const Case& c : cases) {
        MixerSettings after = Defaults();
        c.change(&after);
        char name[LongestStepName];
        StepNameOf(Defaults(), after, name, sizeof(name));
        EXPECT_STREQ(name, c.name);
    }
}

TEST_F(History, OneDragFromPressToReleaseIsOneStepAndTheNextDragAnother)
{
    const StepMark held = {nullptr, MasterFaderId, true}, released = {nullptr, MasterFaderId, false};
    for (int position : {31, 30, 28, 27}) {
        Change(Master(position), held);
        now += 16;
    }
    Change(Master(26), released);
    ASSERT_EQ(history.done, 1);
    EXPECT_TRUE(Same(history.steps[0].before, Defaults()));
    EXPECT_TRUE(Same(history.steps[0].after, Master(26)));
    EXPECT_EQ(Names(), std::vector<std::string>{"master level"});

    // At once a second drag of the same fader: a step of its own.
    now += 10;
    Change(Master(20), held);
    Change(Master(20), released);  // the release where the last move left it
    ASSERT_EQ(history.done, 2);
    EXPECT_TRUE(Same(history.steps[1].before, Master(26)));

    // A drag that ends where it began changes nothing: no step.
    Change(Master(24), held);
    Change(Master(20), released);
    EXPECT_EQ(history.done, 2);
}

TEST_F(History, RepeatsOfOneControlWithinASecondAreOneStep)
{
    const StepMark key = {nullptr, MasterFaderId, false};
    for (int position = 31; position >= 25; --position) {
        Change(Master(position), key);
        now += 999;  // each within a second of the one before, the whole longer than a second
    }
    ASSERT_EQ(history.done, 1);
    EXPECT_TRUE(Same(history.steps[0].after, Master(25)));

    now += 1000;
    Change(Master(24), key);
    EXPECT_EQ(history.done, 2) << "a second later: a new step";
    Change(Master(23), StepMark{nullptr, 0x700, false});
    EXPECT_EQ(history.done, 3) << "another control";
    Change(Master(22));
    Change(Master(21));
    EXPECT_EQ(history.done, 5) << "changes of no group never join";

    // A key after a drag of the same fader begins a step of its own.
    Change(Master(20), StepMark{nullptr, MasterFaderId, true});
    Change(Master(19), StepMark{nullptr, MasterFaderId, false});
    Change(Master(18), key);
    EXPECT_EQ(history.done, 7);

    // Phantom on and off within a second: the step comes back to where it began and goes.
    MixerSettings on = seen;
    on.phantom = 1;
    MixerSettings off = seen;
    Change(on, StepMark{nullptr, PhantomSwitch, false});
    EXPECT_EQ(history.done, 8);
    Change(off, StepMark{nullptr, PhantomSwitch, false});
    EXPECT_EQ(history.done, 7);
}

TEST_F(History, UndoAndRedoWalkTheStepsAndANewChangeEndsRedo)
{
    MixerSettings phantom = Defaults();
    phantom.phantom = 1;
    Change(phantom);
    Change(Master(20), StepMark{"preset Night", 0, false});
    EXPECT_EQ(Names(), (std::vector<std::string>{"phantom power", "preset Night"}));
    EXPECT_EQ(StepToRedo(history), nullptr);

    ASSERT_NE(StepToUndo(history), nullptr);
    EXPECT_TRUE(Same(StepToUndo(history)->before, phantom));
    StepUndone(&history);
    ASSERT_NE(StepToRedo(history), nullptr);
    EXPECT_STREQ(StepToRedo(history)->name, "preset Night");
    EXPECT_TRUE(Same(StepToRedo(history)->after, Master(20)));
    EXPECT_STREQ(StepToUndo(history)->name, "phantom power");
    StepUndone(&history);
    EXPECT_EQ(StepToUndo(history), nullptr);
    StepRedone(&history);
    seen = phantom;

    // A change that changes nothing leaves redo; a change ends it.
    Change(phantom);
    ASSERT_NE(StepToRedo(history), nullptr);
    MixerSettings lower = phantom;
    lower.masterLeft = lower.masterRight = 8;
    Change(lower);
    EXPECT_EQ(StepToRedo(history), nullptr);
    EXPECT_EQ(Names(), (std::vector<std::string>{"phantom power", "master level"}));
}

TEST_F(History, TheLastFiftyStepsAreKept)
{
    for (int i = 1; i <= MostUndoSteps + 10; ++i) {
        MixerSettings s = Defaults();
        s.reserved[0] = i;
        Change(s);
    }
    EXPECT_EQ(history.count, MostUndoSteps);
    EXPECT_EQ(history.done, MostUndoSteps);
    EXPECT_EQ(history.steps[0].before.reserved[0], 10) << "the ten oldest are gone";
    EXPECT_EQ(StepToUndo(history)->after.reserved[0], MostUndoSteps + 10);
}

TEST(HistoryRecords, UndoLeavesTheRateToTheCardWhereTheRecordDoes)
{
    MixerSettings target = Defaults(), current = Defaults();
    target.sampleRate = 44100;
    current.sampleRate = 48000;
    EXPECT_EQ(RecordToApply(target, current).sampleRate, 48000) << "Auto: the card's rate";
    target.rateLock = 1;
    EXPECT_EQ(RecordToApply(target, current).sampleRate, 44100) << "locked: the record's";
}
