// The requests of the control code: each fills a zeroed 84-byte buffer and sends it on
// DeviceHandle; the driver answers in the same buffer.
#include "device/device.h"
#include "device/device_api.h"

StatusBlock* MappedStatus = nullptr;
uint32_t MappingToken = 0;

namespace {

// Addresses travel in 32-bit words: the driver works in a 32-bit process's space. An
// address above 4 GB (possible only in a 64-bit build) is never cut to fit: a request that
// would carry one is not sent.
bool FitsAddressWord(const void* address)
{
    return (static_cast<uint64_t>(reinterpret_cast<uintptr_t>(address)) >> 32) == 0;
}

uint32_t AddressWord(const void* address) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address)); }

StatusBlock* BlockAt(uint32_t word) { return reinterpret_cast<StatusBlock*>(static_cast<uintptr_t>(word)); }

ControlRequest NewRequest(uint32_t group, uint32_t command)
{
    ControlRequest request = {};
    request.group = group;
    request.command = command;
    return request;
}

BOOL Send(uint32_t group, uint32_t command)
{
    ControlRequest request = NewRequest(group, command);
    return SendRequest(&request);
}

BOOL SendRecordAddress(uint32_t command, const MixerSettings* record)
{
    if (!FitsAddressWord(record)) return FALSE;
    ControlRequest request = NewRequest(MixerGroup, command);
    request.word2 = AddressWord(record);
    return SendRequest(&request);
}

}  // namespace

BOOL SendRequest(ControlRequest* request)
{
    if (!DeviceHandle || !DeviceCalls) return FALSE;
    DWORD returned = 0;
    return DeviceCalls->IoControl(DeviceHandle, ControlCode, request, sizeof(*request), request, sizeof(*request),
                                  &returned, nullptr);
}

BOOL Attach() { return Send(LinkGroup, AttachCommand); }

BOOL Detach() { return Send(LinkGroup, DetachCommand); }

BOOL GetSettings(MixerSettings* record) { return SendRecordAddress(GetSettingsCommand, record); }

BOOL SetSettings(const MixerSettings* record) { return SendRecordAddress(SetSettingsCommand, record); }

BOOL StoreSettings(const MixerSettings* record) { return SendRecordAddress(StoreSettingsCommand, record); }

BOOL MapStatus(uint32_t mode, uint32_t* token, StatusBlock** block)
{
    ControlRequest request = NewRequest(MixerGroup, MapStatusCommand);
    request.word3 = AddressWord(*block);
    request.word4 = mode;
    request.word5 = *token;
    if (!FitsAddressWord(*block) || !SendRequest(&request)) {
        // A failed request comes back as sent, which would hand back the old address after
        // a failed unmapping; no block is trusted after a failure.
        *block = nullptr;
        *token = 0;
        return FALSE;
    }
    *block = BlockAt(request.word3);
    *token = request.word5;
    return TRUE;
}

BOOL SetLatency(uint32_t samples, uint32_t flag)
{
    ControlRequest request = NewRequest(MixerGroup, SetLatencyCommand);
    request.word6 = samples;
    request.word7 = flag;
    return SendRequest(&request);
}

uint32_t GetLatency()
{
    ControlRequest request = NewRequest(MixerGroup, GetLatencyCommand);
    SendRequest(&request);
    return request.word6;
}

BOOL RefreshStatus() { return Send(MixerGroup, RefreshStatusCommand); }

void BeginCardWork()
{
    Attach();
    MapStatus(1, &MappingToken, &MappedStatus);
}

void EndCardWork()
{
    Detach();
    MapStatus(0, &MappingToken, &MappedStatus);
    CloseDevice();
    MappedStatus = nullptr;
    MappingToken = 0;
}
