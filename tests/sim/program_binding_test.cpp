// The program built on the simulated card takes its scenario from OSTRA_SIM.
#include <stdlib.h>

#include "sim/bind_sim.cpp"
#include "tests/sim/card_fixture.h"

namespace {

using ProgramBinding = OnCard;

TEST_F(ProgramBinding, ReadsTheScenarioFromTheEnvironment)
{
    _putenv("OSTRA_SIM=cards=0;store=none");
    BindProgramDevice();
    EXPECT_EQ(SimDeviceApi(), DeviceCalls);
    EXPECT_EQ(0, OpenDevice());

    _putenv("OSTRA_SIM=irq=3;store=none");
    BindProgramDevice();
    EXPECT_EQ(1, OpenDevice());
    EXPECT_EQ(3u, SimStatusBlock()->irqConflicts);
}

// The program runs for as long as the user is logged on and sends 30 requests a second:
// the card it is bound to keeps none of them in memory, but still writes its journal.
TEST_F(ProgramBinding, KeepsNoRequestsInMemoryButWritesTheJournal)
{
    std::string path = FreshTempPath("jnl");
    _putenv(("OSTRA_SIM=store=none;journal=" + path).c_str());
    BindProgramDevice();
    ASSERT_EQ(1, OpenDevice());
    for (int i = 0; i < 100; ++i) RefreshStatus();

    EXPECT_TRUE(SimRequests().empty());
    EXPECT_EQ(101u, ReadLines(path).size());

    CloseDevice();
    Start("");
    ASSERT_EQ(1, OpenDevice());
    EXPECT_EQ(1u, SimRequests().size()) << "a new start keeps requests again";
    DeleteFileA(path.c_str());
}

}  // namespace
