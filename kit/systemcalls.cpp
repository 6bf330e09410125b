// The table of the system calls looked up at run time.
#include "kit/systemcalls.h"

#include "kit/systemlibrary.h"

namespace {

// The address of a call, as the call's own type: GetProcAddress answers a generic one.
template <class Function> void Resolve(HMODULE module, const char* name, Function* call)
{
    FARPROC address = module ? GetProcAddress(module, name) : nullptr;
    *call = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
}

KitSystemCalls LookUp()
{
    KitSystemCalls calls = {};
    HMODULE user32 = GetModuleHandleA("user32.dll");
    Resolve(user32, "SetProcessDpiAwarenessContext", &calls.setProcessDpiAwarenessContext);
    Resolve(user32, "GetDpiForWindow", &calls.getDpiForWindow);
    Resolve(user32, "GetSystemMetricsForDpi", &calls.getSystemMetricsForDpi);
    Resolve(user32, "AdjustWindowRectExForDpi", &calls.adjustWindowRectExForDpi);
    Resolve(user32, "SetProcessDPIAware", &calls.setProcessDpiAware);
    // Loaded once, never freed: the table keeps its address for the life of the process.
    Resolve(LoadSystemLibrary(L"shcore.dll"), "SetProcessDpiAwareness", &calls.setProcessDpiAwareness);
    return calls;
}

}  // namespace

const KitSystemCalls& KitSystem()
{
    static const KitSystemCalls calls = LookUp();
    return calls;
}
