// The skin cache: one load per name, the "NotFound" box, case-sensitive names, release,
// a full table and names too long for an entry.
#include <ctype.h>

#include <set>
#include <string>

#include "kit/toggle.h"
#include "tests/kit/kit_fixture.h"

using namespace kittest;

namespace {

int EntriesNamed(const char* name)
{
    int count = 0;
    for (const SkinEntry& entry : SkinCache) count += lstrcmpA(entry.name, name) == 0 ? 1 : 0;
    return count;
}

int EntryOf(HBITMAP bitmap)
{
    for (int i = 0; i < SkinCacheSize; ++i) {
        if (SkinCache[i].bitmap == bitmap) return i;
    }
    return -1;
}

bool CacheIsEmpty()
{
    for (const SkinEntry& entry : SkinCache) {
        if (entry.bitmap || entry.name[0]) return false;
    }
    return true;
}

// The name with the letters whose bit is set in mask upper-cased.
std::string CaseVariant(const std::string& name, unsigned mask)
{
    std::string variant = name;
    unsigned bit = 0;
    for (char& c : variant) {
        if (isalpha(static_cast<unsigned char>(c))) {
            if (mask & (1u << bit)) c = char(toupper(static_cast<unsigned char>(c)));
            ++bit;
        }
    }
    return variant;
}

}  // namespace

using SkinCacheTest = KitTest;

TEST_F(SkinCacheTest, TwoSwitchesWithTheSameImagesShareOneLoadedBitmap)
{
    HWND first = CreateToggle(Module(), parent(), 1, 0, 0, "line-2", "line-1");
    HWND second = CreateToggle(Module(), parent(), 2, 0, 20, "line-2", "line-1");
    ToggleState* a = KitState<ToggleState>(first);
    ToggleState* b = KitState<ToggleState>(second);

    ASSERT_NE(a->onBitmap, nullptr);
    EXPECT_EQ(a->onBitmap, b->onBitmap);
    EXPECT_EQ(a->offBitmap, b->offBitmap);
    EXPECT_EQ(EntriesNamed("line-2"), 1);
    EXPECT_EQ(EntriesNamed("line-1"), 1);
}

// The cache loads device-independent bitmaps (cheap to select for drawing); the pixels are
// those that LoadBitmapA gives for the same resource.
TEST_F(SkinCacheTest, EverySkinOfThePanelHasThePixelsOfItsResource)
{
    const char* const names[] = {"background", "line-1", "line-2", "cd-rom-1", "cd-rom-2", "mic-1", "mic-2",
                                 "All-1", "All-2", "20dB-1", "20dB-2", "phantom-1", "phantom-2",
                                 "inputmonitor-1", "inputmonitor-2", "fade2", "fade-button-1", "fade-button-2",
                                 "PeakBar"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        HBITMAP skin = GetSkin(Module(), name);
        ASSERT_NE(skin, nullptr);
        DIBSECTION dib = {};
        EXPECT_EQ(GetObjectA(skin, sizeof(dib), &dib), int(sizeof(dib)));
        HBITMAP resource = LoadBitmapA(Module(), name);
        EXPECT_TRUE(testui::PictureOf(skin).Same(testui::PictureOf(resource)));
        DeleteObject(resource);
    }
}

TEST_F(SkinCacheTest, AMissingNameShowsOneNotFoundBoxThenAnswersNullSilentlyUntilItsEntryIsReused)
{
    testui::MessageBoxCloser closer;

    EXPECT_EQ(GetSkin(Module(), "no-such-skin"), nullptr);
    ASSERT_EQ(closer.Boxes().size(), 1u);
    EXPECT_EQ(closer.Boxes()[0].caption, "NotFound");
    EXPECT_EQ(closer.Boxes()[0].text, "no-such-skin");

    EXPECT_EQ(GetSkin(Module(), "no-such-skin"), nullptr);
    EXPECT_EQ(closer.Boxes().size(), 1u);

    // The failed name's entry is free: the next new name takes it, and the failed name is
    // then looked for afresh.
    HBITMAP line = GetSkin(Module(), "line-1");
    EXPECT_EQ(EntryOf(line), 0);
    EXPECT_EQ(GetSkin(Module(), "no-such-skin"), nullptr);
    EXPECT_EQ(closer.Boxes().size(), 2u);
}

TEST_F(SkinCacheTest, ANullOrEmptyNameAnswersNullWithoutABox)
{
    testui::MessageBoxCloser closer;
    EXPECT_EQ(GetSkin(Module(), nullptr), nullptr);
    EXPECT_EQ(GetSkin(Module(), ""), nullptr);
    EXPECT_TRUE(closer.Boxes().empty());
    EXPECT_TRUE(CacheIsEmpty());
}

TEST_F(SkinCacheTest, NamesDifferingInCaseLoadTheSameResourceTwiceIntoTwoEntries)
{
    HBITMAP lower = GetSkin(Module(), "line-2");
    HBITMAP upper = GetSkin(Module(), "LINE-2");

    ASSERT_NE(lower, nullptr);
    ASSERT_NE(upper, nullptr);
    EXPECT_NE(lower, upper);
    EXPECT_STREQ(SkinCache[0].name, "line-2");
    EXPECT_STREQ(SkinCache[1].name, "LINE-2");
    EXPECT_TRUE(testui::PictureOf(lower).Same(testui::PictureOf(upper)));
    EXPECT_EQ(GetSkin(Module(), "LINE-2"), upper);
}

TEST_F(SkinCacheTest, ReleaseDeletesEveryBitmapAndTheNextLoadTakesTheFirstEntry)
{
    HBITMAP line = GetSkin(Module(), "line-1");
    HBITMAP mic = GetSkin(Module(), "mic-1");
    ASSERT_EQ(EntryOf(mic), 1);

    ReleaseSkins();

    EXPECT_TRUE(CacheIsEmpty());
    EXPECT_EQ(GetObjectType(line), 0u);
    EXPECT_EQ(GetObjectType(mic), 0u);
    HBITMAP again = GetSkin(Module(), "mic-1");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(EntryOf(again), 0);
    EXPECT_STREQ(SkinCache[0].name, "mic-1");
}

// The 256 spellings of "gangmode-1" fill the table with 256 bitmaps of one resource.
TEST_F(SkinCacheTest, AFullTableKeepsEveryBitmapForReleaseAndAnswersNewNamesWithNull)
{
    testui::MessageBoxCloser closer;
    std::set<HBITMAP> loaded;
    for (unsigned mask = 0; mask < 256; ++mask) {
        HBITMAP bitmap = GetSkin(Module(), CaseVariant("gangmode-1", mask).c_str());
        ASSERT_NE(bitmap, nullptr) << mask;
        loaded.insert(bitmap);
    }
    ASSERT_EQ(loaded.size(), 256u);
    ASSERT_TRUE(closer.Boxes().empty());

    EXPECT_EQ(GetSkin(Module(), "gangmode-2"), nullptr);
    ASSERT_EQ(closer.Boxes().size(), 1u);
    EXPECT_EQ(closer.Boxes()[0].caption, "NotFound");
    EXPECT_EQ(closer.Boxes()[0].text, "gangmode-2");
    EXPECT_EQ(EntriesNamed("gangmode-2"), 0);

    // Names already in the table still answer.
    EXPECT_EQ(GetSkin(Module(), "GANGMODE-1"), SkinCache[255].bitmap);
    EXPECT_EQ(closer.Boxes().size(), 1u);

    ReleaseSkins();
    for (HBITMAP bitmap : loaded) EXPECT_EQ(GetObjectType(bitmap), 0u);
}

// Resource names of the form "#number" may carry leading zeros, which gives long names for
// the numbered bitmaps of user32: these two share their first 31 characters.
TEST_F(SkinCacheTest, NamesLongerThanAnEntryNeverAnswerForAnotherName)
{
    testui::MessageBoxCloser closer;
    HINSTANCE user32 = GetModuleHandleA("user32.dll");
    const std::string zeros(34, '0');
    const std::string closeName = "#" + zeros + "32754";   // OBM_CLOSE
    const std::string arrowName = "#" + zeros + "32753";   // OBM_UPARROW
    const std::string shortened = closeName.substr(0, 31);
    ASSERT_EQ(shortened, arrowName.substr(0, 31));
    HBITMAP probe = LoadBitmapA(user32, MAKEINTRESOURCEA(32754));
    ASSERT_NE(probe, nullptr);
    DeleteObject(probe);

    HBITMAP close = GetSkin(user32, closeName.c_str());
    HBITMAP arrow = GetSkin(user32, arrowName.c_str());
    ASSERT_NE(close, nullptr);
    ASSERT_NE(arrow, nullptr);
    EXPECT_NE(close, arrow);
    EXPECT_FALSE(testui::PictureOf(close).Same(testui::PictureOf(arrow)));
    EXPECT_EQ(GetSkin(user32, shortened.c_str()), nullptr);
    EXPECT_TRUE(closer.Boxes().size() == 1u && closer.Boxes()[0].text == shortened);
    for (const SkinEntry& entry : SkinCache) EXPECT_LT(lstrlenA(entry.name), 32);

    // Both stay in the table for release, although no lookup shares them.
    ASSERT_NE(EntryOf(close), -1);
    ASSERT_NE(EntryOf(arrow), -1);
    ReleaseSkins();
    EXPECT_EQ(GetObjectType(close), 0u);
    EXPECT_EQ(GetObjectType(arrow), 0u);
}

TEST_F(SkinCacheTest, AMissingLongNameIsReportedWhole)
{
    testui::MessageBoxCloser closer;
    const std::string name(40, 'x');
    EXPECT_EQ(GetSkin(Module(), name.c_str()), nullptr);
    ASSERT_EQ(closer.Boxes().size(), 1u);
    EXPECT_EQ(closer.Boxes()[0].text, name);
    EXPECT_TRUE(CacheIsEmpty());
}

// Names of 31 characters (the most an entry keeps), 32 and 200, for a bitmap that exists
// (user32's close button under a zero-padded number) and for one that does not.
TEST_F(SkinCacheTest, ANameOfThirtyOneCharactersIsKeptLongerOnesAreLoadedAgainEachTime)
{
    HINSTANCE user32 = GetModuleHandleA("user32.dll");
    for (size_t length : {31u, 32u, 200u}) {
        testui::MessageBoxCloser closer;
        const std::string present = "#" + std::string(length - 6, '0') + "32754";
        const std::string missing(length, 'x');
        const bool kept = length <= 31;

        HBITMAP first = GetSkin(user32, present.c_str());
        ASSERT_NE(first, nullptr) << length;
        HBITMAP second = GetSkin(user32, present.c_str());
        EXPECT_EQ(second == first, kept) << length;
        EXPECT_EQ(EntriesNamed(present.c_str()), kept ? 1 : 0) << length;
        EXPECT_NE(EntryOf(second), -1) << length << ": kept for release";

        EXPECT_EQ(GetSkin(user32, missing.c_str()), nullptr) << length;
        EXPECT_EQ(GetSkin(user32, missing.c_str()), nullptr) << length;
        // A name the table keeps is reported once; one it cannot keep, at each load.
        ASSERT_EQ(closer.Boxes().size(), kept ? 1u : 2u) << length;
        EXPECT_EQ(closer.Boxes()[0].text, missing) << length;
        EXPECT_EQ(closer.Boxes()[0].caption, "NotFound") << length;

        ReleaseSkins();
        EXPECT_EQ(GetObjectType(first), 0u) << length;
        EXPECT_EQ(GetObjectType(second), 0u) << length;
        EXPECT_TRUE(CacheIsEmpty()) << length;
    }
}
