#include "kit/systemlibrary.h"

#include <string>

namespace {

// A loader that takes the LOAD_LIBRARY_SEARCH_ flags also has AddDllDirectory: a loader
// without it refuses them.
bool LoaderSearchesBySystemFolder()
{
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    return kernel && GetProcAddress(kernel, "AddDllDirectory");
}

}  // namespace

HMODULE LoadSystemLibrary(const wchar_t* name)
{
    if (LoaderSearchesBySystemFolder()) return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    wchar_t folder[MAX_PATH];
    UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    std::wstring path = std::wstring(folder, length) + L"\\" + name;
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
