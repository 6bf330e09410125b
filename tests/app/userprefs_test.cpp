// The per-user choices under HKEY_CURRENT_USER: a value that is missing, of another type or
// of another size reads as missing, and a text is read whole or not at all.
#include <gtest/gtest.h>

#include <string>

#include "app/userprefs.h"

namespace {

const char ScratchName[] = "UserPrefsTestValue";

// Each test works on the single value ScratchName under UserChoicesKey, and TearDown deletes it so
// that no later test starts with one left over.
class UserChoices : public ::testing::Test {
protected:
    void TearDown() override { Remove(); }

    // Store writes the raw type, bytes and size without the program's own writers, so that a test
    // can plant values of a wrong type or size. Because ASSERT_EQ returns from this void helper
    // when the key cannot be created, the case then reads whatever was there before.
    static void Store(DWORD type, const void* data, DWORD size)
    {
        HKEY key;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, UserChoicesKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(key, ScratchName, 0, type, static_cast<const BYTE*>(data), size);
        RegCloseKey(key);
    }
    static void Remove()
    {
        HKEY key;
        // A key that does not exist yet has no value to delete, so Remove returns without an
        // error.
        if (RegOpenKeyExA(HKEY_CURRENT_USER, UserChoicesKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
        RegDeleteValueA(key, ScratchName);
        RegCloseKey(key);
    }
};

}  // namespace

TEST_F(UserChoices, ADwordIsReadOnlyWhenItIsAFourByteDword)
{
    Remove();
    // With no value stored, the fallback passed in, 77, comes back unchanged.
    EXPECT_EQ(UserDwordOr(ScratchName, 77), 77u);

    const DWORD four = 0x034F;
    const WORD two = 3;
    const DWORD eight[2] = {1, 2};
    // Each case stores one value and expects either its number or the fallback 77; of these five
    // cases only the four-byte REG_DWORD reads through.
    struct Case {
        const char* what;
        DWORD type;
        const void* data;
        DWORD size;
        DWORD read;
    } const cases[] = {
        {"a REG_DWORD", REG_DWORD, &four, sizeof(four), 0x034F},
        {"a four-byte REG_BINARY", REG_BINARY, &four, sizeof(four), 77},
        {"a two-byte REG_DWORD", REG_DWORD, &two, sizeof(two), 77},
        {"an eight-byte REG_DWORD", REG_DWORD, eight, sizeof(eight), 77},
        {"a text", REG_SZ, "3", 2, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case overwrites the same value, so each read sees only its own case's store.
        Store(c.type, c.data, c.size);
        EXPECT_EQ(UserDwordOr(ScratchName, 77), c.read);
    }

    // The largest DWORD, with all bits set, has to make the round trip like any other value.
    ASSERT_TRUE(WriteUserDword(ScratchName, 0xFFFFFFFF));
    DWORD value = 0;
    EXPECT_TRUE(ReadUserDword(ScratchName, &value));
    EXPECT_EQ(value, 0xFFFFFFFFu);
}

TEST_F(UserChoices, ATextIsReadWholeOrNotAtAll)
{
    char out[8];
    ASSERT_TRUE(WriteUserText(ScratchName, "1.2.3.4"));  // seven characters and the zero: fits
    EXPECT_TRUE(ReadUserText(ScratchName, out, sizeof(out)));
    EXPECT_STREQ(out, "1.2.3.4");

    ASSERT_TRUE(WriteUserText(ScratchName, "10.0.0.1"));  // one character too many
    EXPECT_FALSE(ReadUserText(ScratchName, out, sizeof(out)));
    EXPECT_STREQ(out, "");

    Store(REG_SZ, "abc", 3);  // stored without its terminating zero
    EXPECT_TRUE(ReadUserText(ScratchName, out, sizeof(out)));
    EXPECT_STREQ(out, "abc");

    const DWORD number = 5;
    Store(REG_DWORD, &number, sizeof(number));
    // A DWORD under the name is not text, so the read fails.
    EXPECT_FALSE(ReadUserText(ScratchName, out, sizeof(out)));

    Remove();
    EXPECT_FALSE(ReadUserText(ScratchName, out, sizeof(out)));
    EXPECT_STREQ(out, "");
}
