// The user's presets folder, as the desk and ostractl both keep it: stored, listed, read and
// deleted by name; bad names and bad files refused with a clear message, nothing left behind
// and nothing outside the folder touched.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "mixer/presets.h"
#include "mixer/remote.h"
#include "remote/presettext.h"
#include "tests/support/files.h"
#include "tests/support/presets.h"
#include "tests/support/program.h"

using testpresets::Playback;
using testpresets::Recording;
using testpresets::TextOf;

namespace {

// The latency is copied by hand and the rest goes through ApplyRemoteChanges; starting from
// another record makes any field the preset failed to set keep that record's value and fail the
// comparison.
MixerSettings Loaded(const RemoteRequest& preset, MixerSettings over)
{
    over.latency = preset.latency;
    ApplyRemoteChanges(preset, &over);
    return over;
}

// A valid preset padded with '#' to 10 MiB, so only its size makes it bad; the expected message
// cites a 64 KiB limit.
std::string TenMegabytes()
{
    std::string text = TextOf(Recording());
    text.resize(10 * 1024 * 1024, '#');
    return text;
}

// Fixed seed and constants give the same 3000 bytes on every run, each the top byte of the new
// state.
std::string RandomBytes()
{
    std::string noise;
    uint32_t seed = 2024;
    for (int i = 0; i < 3000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        noise += static_cast<char>(seed >> 24);
    }
    return noise;
}

}  // namespace

TEST(PresetsFolder, IsTheUsersApplicationDataFolderOfTheProgram)
{
    testpresets::OwnPresetsFolder own;
    // The folder sits under the user's application data as TARNEX\Ostra\Presets.
    EXPECT_EQ(Utf8Text(PresetsFolder().c_str()), own.AppData() + "\\TARNEX\\Ostra\\Presets");
    // A folder that does not exist yet is read as no presets, not as an error.
    EXPECT_TRUE(ListPresets().empty()) << "no folder yet: no presets";
}

TEST(PresetsFolder, StoresListsReadsAndDeletesPresetsByName)
{
    testpresets::OwnPresetsFolder own;
    std::string problem;
    ASSERT_TRUE(StorePreset("Recording", Recording(), &problem)) << problem;
    ASSERT_TRUE(StorePreset("playback", Playback(), &problem)) << problem;
    // Spaces and & are allowed in a name.
    ASSERT_TRUE(StorePreset("Night & day", testprog::Defaults(), &problem)) << problem;
    EXPECT_EQ(ReadBytes(own.PathOf("Recording")), TextOf(Recording())) << "the file ostractl save writes";
    // Entries come in byte order, upper case first (N, R, p); ListPresets below puts them in an
    // order that ignores case.
    EXPECT_EQ(own.Entries(), (std::vector<std::string>{"Night & day.preset", "Recording.preset", "playback.preset"}))
        << "nothing else: no file of the writing is left";

    // In alphabetical order, without regard to case; a file that is no preset's name is no preset.
    own.Write("notes", "");
    WriteBytes(own.Folder() + "\\readme.txt", "x");
    EXPECT_EQ(ListPresets(), (std::vector<std::string>{"Night & day", "notes", "playback", "Recording"}));

    RemoteRequest preset;
    ASSERT_TRUE(ReadPreset("RECORDING", &preset, &problem)) << "names compare without regard to case";
    // Loaded starts from Playback, so the comparison holds only if the file carried every setting
    // of Recording.
    EXPECT_TRUE(SameRecord(Loaded(preset, Playback()), Recording()));
    std::string spelt;
    // PresetExists finds the name in any case and gives back the spelling on disk.
    EXPECT_TRUE(PresetExists("recording", &spelt));
    EXPECT_EQ(spelt, "Recording");

    // Stored again under the name in another case: one preset, the new settings.
    ASSERT_TRUE(StorePreset("RECORDING", Playback(), &problem)) << problem;
    ASSERT_TRUE(ReadPreset("Recording", &preset, &problem)) << problem;
    EXPECT_TRUE(PresetMatches(preset, Playback()));
    EXPECT_FALSE(PresetMatches(preset, Recording()));
    EXPECT_EQ(ListPresets().size(), 4u);

    // ReadPresets skips the empty notes file, leaving Night & day, Recording and playback.
    std::vector<KnownPreset> presets = ReadPresets();
    ASSERT_EQ(presets.size(), 3u) << "the empty file reads as no preset";
    // The result points into presets, so it stays valid only while that vector lives.
    const KnownPreset* current = MatchingPreset(presets, testprog::Defaults());
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->name, "Night & day");

    // Deleting by a name in another case works; the second delete finds nothing and says so.
    ASSERT_TRUE(DeletePreset("PLAYBACK", &problem)) << problem;
    EXPECT_FALSE(PresetExists("playback"));
    EXPECT_FALSE(DeletePreset("playback", &problem));
    EXPECT_EQ(problem, "there is no preset named \"playback\"");
}

// Each bad name and bad file is refused with its message; nothing is written, nothing left
// behind, and what was in the folder (and beside it) is as it was.
TEST(PresetsFolder, BadNamesAndBadFilesAreRefusedWithAClearMessageAndTouchNothing)
{
    // prepare sets up the folder, attempt must return false and fill problem, and problem here is
    // only the start of the expected text; the lambdas capture nothing, so they convert to plain
    // function pointers.
    struct Case {
        const char* what;
        void (*prepare)(const testpresets::OwnPresetsFolder& own);
        bool (*attempt)(std::string* problem);
        const char* problem;  // its start
    } const cases[] = {
        {"random bytes", [](const testpresets::OwnPresetsFolder& own) { own.Write("Noise", RandomBytes()); },
         [](std::string* p) {
             RemoteRequest r;
             return ReadPreset("Noise", &r, p);
         },
         "Noise.preset:1: not an OSTRA preset (its first line must read \"OSTRA preset 1\")"},
        {"a file of 10 MB", [](const testpresets::OwnPresetsFolder& own) { own.Write("Big", TenMegabytes()); },
         [](std::string* p) {
             RemoteRequest r;
             return ReadPreset("Big", &r, p);
         },
         "Big.preset: not a preset (larger than 64 KiB)"},
        {"a file cut short",
         [](const testpresets::OwnPresetsFolder& own) { own.Write("Cut", TextOf(Recording()).substr(0, 60)); },
         [](std::string* p) {
             RemoteRequest r;
             return ReadPreset("Cut", &r, p);
         },
         "Cut.preset:"},
        {"no such preset", [](const testpresets::OwnPresetsFolder&) {},
         [](std::string* p) {
             RemoteRequest r;
             return ReadPreset("Nothing", &r, p);
         },
         "there is no preset named \"Nothing\""},
        {"a name with ..\\", [](const testpresets::OwnPresetsFolder&) {},
         [](std::string* p) { return StorePreset("..\\Ostra", Recording(), p); },
         "a name may not contain a path separator (\\ or /)"},
        {"..\\ to read", [](const testpresets::OwnPresetsFolder& own) { own.Write("x", TextOf(Recording())); },
         [](std::string* p) {
             RemoteRequest r;
             return ReadPreset("..\\Presets\\x", &r, p);
         },
         "a name may not contain a path separator (\\ or /)"},
        {"..\\ to delete", [](const testpresets::OwnPresetsFolder& own) { own.Write("x", TextOf(Recording())); },
         [](std::string* p) { return DeletePreset("..\\Presets\\x", p); },
         "a name may not contain a path separator (\\ or /)"},
        {"a reserved name", [](const testpresets::OwnPresetsFolder&) {},
         [](std::string* p) { return StorePreset("CON", Recording(), p); },
         "\"CON\" is a name that Windows keeps for a device"},
        {"a folder that cannot be created",
         [](const testpresets::OwnPresetsFolder& own) { WriteBytes(own.AppData() + "\\TARNEX", "in the way"); },
         [](std::string* p) { return StorePreset("Recording", Recording(), p); },
         "cannot create the presets folder "},
        {"a folder where the preset cannot be written",
         [](const testpresets::OwnPresetsFolder& own) {
             // Writing and deleting x leaves the folder there but empty; a folder named
             // Recording.preset then stands where the preset must be written.
             own.Write("x", "");
             DeleteFileA(own.PathOf("x").c_str());
             CreateDirectoryA(own.PathOf("Recording").c_str(), nullptr);
         },
         [](std::string* p) { return StorePreset("Recording", Recording(), p); },
         "Recording.preset: cannot write it: "},
        {"settings that no preset holds", [](const testpresets::OwnPresetsFolder&) {},
         [](std::string* p) {
             MixerSettings s = Recording();
             // 100 is a latency that no preset holds, so the store must refuse it.
             s.latency = 100;
             return StorePreset("Odd", s, p);
         },
         "Odd.preset: latency=100: no preset holds the card's value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts in a fresh folder of its own.
        testpresets::OwnPresetsFolder own;
        c.prepare(own);
        std::vector<std::string> before = own.Entries();
        std::string besideBefore = ReadBytes(own.AppData() + "\\TARNEX");
        std::string problem;
        EXPECT_FALSE(c.attempt(&problem));
        EXPECT_EQ(problem.compare(0, strlen(c.problem), c.problem), 0) << problem;
        EXPECT_EQ(own.Entries(), before) << "nothing left behind in the folder";
        EXPECT_EQ(ReadBytes(own.AppData() + "\\TARNEX"), besideBefore);
        EXPECT_EQ(GetFileAttributesA((own.AppData() + "\\TARNEX\\Ostra\\Ostra.preset").c_str()),
                  INVALID_FILE_ATTRIBUTES);
    }
}
