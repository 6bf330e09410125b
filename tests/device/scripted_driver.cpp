/*
 * Stands in for the setup and file calls behind the device seam. BindScriptedDriver points a
 * file-wide pointer at a test's driver and hands the Calls table to BindDeviceApi; from then on,
 * each call the link makes lands here, is logged in that driver and is answered from its published
 * interfaces. Handles are built from an interface's index and mapped back by InterfaceOf, and
 * paths come from ScriptedPath, so an enumerated member, its opened handle and every request sent
 * on it lead back to one entry of interfaces. Identify is answered from the member's Identity, and
 * every other request from the driver's answer function.
 */
#include "tests/device/scripted_driver.h"

#include <stdio.h>
#include <string.h>

namespace {

// Every function below reads and logs through this pointer, so they run only while
// BindScriptedDriver has bound a driver.
ScriptedDriver* Driver = nullptr;
// The one information set handed out; any other value given back to the calls below is refused.
const HDEVINFO InfoSet = reinterpret_cast<HDEVINFO>(0x0F00F000);
// Handles are FirstHandle plus 4 per interface index, a grid InterfaceOf can invert.
const uintptr_t FirstHandle = 0x0F00A000;

// Maps a handle back to its interface index, or -1 for a value off the grid or past the published
// list: with three interfaces, 0x0F00A008 gives (8 / 4) = 2, while 0x0F00A006 and 0x0F00A00C give
// -1.
int InterfaceOf(HANDLE handle)
{
    uintptr_t value = reinterpret_cast<uintptr_t>(handle);
    if (value < FirstHandle || (value - FirstHandle) % 4) return -1;
    size_t index = (value - FirstHandle) / 4;
    return index < Driver->interfaces.size() ? static_cast<int>(index) : -1;
}

// Records the class, the flags and the count of calls before anything can fail, so a test sees
// what was asked even when noInfoSet refuses the set; each set handed out counts as open until
// DestroyDeviceInfoList.
HDEVINFO WINAPI GetClassDevs(const GUID* interfaceClass, PCSTR, HWND, DWORD flags)
{
    ++Driver->classDevsCalls;
    Driver->classAsked = *interfaceClass;
    Driver->classFlags = flags;
    if (Driver->noInfoSet) return INVALID_HANDLE_VALUE;
    ++Driver->infoSetsOpen;
    return InfoSet;
}

BOOL WINAPI EnumDeviceInterfaces(HDEVINFO set, PSP_DEVINFO_DATA, const GUID*, DWORD index,
                                 PSP_DEVICE_INTERFACE_DATA data)
{
    // The size field is logged before the checks, so a record of the wrong size still shows up in
    // dataSizeFields.
    Driver->dataSizeFields.push_back(data->cbSize);
    // An index past the published list fails, which is how the link's enumeration learns it has
    // reached the end; with no interfaces it ends at index 0.
    if (set != InfoSet || data->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA) || index >= Driver->interfaces.size())
        return FALSE;
    // Reserved carries the index to GetDeviceInterfaceDetail, so the detail call knows which
    // member it describes.
    data->Reserved = index;
    return TRUE;
}

BOOL WINAPI GetDeviceInterfaceDetail(HDEVINFO, PSP_DEVICE_INTERFACE_DATA data, PSP_DEVICE_INTERFACE_DETAIL_DATA_A detail,
                                     DWORD detailSize, PDWORD requiredSize, PSP_DEVINFO_DATA)
{
    const ScriptedInterface& member = Driver->interfaces[data->Reserved];
    std::string path = ScriptedPath(static_cast<int>(data->Reserved));
    // 4 bytes of size field, then the path and its terminator: "\\?\scripted#0" is 14 characters,
    // so 19 bytes unless the member reports its own size.
    DWORD needed = member.reportedDetailSize ? member.reportedDetailSize : DWORD(4 + path.size() + 1);
    if (requiredSize) *requiredSize = needed;
    // The size query passes no record: it reports the size and returns FALSE, and it is not logged
    // in detailSizeFields.
    if (!detail) return FALSE;
    Driver->detailSizeFields.push_back(detail->cbSize);
    // A record smaller than the size reported is refused, as is any read on a member scripted to
    // fail.
    if (member.detailFails || detailSize < needed) return FALSE;
    // Every byte after the size field becomes 'x', leaving the path with no terminator anywhere in
    // the record.
    if (member.unterminatedPath)
        memset(detail->DevicePath, 'x', detailSize - 4);
    else
        memcpy(detail->DevicePath, path.c_str(), path.size() + 1);
    return TRUE;
}

// Balances GetClassDevs, so infoSetsOpen back at 0 means the link destroyed each set it was given.
BOOL WINAPI DestroyDeviceInfoList(HDEVINFO set)
{
    if (set != InfoSet) return FALSE;
    --Driver->infoSetsOpen;
    return TRUE;
}

HANDLE WINAPI CreateFile(LPCSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD disposition,
                         DWORD flags, HANDLE templateFile)
{
    // Every attempt is logged, failed ones included, so a test can see that a locked member was
    // tried.
    Driver->opens.push_back(ScriptedOpen{path, access, share, disposition, flags, security != nullptr,
                                         templateFile != nullptr});
    for (size_t index = 0; index < Driver->interfaces.size(); ++index) {
        if (ScriptedPath(int(index)) != path) continue;
        // A locked member gives INVALID_HANDLE_VALUE and does not count as open, so nothing is
        // left to close for it.
        if (Driver->interfaces[index].openFails) return INVALID_HANDLE_VALUE;
        ++Driver->handlesOpen;
        // The peak count shows whether the link closed a rejected handle before opening the next.
        if (Driver->handlesOpen > Driver->mostHandlesOpen) Driver->mostHandlesOpen = Driver->handlesOpen;
        return ScriptedHandle(int(index));
    }
    return INVALID_HANDLE_VALUE;
}

// Writes the member's scripted reply to Identify into words 2 and 3; LeavesWords returns them as
// the request sent them.
BOOL AnswerIdentify(ScriptedInterface::Identity identity, ControlRequest* reply)
{
    switch (identity) {
    case ScriptedInterface::Answers:
        reply->word2 = IdentityCode1;
        reply->word3 = IdentityCode2;
        return TRUE;
    case ScriptedInterface::WrongCodes:
        reply->word2 = IdentityCode1 + 1;
        reply->word3 = IdentityCode2;
        return TRUE;
    case ScriptedInterface::SwappedCodes:
        reply->word2 = IdentityCode2;
        reply->word3 = IdentityCode1;
        return TRUE;
    case ScriptedInterface::LeavesWords:
        return TRUE;
    case ScriptedInterface::FailsRequest:
        break;
    }
    // A failing driver writes codes that would pass, to show that they are not looked at.
    reply->word2 = IdentityCode1;
    reply->word3 = IdentityCode2;
    return FALSE;
}

BOOL WINAPI IoControl(HANDLE device, DWORD code, LPVOID in, DWORD inSize, LPVOID out, DWORD outSize,
                      LPDWORD returned, LPOVERLAPPED overlapped)
{
    // The call is logged first, so requests on an unknown handle still appear in io.
    ScriptedIo call = {device, code, in, inSize, out, outSize, returned != nullptr, overlapped != nullptr, {}};
    // At most one ControlRequest is copied, even if the link passes a larger buffer.
    if (in) memcpy(&call.sent, in, inSize < sizeof(call.sent) ? inSize : sizeof(call.sent));
    Driver->io.push_back(call);
    int index = InterfaceOf(device);
    if (index < 0) return FALSE;
    // The reply starts as a copy of the request, so with no answer function set, each request
    // succeeds and comes back unchanged.
    ControlRequest reply = call.sent;
    BOOL result = TRUE;
    if (reply.group == LinkGroup && reply.command == IdentifyCommand)
        result = AnswerIdentify(Driver->interfaces[size_t(index)].identity, &reply);
    else if (Driver->answer)
        result = Driver->answer(&reply);
    // Like a buffered driver, only a completed request comes back; but a failing Identify
    // comes back with passing codes, so that a link which ignored the result is caught.
    bool identify = reply.group == LinkGroup && reply.command == IdentifyCommand;
    if ((result || identify) && out && outSize >= sizeof(reply)) memcpy(out, &reply, sizeof(reply));
    // A failure reports 0 bytes returned; a success reports the full request size.
    if (returned) *returned = result ? sizeof(reply) : 0;
    return result;
}

// Refuses handles it never gave out; otherwise it logs the interface index in closed and lowers
// the open count.
BOOL WINAPI Close(HANDLE handle)
{
    int index = InterfaceOf(handle);
    if (index < 0) return FALSE;
    --Driver->handlesOpen;
    Driver->closed.push_back(index);
    return TRUE;
}

// Aggregate initialization fills DeviceApi's members in declaration order, so this order must
// follow that of the struct.
const DeviceApi Calls = {GetClassDevs, EnumDeviceInterfaces, GetDeviceInterfaceDetail, DestroyDeviceInfoList,
                         CreateFile,   IoControl,            Close};

}  // namespace

// Binding a null driver also unbinds the API table, so no call reaches a stale driver.
void BindScriptedDriver(ScriptedDriver* driver)
{
    Driver = driver;
    BindDeviceApi(driver ? &Calls : nullptr);
}

// The inverse of InterfaceOf: index 2 gives 0x0F00A008.
HANDLE ScriptedHandle(int index) { return reinterpret_cast<HANDLE>(FirstHandle + 4 * uintptr_t(index)); }

// CreateFile matches a path against this form to find the member being opened.
std::string ScriptedPath(int index)
{
    char path[64];
    snprintf(path, sizeof(path), "\\\\?\\scripted#%d", index);
    return path;
}
