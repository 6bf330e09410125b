// The program on the simulated card: the scenario comes from the environment.
#include <stdlib.h>

#include "device/device_api.h"
#include "sim/sim.h"

void BindProgramDevice()
{
    SimStart(getenv("OSTRA_SIM"));
    SimKeepRequests(false);
}
