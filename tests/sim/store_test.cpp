// The record that the simulated card keeps between runs of the program.
#include <windows.h>

#include "sim/scenario.h"
#include "tests/sim/card_fixture.h"

namespace {

using Keeping = OnCard;

// Runs the program's part once: open, read the record, then keep `kept` if given.
MixerSettings OneRun(const std::string& scenario, const MixerSettings* kept)
{
    // Expects 0 from SimStart; the tests below expect 1 when a start reports a problem with the
    // kept record.
    EXPECT_EQ(0, SimStart(scenario.c_str()));
    EXPECT_EQ(1, OpenDevice());
    // The static record is returned by value, so each caller gets its own copy even though every
    // run overwrites the same static.
    static MixerSettings record;
    EXPECT_TRUE(GetSettings(&record));
    if (kept) {
        // StoreSettings gets a static copy of `kept`, not the caller's object.
        static MixerSettings copy;
        copy = *kept;
        EXPECT_TRUE(StoreSettings(&copy));
    }
    // Ends this run; the next OneRun starts the simulation again with SimStart, so each call acts
    // as one start of the program.
    CloseDevice();
    return record;
}

// Factory defaults with inputSource 2, latency 256 and reserved[39] set to -1, so the record
// differs from Defaults() both in named fields and inside reserved.
MixerSettings Changed()
{
    MixerSettings record;
    FillFactoryDefaults(&record);
    record.inputSource = 2;
    record.latency = 256;
    record.reserved[39] = -1;
    return record;
}

TEST_F(Keeping, AFileKeepsTheRecordForTheNextStart)
{
    std::string path = FreshTempPath("rec");
    MixerSettings changed = Changed();
    // The path is fresh, so the first run finds no file and reads the defaults, then stores the
    // changed record.
    EXPECT_TRUE(SameRecord(Defaults(), OneRun("store=" + path, &changed)));
    // The stored file holds exactly 228 bytes.
    EXPECT_EQ(228u, ReadBytes(path).size());
    // The second start reads back the changed record, and the simulation takes its latency, 256,
    // from it.
    EXPECT_TRUE(SameRecord(changed, OneRun("store=" + path, nullptr)));
    EXPECT_EQ(256u, SimLatency());
    DeleteFileA(path.c_str());
}

TEST_F(Keeping, AFileOfAnotherLengthGivesTheDefaultsAndIsReported)
{
    std::string path = FreshTempPath("rec");
    // Lengths 0, 100, 227 and 229: an empty file, a short one, and one byte either side of the 228
    // a record takes.
    for (size_t length : {size_t(0), size_t(100), size_t(227), size_t(229)}) {
        WriteBytes(path, std::string(length, '\x01'));
        // Each bad length makes the start return 1, name the path in its first problem and fall
        // back to the defaults; `<< length` labels a failure with the length that caused it.
        EXPECT_EQ(1, SimStart(("store=" + path).c_str())) << length;
        EXPECT_NE(std::string::npos, SimProblems()[0].find(path));
        EXPECT_TRUE(SameRecord(Defaults(), SimStoredRecord()));
    }
    DeleteFileA(path.c_str());
}

TEST_F(Keeping, InMemoryEveryStartBeginsWithTheDefaults)
{
    MixerSettings changed = Changed();
    // With store=none the record stored in this run is still held during the run, but the next
    // start begins again from the defaults.
    OneRun("store=none", &changed);
    EXPECT_TRUE(SameRecord(changed, SimStoredRecord()));
    EXPECT_TRUE(SameRecord(Defaults(), OneRun("store=none", nullptr)));
}

// The default keeps the record under HKEY_CURRENT_USER; the test removes its key after.
class InRegistry : public OnCard {
protected:
    // Removes any key left by an earlier run, so the first read in each test finds nothing stored.
    void SetUp() override { RegDeleteKeyA(HKEY_CURRENT_USER, SimStoreKey); }
    void TearDown() override
    {
        // The base fixture's teardown runs first, then the key is removed.
        OnCard::TearDown();
        RegDeleteKeyA(HKEY_CURRENT_USER, SimStoreKey);
    }
};

TEST_F(InRegistry, TheCurrentUsersKeyKeepsTheRecordAsBinary)
{
    MixerSettings changed = Changed();
    // An empty scenario uses the default store, the registry.
    EXPECT_TRUE(SameRecord(Defaults(), OneRun("", &changed)));

    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\OSTRA Simulated Card", 0, KEY_READ, &key));
    DWORD type = 0;
    DWORD size = 0;
    // A null data buffer makes the query report only the value's type and size.
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExA(key, SimStoreValue, nullptr, &type, nullptr, &size));
    RegCloseKey(key);
    EXPECT_EQ(DWORD(REG_BINARY), type);
    // The registry value is 228 bytes, the same length as the file.
    EXPECT_EQ(228u, size);

    EXPECT_TRUE(SameRecord(changed, OneRun("", nullptr)));
}

TEST_F(InRegistry, AValueOfAnotherLengthGivesTheDefaultsAndIsReported)
{
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, SimStoreKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                             &key, nullptr));
    // A 100-byte value whose first byte is 1 and whose other bytes are 0.
    const BYTE shortRecord[100] = {1};
    RegSetValueExA(key, SimStoreValue, 0, REG_BINARY, shortRecord, sizeof(shortRecord));
    RegCloseKey(key);
    // A null scenario uses the registry; the 100-byte value makes the start return 1, report "100
    // bytes" and use the defaults.
    EXPECT_EQ(1, SimStart(nullptr));
    EXPECT_NE(std::string::npos, SimProblems()[0].find("100 bytes"));
    EXPECT_TRUE(SameRecord(Defaults(), SimStoredRecord()));
}

}  // namespace
