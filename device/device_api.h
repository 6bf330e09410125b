// The seam between the device link and the system: the few Win32 entry points that the
// link calls. The product binds the real SetupDi, CreateFileA, DeviceIoControl and
// CloseHandle; the simulated card and the tests' scripted drivers bind their own.
// Everything else of the link is the same code in every build.
#pragma once

#include <windows.h>
#include <setupapi.h>

struct DeviceApi {
    HDEVINFO(WINAPI* GetClassDevs)(const GUID* interfaceClass, PCSTR enumerator, HWND parent, DWORD flags);
    BOOL(WINAPI* EnumDeviceInterfaces)(HDEVINFO set, PSP_DEVINFO_DATA info, const GUID* interfaceClass,
                                       DWORD index, PSP_DEVICE_INTERFACE_DATA data);
    BOOL(WINAPI* GetDeviceInterfaceDetail)(HDEVINFO set, PSP_DEVICE_INTERFACE_DATA data,
                                           PSP_DEVICE_INTERFACE_DETAIL_DATA_A detail, DWORD detailSize,
                                           PDWORD requiredSize, PSP_DEVINFO_DATA info);
    BOOL(WINAPI* DestroyDeviceInfoList)(HDEVINFO set);
    HANDLE(WINAPI* CreateFile)(LPCSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                               DWORD disposition, DWORD flags, HANDLE templateFile);
    BOOL(WINAPI* IoControl)(HANDLE device, DWORD code, LPVOID in, DWORD inSize, LPVOID out, DWORD outSize,
                            LPDWORD returned, LPOVERLAPPED overlapped);
    BOOL(WINAPI* Close)(HANDLE handle);
};

// The calls in force; set once at start, before OpenDevice.
extern const DeviceApi* DeviceCalls;
void BindDeviceApi(const DeviceApi* api);

// The system's own entry points.
const DeviceApi* SystemDeviceApi();

// Binds the device calls of this executable: the product binds the system's, the
// simulated build the simulated card's. Defined once per executable.
void BindProgramDevice();
