// The system libraries that the program loads at run time come from the system folder alone:
// a library of the same name planted beside the program, or in the folder it starts in, never
// runs in it.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "kit/systemlibrary.h"
#include "mixer/presets.h"
#include "tests/support/files.h"
#include "tests/support/program.h"

namespace {

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::wstring Wide(const std::string& text) { return WideText(text); }

// The folder of a module, as its file name says.
std::wstring FolderOf(HMODULE module)
{
    wchar_t path[MAX_PATH] = {};
    DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L"\\/"));
}

// A folder of the test's own holding a program of the kit's that starts as the desk does
// (tests/app/planted/loadprobe.cpp) and, beside it, the planted library that marks a file
// when it runs (tests/app/planted/shcore.c).
class PlantedLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = Wide(FreshTempPath("pla"));
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
        program = folder + L"\\ostra-loadprobe.exe";
        planted = folder + L"\\shcore.dll";
        mark = folder + L"\\planted-library-ran";
        ASSERT_TRUE(CopyFileW(Wide(testprog::BuiltProgramPath("tests\\planted\\ostra-loadprobe.exe")).c_str(),
                              program.c_str(), TRUE));
        ASSERT_TRUE(CopyFileW(Wide(testprog::BuiltProgramPath("tests\\planted\\shcore.dll")).c_str(), planted.c_str(),
                              TRUE));
        SetEnvironmentVariableW(L"OSTRA_PLANTED_MARK", mark.c_str());
    }

    void TearDown() override
    {
        SetEnvironmentVariableW(L"OSTRA_PLANTED_MARK", nullptr);
        for (const std::wstring& file : {program, planted, mark}) DeleteFileW(file.c_str());
        RemoveDirectoryW(folder.c_str());
    }

    std::wstring folder, program, planted, mark;
};

}  // namespace

// The planted library does run where a program loads it (so that its mark means something);
// the program started from its folder, with that folder as its current one, declares its DPI
// awareness as the desk does (which looks up shcore.dll) without ever running it.
TEST_F(PlantedLibrary, ALibraryPlantedBesideTheProgramNeverRunsInIt)
{
    HMODULE loaded = LoadLibraryW(planted.c_str());
    ASSERT_NE(loaded, nullptr);
    FreeLibrary(loaded);
    ASSERT_TRUE(Exists(mark)) << "the planted library marks its file when it runs";
    ASSERT_TRUE(DeleteFileW(mark.c_str()));

    std::wstring line = L"\"" + program + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessW(program.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                               &startup, &process));
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_EQ(code, 0u);
    EXPECT_FALSE(Exists(mark)) << "the program ran the library planted beside it";
}

// In this process too: the library comes from the system folder, and its call is there.
TEST(SystemLibrary, ComesFromTheSystemFolder)
{
    wchar_t system[MAX_PATH] = {};
    UINT length = GetSystemDirectoryW(system, MAX_PATH);
    ASSERT_GT(length, 0u);
    HMODULE shcore = LoadSystemLibrary(L"shcore.dll");
    ASSERT_NE(shcore, nullptr);
    EXPECT_EQ(lstrcmpiW(FolderOf(shcore).c_str(), system), 0);
    EXPECT_NE(GetProcAddress(shcore, "SetProcessDpiAwareness"), nullptr);
    EXPECT_EQ(LoadSystemLibrary(L"no-such-library.dll"), nullptr);
}
