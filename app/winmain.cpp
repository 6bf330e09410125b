// Entry of the control desk. The device calls are bound first: the product's to the
// card's driver, the simulated build's to the simulated card.
#include <windows.h>

#include "app/mainwnd.h"
#include "device/device_api.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    BindProgramDevice();
    return ProgramMain(instance);
}
