// Finding the card's control device: enumerate the interfaces of its class, open each in
// turn and keep the first that answers Identify with the program's identity pair.
#include <stdlib.h>
#include <string.h>

#include "device/device.h"
#include "device/device_api.h"

const GUID DeviceInterfaceGuid = {0x3210B081, 0xE19C, 0x11D5, {0x9C, 0x51, 0x00, 0x00, 0xF4, 0x61, 0x43, 0x7F}};

HANDLE DeviceHandle = nullptr;
int DetailRecordsHeld = 0;

namespace {

// The fixed part of an interface detail record as the platform declares it: the size
// field and the first character of the path (5 bytes in a 32-bit build, 8 in 64-bit).
const DWORD DetailFixedPart = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);

static_assert(sizeof(SP_DEVICE_INTERFACE_DATA) == (sizeof(void*) == 4 ? 28 : 32),
              "the interface data record is 28 bytes in a 32-bit build");

SP_DEVICE_INTERFACE_DETAIL_DATA_A* AllocateDetail(DWORD size)
{
    void* memory = calloc(size, 1);
    if (memory) ++DetailRecordsHeld;
    return static_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(memory);
}

void FreeDetail(SP_DEVICE_INTERFACE_DETAIL_DATA_A* detail)
{
    if (!detail) return;
    free(detail);
    --DetailRecordsHeld;
}

// The detail of one member, read into a record of the size the system reports; null when
// it cannot be read. A size too small for the fixed part, or a path that does not end
// inside the record, counts as a detail that cannot be read: nothing is written past the
// record and no unterminated path reaches CreateFileA.
SP_DEVICE_INTERFACE_DETAIL_DATA_A* ReadDetail(HDEVINFO set, SP_DEVICE_INTERFACE_DATA* data)
{
    DWORD size = 0;
    DeviceCalls->GetDeviceInterfaceDetail(set, data, nullptr, 0, &size, nullptr);
    if (size < DetailFixedPart) return nullptr;

    SP_DEVICE_INTERFACE_DETAIL_DATA_A* detail = AllocateDetail(size);
    if (!detail) return nullptr;
    detail->cbSize = DetailFixedPart;
    DWORD allocated = size;
    if (!DeviceCalls->GetDeviceInterfaceDetail(set, data, detail, allocated, &size, nullptr) ||
        !memchr(detail->DevicePath, 0, allocated - offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath))) {
        FreeDetail(detail);
        return nullptr;
    }
    return detail;
}

HANDLE OpenPath(const char* path)
{
    HANDLE handle = DeviceCalls->CreateFile(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

// Opens the member's device and keeps it when it identifies itself; closes it otherwise.
int TryMember(const char* path, uint32_t firstCode, uint32_t secondCode)
{
    HANDLE handle = OpenPath(path);
    if (!handle) return 0;
    DeviceHandle = handle;
    if (Identify(firstCode, secondCode)) return 1;
    DeviceCalls->Close(handle);
    DeviceHandle = nullptr;
    return 0;
}

}  // namespace

int FindDevice(const GUID* interfaceClass, uint32_t firstCode, uint32_t secondCode)
{
    if (!DeviceCalls) return 0;
    HDEVINFO set = DeviceCalls->GetClassDevs(interfaceClass, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (set == INVALID_HANDLE_VALUE) return 0;

    SP_DEVICE_INTERFACE_DATA data = {};
    data.cbSize = sizeof(data);
    int found = 0;
    for (DWORD index = 0; DeviceCalls->EnumDeviceInterfaces(set, nullptr, interfaceClass, index, &data); ++index) {
        SP_DEVICE_INTERFACE_DETAIL_DATA_A* detail = ReadDetail(set, &data);
        if (!detail) break;  // an unreadable detail ends the search
        found = TryMember(detail->DevicePath, firstCode, secondCode);
        FreeDetail(detail);
        if (found) break;
    }
    DeviceCalls->DestroyDeviceInfoList(set);
    return found;
}

int OpenDevice()
{
    if (DeviceHandle) return 1;
    return FindDevice(&DeviceInterfaceGuid, IdentityCode1, IdentityCode2);
}

int Identify(uint32_t firstCode, uint32_t secondCode)
{
    ControlRequest request = {};
    request.group = LinkGroup;
    request.command = IdentifyCommand;
    // A driver that leaves the words alone fails the comparison.
    request.word2 = 255;
    request.word3 = 255;
    if (!SendRequest(&request)) return 0;
    return request.word2 == firstCode && request.word3 == secondCode ? 1 : 0;
}

void CloseDevice()
{
    if (!DeviceHandle) return;
    DeviceCalls->Close(DeviceHandle);
    DeviceHandle = nullptr;
}
