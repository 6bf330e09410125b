// A driver of the tests' own behind the device seam: it publishes the interfaces a test
// describes, answers as it is told, and records every call the link makes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "device/device.h"
#include "device/device_api.h"

struct ScriptedInterface {
    enum Identity { Answers, WrongCodes, SwappedCodes, LeavesWords, FailsRequest };
    Identity identity = Answers;
    bool openFails = false;
    bool detailFails = false;
    DWORD reportedDetailSize = 0;  // 0: the size its path needs
    bool unterminatedPath = false;
};

// One DeviceIoControl as the driver saw it.
struct ScriptedIo {
    HANDLE device;
    DWORD code;
    const void* in;
    DWORD inSize;
    const void* out;
    DWORD outSize;
    bool returnedGiven;
    bool overlapped;
    ControlRequest sent;
};

struct ScriptedOpen {
    std::string path;
    DWORD access, share, disposition, flags;
    bool security, templateFile;
};

struct ScriptedDriver {
    std::vector<ScriptedInterface> interfaces;
    bool noInfoSet = false;
    // Answers every request but Identify: edits the reply in place and returns the result.
    // By default every request succeeds and the reply is the request.
    std::function<BOOL(ControlRequest*)> answer;

    // What the link did.
    int classDevsCalls = 0;
    GUID classAsked = {};
    DWORD classFlags = 0;
    int infoSetsOpen = 0;
    int handlesOpen = 0;
    int mostHandlesOpen = 0;
    std::vector<ScriptedOpen> opens;   // every CreateFile, in order
    std::vector<int> closed;           // interfaces whose handle was closed, in order
    std::vector<DWORD> detailSizeFields;  // the size field of each detail record the link passed
    std::vector<DWORD> dataSizeFields;    // the size field of each interface data record
    std::vector<ScriptedIo> io;
};

// Binds the driver's calls as the device calls; null unbinds. One driver at a time.
void BindScriptedDriver(ScriptedDriver* driver);

// The handle the driver gives for interface `index`, and its device path.
HANDLE ScriptedHandle(int index);
std::string ScriptedPath(int index);
