// The tests run in the checked build: an out-of-range index, a signed overflow, a bad shift
// or an overlong copy traps and ends the process at once with a non-zero code, so the test
// that hits one fails instead of passing. Each fault is tried in a child process (this test
// executable, told by an environment variable to run the fault before any test); no crash
// dialog may keep it waiting.
#include <gtest/gtest.h>

#include <windows.h>
#include <stdlib.h>
#include <string.h>

#include <string>

namespace {

const char FaultVariable[] = "OSTRA_FAULT";

// Compiled with the checked flags, as the program is; the volatile arguments keep the
// compiler from seeing the faults coming.
int Table[4] = {1, 2, 3, 4};
int ReadTable(volatile int index) { return Table[index]; }
int AddOne(volatile int value) { return value + 1; }
int ShiftOne(volatile int bits) { return 1 << bits; }
int CopyInto8(volatile int length)
{
    char source[32] = "a text longer than the buffer";
    char buffer[8];
    memcpy(buffer, source, static_cast<size_t>(length));
    return buffer[0];
}

int RunFault(const std::string& fault)
{
    if (fault == "index") return ReadTable(4);
    if (fault == "overflow") return AddOne(0x7FFFFFFF);
    if (fault == "shift") return ShiftOne(40);
    if (fault == "copy") return CopyInto8(16);
    // "none": the same helpers within their bounds.
    return ReadTable(3) + AddOne(1) + ShiftOne(3) + CopyInto8(8);
}

// The child process: when the variable names a fault, the fault runs before any test, and
// a child that survives it ends with 0.
const int ChildRun = [] {
    const char* fault = getenv(FaultVariable);
    if (fault) ExitProcess(RunFault(fault) > 0 ? 0 : 1);
    return 0;
}();

// Runs this executable as the child of the fault named; the child's exit code, or
// STILL_ACTIVE when it has not ended after a minute (a crash dialog waiting for a person).
DWORD ExitCodeOfChild(const char* fault)
{
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, sizeof(self));
    std::string command = std::string("\"") + self + "\" --gtest_filter=-*";
    SetEnvironmentVariableA(FaultVariable, fault);
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION child = {};
    std::string line = command;
    BOOL started = CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child);
    SetEnvironmentVariableA(FaultVariable, nullptr);
    if (!started) return static_cast<DWORD>(-1);
    DWORD code = STILL_ACTIVE;
    if (WaitForSingleObject(child.hProcess, 60000) == WAIT_OBJECT_0) GetExitCodeProcess(child.hProcess, &code);
    else TerminateProcess(child.hProcess, 1);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    return code;
}

}  // namespace

TEST(CheckedBuild, EachFaultEndsItsProcessAtOnceWithANonZeroCode)
{
#ifndef OSTRA_CHECKED_BUILD
    GTEST_SKIP() << "faults trap only in the checked build";
#endif
    EXPECT_EQ(ExitCodeOfChild("none"), 0u) << "the child runs and passes without a fault";
    for (const char* fault : {"index", "overflow", "shift", "copy"}) {
        DWORD code = ExitCodeOfChild(fault);
        EXPECT_NE(code, 0u) << fault;
        EXPECT_NE(code, STILL_ACTIVE) << fault << ": the process waits instead of ending";
        EXPECT_EQ(code, static_cast<DWORD>(STATUS_ILLEGAL_INSTRUCTION)) << fault << ": a trap";
    }
}

TEST(CheckedBuild, TheTestPrefixOpensNoCrashDialog)
{
    HKEY key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\WineDbg", 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD show = 1, size = sizeof(show), type = 0;
    LONG status = RegQueryValueExA(key, "ShowCrashDialog", nullptr, &type, reinterpret_cast<BYTE*>(&show), &size);
    RegCloseKey(key);
    ASSERT_EQ(status, ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(show, 0u);
}
