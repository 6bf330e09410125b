// The desk's requests from outside: the window they go to, the check of every record that
// reaches it by WM_COPYDATA, whoever sent it, and the words a set request writes.
#include <gtest/gtest.h>

#include <string.h>

#include "mixer/remote.h"
#include "res/resource.h"
#include "tests/support/program.h"
#include "tests/support/remote.h"

TEST(DeskRequests, GoToTheClassOfTheMainWindow)
{
    char name[100] = {};
    LoadStringA(testprog::Instance(), IDS_CLASS_NAME, name, sizeof(name));
    EXPECT_STREQ(DeskWindowClass, name);
}

TEST(RemoteRequests, OnlyARecordOfThisVersionWithEveryValueInRangeIsTaken)
{
    auto read = [](const testremote::SentRecord& sent) {
        COPYDATASTRUCT data = testremote::DataOf(sent);
        RemoteRequest out;
        return ReadRemoteRequest(&data, &out);
    };
    EXPECT_TRUE(read(testremote::Whole(testremote::GoodSetRequest())));
    EXPECT_TRUE(read(testremote::Whole(NewRemoteRequest(RemoteStatus))));
    EXPECT_TRUE(read(testremote::Whole(NewRemoteRequest(RemoteDefault))));

    for (const testremote::SentRecord& sent : testremote::MalformedRequests()) {
        EXPECT_FALSE(read(sent)) << sent.what;
    }
    COPYDATASTRUCT empty = {RemoteRequestTag, sizeof(RemoteRequest), nullptr};
    RemoteRequest out;
    EXPECT_FALSE(ReadRemoteRequest(&empty, &out));
    EXPECT_FALSE(ReadRemoteRequest(nullptr, &out));
}

TEST(RemoteRequests, ASetWritesOnlyTheWordsItNames)
{
    MixerSettings before;
    FillFactoryDefaults(&before);
    before.reserved[5] = 77;

    RemoteRequest r = NewRemoteRequest(RemoteSet);
    r.changes = ChangesPhantom | ChangesOutput | ChangesRate;
    r.phantom = 1;
    r.fader[OutputFader][0] = 3;
    r.fader[OutputFader][1] = 12;
    r.rate = 32000;
    MixerSettings after = before;
    ApplyRemoteChanges(r, &after);
    MixerSettings expected = before;
    expected.phantom = 1;
    expected.fader[1].left = 3;
    expected.fader[1].right = 12;
    expected.rateLock = 1;  // a rate is chosen in "Lock" mode, as on the menu
    expected.sampleRate = 32000;
    EXPECT_EQ(memcmp(&after, &expected, sizeof(after)), 0);

    // "Auto" gives the rate back to the card and leaves the rate word alone.
    r.changes = ChangesRate;
    r.rate = AutoRate;
    r.phantom = 0;
    r.fader[OutputFader][0] = r.fader[OutputFader][1] = 0;
    ApplyRemoteChanges(r, &after);
    expected.rateLock = 0;
    EXPECT_EQ(memcmp(&after, &expected, sizeof(after)), 0);
}
