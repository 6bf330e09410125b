// Request records for the desk's WM_COPYDATA: one that it takes, and every kind of record it
// must refuse. The same table serves the desk's own check in-process and the desk as a
// process of its own, sent from another process.
#pragma once

#include <windows.h>

#include <vector>

#include "mixer/remote.h"

namespace testremote {

// A set request that the desk takes: the microphone, phantom power on, the master at the
// top on the left and at the bottom on the right, and 32000 Hz.
RemoteRequest GoodSetRequest();

// A record as it reaches the desk: `size` bytes of `bytes` under `tag`. The bytes have room
// for one word more than a request, so that a long record is read from memory that exists.
struct SentRecord {
    const char* what;
    ULONG_PTR tag;
    DWORD size;
    unsigned char bytes[sizeof(RemoteRequest) + 4];
};

// The record as WM_COPYDATA carries it.
COPYDATASTRUCT DataOf(const SentRecord& sent);

// A whole request of this version, as a sender sends it.
SentRecord Whole(const RemoteRequest& request, const char* what = "whole");

// Every record that the desk must refuse: the good set request under another tag, cut
// short, a word long or empty; and the good set request spoilt in one thing: its size or
// version word, an unknown command or change, values that its command does not take or that
// it does not name, each value just out of its range.
std::vector<SentRecord> MalformedRequests();

}  // namespace testremote
