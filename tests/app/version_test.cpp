// The version information that the file's properties show, from the project's version, and
// no manifest that names an execution level: such a manifest turns off the registry
// virtualization that lets a standard user's window position be stored under
// HKEY_LOCAL_MACHINE.
#include <gtest/gtest.h>

#include <windows.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "tests/support/program.h"

namespace {

// The version the build gave the executables (the CMake project's), "3.2.0.N".
const char BuiltVersion[] = OSTRA_BUILT_VERSION;

// VersionInfo copies a file's whole version resource into block_; Present reports whether that
// copy succeeded.
class VersionInfo {
public:
    explicit VersionInfo(const std::string& path)
    {
        DWORD unused = 0;
        DWORD size = GetFileVersionInfoSizeA(path.c_str(), &unused);
        // A size of 0 means the file has no version resource, so block_ stays empty and Present is
        // false.
        if (size == 0) return;
        block_.resize(size);
        // A failed read clears the buffer, so Present reports no resource rather than a
        // half-filled one.
        if (!GetFileVersionInfoA(path.c_str(), 0, size, block_.data())) block_.clear();
    }
    bool Present() const { return !block_.empty(); }

    VS_FIXEDFILEINFO Fixed() const
    {
        VS_FIXEDFILEINFO* info = nullptr;
        UINT length = 0;
        VerQueryValueA(block_.data(), "\\", reinterpret_cast<void**>(&info), &length);
        // The root query "\\" returns the fixed-size part; a missing or short answer yields a
        // zeroed struct, which then fails the signature check.
        return info && length >= sizeof(*info) ? *info : VS_FIXEDFILEINFO{};
    }

    // A text of the first language block that the translation table names.
    std::string Text(const char* name) const
    {
        struct Translation {
            WORD language, codePage;
        }* translation = nullptr;
        UINT length = 0;
        if (!VerQueryValueA(block_.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                            &length) ||
            length < sizeof(*translation)) {
            return "";
        }
        char path[128];
        // The key is built from the language and the code page, each as four lower-case hex
        // digits: language 0x0409 with code page 0x04b0 gives
        // "\\StringFileInfo\\040904b0\\FileVersion".
        snprintf(path, sizeof(path), "\\StringFileInfo\\%04x%04x\\%s", translation->language, translation->codePage,
                 name);
        char* text = nullptr;
        // A missing string gives "", which then fails the EXPECT that compares against it.
        if (!VerQueryValueA(block_.data(), path, reinterpret_cast<void**>(&text), &length) || !text) return "";
        return text;
    }

private:
    std::vector<char> block_;
};

std::string VersionText(DWORD high, DWORD low)
{
    return std::to_string(HIWORD(high)) + "." + std::to_string(LOWORD(high)) + "." + std::to_string(HIWORD(low)) +
           "." + std::to_string(LOWORD(low));
}

// The callback receives the address of the collecting string through the LONG_PTR. It returns TRUE
// even when it cannot find a resource, so the enumeration goes on to the next one.
BOOL CALLBACK CollectManifest(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR found)
{
    HRSRC resource = FindResourceA(module, name, type);
    if (!resource) return TRUE;
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(module, resource)));
    // Resource bytes carry no terminating zero, so the length comes from SizeofResource.
    if (bytes) reinterpret_cast<std::string*>(found)->append(bytes, SizeofResource(module, resource));
    return TRUE;
}

// The text of every manifest resource of an executable, joined.
std::string ManifestsOf(const std::string& path)
{
    std::string found;
    // Loading the file as a data file maps its resources without running any of its code.
    HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return "<cannot be loaded>";
    // 24 is RT_MANIFEST; an executable with no manifest leaves found empty.
    EnumResourceNamesA(module, MAKEINTRESOURCEA(24), CollectManifest, reinterpret_cast<LONG_PTR>(&found));
    FreeLibrary(module);
    return found;
}

}  // namespace

TEST(Version, TheProgramFileCarriesTheProjectVersionAndItsNames)
{
    const std::string program = testprog::BuiltProgramPath("ostradesk-sim.exe");
    VersionInfo info(program);
    ASSERT_TRUE(info.Present()) << program;

    VS_FIXEDFILEINFO fixed = info.Fixed();
    // Every VS_FIXEDFILEINFO carries this signature, so a zeroed struct returned by Fixed fails
    // here.
    EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(VersionText(fixed.dwFileVersionMS, fixed.dwFileVersionLS), BuiltVersion);
    EXPECT_EQ(VersionText(fixed.dwProductVersionMS, fixed.dwProductVersionLS), BuiltVersion);
    // rfind starting at position 0 returns 0 only when the version begins with "3.2.0.".
    EXPECT_EQ(std::string(BuiltVersion).rfind("3.2.0.", 0), 0u);
    EXPECT_EQ(fixed.dwFileType, static_cast<DWORD>(VFT_APP));

    EXPECT_EQ(info.Text("FileVersion"), BuiltVersion);
    EXPECT_EQ(info.Text("ProductVersion"), BuiltVersion);
    EXPECT_EQ(info.Text("CompanyName"), "TARNEX");
    EXPECT_EQ(info.Text("ProductName"), "OSTRA v3.2 control desk");
    EXPECT_EQ(info.Text("OriginalFilename"), "ostradesk-sim.exe");
    EXPECT_NE(info.Text("FileDescription").find("simulated card"), std::string::npos);
    EXPECT_NE(info.Text("LegalCopyright").find("TARNEX"), std::string::npos);
}

TEST(Version, TheProgramFileNamesNoExecutionLevel)
{
    std::string manifests = ManifestsOf(testprog::BuiltProgramPath("ostradesk-sim.exe"));
    EXPECT_EQ(manifests.find("requestedExecutionLevel"), std::string::npos) << manifests;
    // This check keeps a file that cannot be loaded from passing the check above without anything
    // being examined.
    EXPECT_EQ(manifests.find("<cannot be loaded>"), std::string::npos);
}
