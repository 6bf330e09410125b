// ostractl's text in any script: what it prints, errors included, is UTF-8 in a file or a
// pipe, whatever the system's code page, so that names in any language come out whole. (A
// console takes the same text as UTF-16: tests/ctl/console_text.py.)
#include <gtest/gtest.h>

#include <string>

#include "ctl/ctl.h"
#include "mixer/presets.h"
#include "mixer/remote.h"
#include "tests/support/child.h"
#include "tests/support/presets.h"

namespace {

// "Café", "録音" (recording) and "Ελληνικά" (Greek), spelt in UTF-8.
const char Cafe[] = "Caf\xC3\xA9";
const char Rokuon[] = "\xE9\x8C\xB2\xE9\x9F\xB3";
const char Greek[] = "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC";

testchild::Result Ctl(const std::vector<std::string>& args)
{
    return testchild::Run("ostractl-sim.exe", args, {"OSTRA_SIM=store=none"});
}

}  // namespace

TEST(OstractlText, NamesAndErrorsReachAFileOrAPipeAsUtf8)
{
    ASSERT_EQ(FindWindowA(DeskWindowClass, nullptr), nullptr) << "no desk may run";
    testpresets::OwnPresetsFolder own;
    std::string problem;
    for (const char* name : {Cafe, Rokuon, Greek}) {
        ASSERT_TRUE(StorePreset(name, testpresets::Recording(), &problem)) << problem;
    }

    testchild::Result r = Ctl({"presets"});
    EXPECT_EQ(r.code, 0u) << r.err;
    EXPECT_EQ(r.out, std::string("  ") + Cafe + "\n  " + Greek + "\n  " + Rokuon + "\n");

    const std::string missing = std::string(Rokuon) + " " + Greek;
    r = Ctl({"recall", missing});
    EXPECT_EQ(r.code, static_cast<DWORD>(ExitFile));
    EXPECT_EQ(r.err, "ostractl: there is no preset named \"" + missing + "\"\n");
    EXPECT_EQ(r.out, "");

    r = Ctl({"store", std::string(Cafe) + "?"});
    EXPECT_EQ(r.code, static_cast<DWORD>(ExitUsage));
    const std::string head = std::string("ostractl: store: ") + Cafe + "?: ";
    EXPECT_EQ(r.err.compare(0, head.size(), head), 0) << r.err;
}
