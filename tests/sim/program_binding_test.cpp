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

}  // namespace
