/*
 * Holds the table of system calls that device requests go through. SystemDeviceApi supplies the
 * real functions, and BindDeviceApi installs a table as DeviceCalls.
 */
#include "device/device_api.h"

// SendRequest fails with FALSE until a table is bound here.
const DeviceApi* DeviceCalls = nullptr;

void BindDeviceApi(const DeviceApi* api) { DeviceCalls = api; }

const DeviceApi* SystemDeviceApi()
{
    // Static, so the returned pointer stays valid after the call.
    static const DeviceApi api = {
        SetupDiGetClassDevsA,
        SetupDiEnumDeviceInterfaces,
        SetupDiGetDeviceInterfaceDetailA,
        SetupDiDestroyDeviceInfoList,
        CreateFileA,
        DeviceIoControl,
        CloseHandle,
    };
    return &api;
}
