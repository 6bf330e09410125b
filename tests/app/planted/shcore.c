/* A library that bears the name of a system library, for the test that plants it beside a
   copy of the desk (tests/app/systemlibrary_test.cpp). Whenever a process loads it, it
   creates the file that OSTRA_PLANTED_MARK names: a mark that it ran. */
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    (void)instance;
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH) {
        wchar_t path[MAX_PATH];
        DWORD length = GetEnvironmentVariableW(L"OSTRA_PLANTED_MARK", path, MAX_PATH);
        if (length > 0 && length < MAX_PATH) {
            HANDLE mark = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
            if (mark != INVALID_HANDLE_VALUE) CloseHandle(mark);
        }
    }
    return TRUE;
}
