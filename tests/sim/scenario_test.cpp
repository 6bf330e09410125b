// The scenario text of the simulated card: every key takes effect, and every bad key or
// value is reported, naming it, while the rest still applies.
#include <io.h>
#include <stdio.h>

#include "tests/sim/card_fixture.h"

namespace {

using Scenario = OnCard;

TEST_F(Scenario, EveryKeyTakesEffectWithoutAProblem)
{
    std::string journal = FreshTempPath("jnl");
    // Items may carry spaces after the semicolons. The lowercase "getlatency" is accepted, as the
    // empty problem list shows.
    std::string text = "cards=3; open_fail=0; identify=swapped; identify.1=ok; detail_fail=2; fail=Attach,getlatency;"
                       "record=15:4,20:-7; latency_report=512; reset_latency=256; rate=48000; levels=1,2,3,32769;"
                       "irq=101; store=none; journal=" + journal;
    EXPECT_EQ(0, SimStart(text.c_str()));
    EXPECT_TRUE(SimProblems().empty());

    // Interface 0 does not open, 1 answers, 2 would fail its detail read.
    EXPECT_EQ(1, OpenDevice());
    EXPECT_EQ(1, SimOpenHandleCount());
    EXPECT_FALSE(Attach());
    // GetLatency fails here, so it reports the 0 from the buffer as it was sent.
    EXPECT_EQ(0u, GetLatency()) << "the failed request comes back as sent";
    MixerSettings record = {};
    ASSERT_TRUE(GetSettings(&record));
    EXPECT_EQ(4, record.wheelStep);
    // Word 20 is reserved[3], because reserved starts at word 17. Word 15 is wheelStep.
    EXPECT_EQ(-7, record.reserved[3]);
    ASSERT_TRUE(MapStatus(1, &MappingToken, &MappedStatus));
    ASSERT_TRUE(RefreshStatus());
    EXPECT_EQ(256u, MappedStatus->resetLatency);
    EXPECT_EQ(48000u, MappedStatus->sampleRate);
    EXPECT_EQ(101u, MappedStatus->irqConflicts);
    const uint32_t levels[4] = {1, 2, 3, 32769};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(levels[i], MappedStatus->level[i]);
    EXPECT_FALSE(ReadLines(journal).empty());
    DeleteFileA(journal.c_str());
}

TEST_F(Scenario, LatencyReportAnswersWhateverWasSet)
{
    Start("latency_report=512");
    ASSERT_EQ(1, OpenDevice());
    EXPECT_TRUE(SetLatency(256, 1));
    EXPECT_EQ(256u, SimLatency());
    EXPECT_EQ(512u, GetLatency());
}

struct BadItem {
    const char* item;
    const char* key;
    const char* value;
};

// Lets gtest show the item text when it names a failing parameter.
void PrintTo(const BadItem& row, std::ostream* out) { *out << row.item; }

class BadScenario : public OnCard, public ::testing::WithParamInterface<BadItem> {};

TEST_P(BadScenario, IsReportedOnceNamingKeyAndValueAndTheRestStillApplies)
{
    // The trailing irq=5 lets the check at the end prove that items after a bad one still apply.
    std::string text = std::string(GetParam().item) + ";irq=5;store=none";
    EXPECT_EQ(1, SimStart(text.c_str()));
    ASSERT_EQ(1u, SimProblems().size());
    const std::string& problem = SimProblems()[0];
    EXPECT_NE(std::string::npos, problem.find(GetParam().key)) << problem;
    EXPECT_NE(std::string::npos, problem.find(GetParam().value)) << problem;
    // In the "irq=-1;irq=5" row, the bad -1 is reported and the later 5 still takes effect.
    EXPECT_EQ(5u, SimStatusBlock()->irqConflicts);
}

INSTANTIATE_TEST_SUITE_P(
    Items, BadScenario,
    ::testing::Values(BadItem{"cards=x", "cards", "x"}, BadItem{"cards=17", "cards", "17"},
                      BadItem{"cards=-1", "cards", "-1"}, BadItem{"open_fail=0,a", "open_fail", "a"},
                      BadItem{"open_fail=3", "open_fail", "3"}, BadItem{"identify=maybe", "identify", "maybe"},
                      BadItem{"identify.x=ok", "identify.x", "ok"}, BadItem{"identify.1=ok", "identify", "1"},
                      BadItem{"identify.0=sure", "identify.0", "sure"}, BadItem{"detail_fail=-2", "detail_fail", "-2"},
                      BadItem{"fail=Attach,Explode", "fail", "Explode"}, BadItem{"record=57:1", "record", "57:1"},
                      BadItem{"record=3", "record", "3"}, BadItem{"record=4:9999999999", "record", "4:9999999999"},
                      BadItem{"latency_report=abc", "latency_report", "abc"},
                      BadItem{"reset_latency=1.5", "reset_latency", "1.5"}, BadItem{"rate=fast", "rate", "fast"},
                      BadItem{"levels=1,2,3", "levels", "1,2,3"}, BadItem{"irq=-1;irq=5", "irq", "-1"},
                      BadItem{"store=", "store", "\"\""}, BadItem{"journal=", "journal", "\"\""},
                      BadItem{"colour=blue", "colour", "blue"}, BadItem{"nonsense", "nonsense", "key=value"}));

TEST_F(Scenario, ProblemsGoToStandardErrorOneLineEach)
{
    // Standard error is pointed at a file through descriptor 2. Flushing before and after keeps
    // buffered text in the right file.
    std::string captured = FreshTempPath("err");
    FILE* file = fopen(captured.c_str(), "wb");
    ASSERT_NE(nullptr, file);
    fflush(stderr);
    int saved = _dup(2);
    _dup2(_fileno(file), 2);
    int problems = SimStart("colour=blue;cards=many;store=none");
    fflush(stderr);
    _dup2(saved, 2);
    _close(saved);
    fclose(file);

    // There are two bad items, so SimStart returns 2 and writes their lines in the order the items
    // appear.
    EXPECT_EQ(2, problems);
    std::vector<std::string> lines = ReadLines(captured);
    ASSERT_EQ(2u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("colour"));
    EXPECT_NE(std::string::npos, lines[1].find("cards"));
    EXPECT_NE(std::string::npos, lines[1].find("many"));
    DeleteFileA(captured.c_str());
}

TEST_F(Scenario, AnEmptyScenarioIsOneCardThatAnswers)
{
    // Empty items between semicolons are skipped without a problem.
    EXPECT_EQ(0, SimStart("store=none;;"));
    EXPECT_EQ(1, OpenDevice());
    CloseDevice();
    // A null scenario also starts a single card that answers.
    EXPECT_EQ(0, SimStart(nullptr));
    EXPECT_EQ(0, SimOpenHandleCount());
    EXPECT_EQ(1, OpenDevice());
}

}  // namespace
