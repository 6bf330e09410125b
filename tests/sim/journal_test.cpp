// The journal of the simulated card: one line per request, flushed as it happens.
#include "tests/sim/card_fixture.h"

namespace {

using Journal = OnCard;

// Reads the record as MixerSettingsWords signed int32 words, each preceded by a space, in the same
// form as the journal lines end.
std::string RecordWords(const MixerSettings& record)
{
    std::string words;
    const int32_t* word = reinterpret_cast<const int32_t*>(&record);
    for (int i = 0; i < MixerSettingsWords; ++i) words += " " + std::to_string(word[i]);
    return words;
}

// The address is cut to 32 bits, as the journal writes it.
std::string Address(const void* address)
{
    return std::to_string(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address)));
}

TEST_F(Journal, WritesEachRequestAsTheProgramSentItWithItsResult)
{
    std::string path = FreshTempPath("jnl");
    // Attach is made to fail, yet it is still journalled, together with its result.
    Start("fail=Attach;journal=" + path);
    ASSERT_EQ(1, OpenDevice());
    EXPECT_FALSE(Attach());
    static MixerSettings record;
    ASSERT_TRUE(GetSettings(&record));
    record.reserved[0] = -7;
    record.masterLeft = 20;
    SetSettings(&record);
    StoreSettings(&record);
    EXPECT_FALSE(SetLatency(100, 1));
    EXPECT_EQ(1024u, GetLatency());

    // Read while the card still holds the file open: every line is already there.
    std::vector<std::string> lines = ReadLines(path);
    MixerSettings defaults = Defaults();
    // The GetSettings line holds the defaults the card returned. The SetSettings and StoreSettings
    // lines hold the edited record with reserved[0] set to -7.
    const std::vector<std::string> expected = {
        "1 1 1 255 255 0 0 0 0",
        "1 2 0 0 0 0 0 0 0",
        "3 1 1 " + Address(&record) + " 0 0 0 0 0" + RecordWords(defaults),
        "3 2 1 " + Address(&record) + " 0 0 0 0 0" + RecordWords(record),
        "3 10 1 " + Address(&record) + " 0 0 0 0 0" + RecordWords(record),
        "3 4 0 0 0 0 0 100 1",
        "3 5 1 0 0 0 0 0 0",
    };
    EXPECT_EQ(expected, lines);
    EXPECT_NE(std::string::npos, lines[3].find(" -7 ")) << "record words are signed";

    // The lines kept in memory must match the file one for one before they are cleared.
    ASSERT_EQ(lines.size(), SimRequests().size());
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], SimJournalLine(SimRequests()[i]));
    SimClearRequests();
    EXPECT_TRUE(SimRequests().empty());

    CloseDevice();
    Start("journal=" + path);
    ASSERT_EQ(1, OpenDevice());
    // The new start appends its identify line to the old file, so the count grows by exactly one.
    EXPECT_EQ(expected.size() + 1, ReadLines(path).size()) << "a new start appends";
    // Restarts without a journal before deleting the file, because the card holds the file open
    // while it runs.
    Start("");
    DeleteFileA(path.c_str());
}

TEST_F(Journal, AJournalThatCannotBeOpenedIsReported)
{
    // An unopenable journal counts as one problem, and the problem text names the journal.
    EXPECT_EQ(1, Start("journal=Z:\\no\\such\\folder\\journal.txt"));
    EXPECT_NE(std::string::npos, SimProblems()[0].find("journal"));
    EXPECT_EQ(1, OpenDevice()) << "the card works without its journal";
}

}  // namespace
