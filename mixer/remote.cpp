#include "mixer/remote.h"

#include <string.h>

#include "device/device.h"
#include "mixer/meters.h"
#include "mixer/presets.h"
#include "mixer/settings.h"

const char DeskWindowClass[] = "OSTRAPAN";
OscCounts RemoteOscCounts;
void (*RefreshOscCounts)() = nullptr;
std::string RemoteProblem;
RemoteHistoryHooks RemoteHistory = {nullptr, nullptr, nullptr};

namespace {

void SendRemoteReply(HWND window, HWND replyTo, const RemoteReply& reply)
{
    // Never to the desk itself: a reply there would be read as a request.
    if (!replyTo || replyTo == window || !IsWindow(replyTo)) return;
    COPYDATASTRUCT data = {RemoteReplyTag, sizeof(reply), const_cast<RemoteReply*>(&reply)};
    DWORD_PTR answer = 0;
    // The sender waits in its own SendMessage for this request's answer and takes the reply
    // at once; any other window gets a bounded wait, and no other request is taken meanwhile.
    SendMessageTimeoutA(replyTo, WM_COPYDATA, reinterpret_cast<WPARAM>(window), reinterpret_cast<LPARAM>(&data),
                        SMTO_BLOCK | SMTO_ABORTIFHUNG, RemoteReplyTimeout, &answer);
}

}  // namespace

bool ReadRemoteRequest(const COPYDATASTRUCT* data, RemoteRequest* request)
{
    if (!data || data->dwData != RemoteRequestTag || data->cbData != sizeof(RemoteRequest) || !data->lpData) {
        return false;
    }
    memcpy(request, data->lpData, sizeof(RemoteRequest));
    return RemoteRequestValid(*request);
}

namespace {

// A UTF-8 text into a record's field, cut before a character that does not fit whole.
void CopyText(const std::string& text, char* field, size_t size)
{
    size_t length = text.size() < size ? text.size() : size - 1;
    while (length < text.size() && length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    memcpy(field, text.data(), length);
    field[length] = '\0';
}

RemoteResult Failed(RemoteResult result, const std::string& problem)
{
    RemoteProblem = problem;
    return result;
}

// The values a set request names, as one change; its latency by a request of its own when it
// names one, even the latency in force, as the menu sends it.
RemoteResult Set(HWND window, const RemoteRequest& request, const ChangeRoad& road)
{
    MixerSettings wanted = Settings;
    ApplyRemoteChanges(request, &wanted);
    bool namesLatency = (request.changes & ChangesLatency) != 0;
    if (namesLatency) wanted.latency = request.latency;
    return ChangeSettings(window, wanted, road, namesLatency ? LatencyNamed : LatencyIfItDiffers);
}

RemoteResult Recall(HWND window, const RemoteRequest& request, const ChangeRoad& road)
{
    RemoteRequest set;
    std::string problem;
    if (!ReadPreset(request.name, &set, &problem)) return Failed(RemotePresetFailed, problem);
    RemoteResult result = CarryOutRemoteRequest(window, set, road);
    if (result == RemoteRefused) {
        return Failed(result, "latency=" + std::to_string(set.latency) + ": the driver refused the preset's latency; "
                                                                           "nothing changed");
    }
    return result;
}

RemoteResult Store(const RemoteRequest& request)
{
    std::string problem;
    if (!StorePreset(request.name, Settings, &problem)) return Failed(RemotePresetFailed, problem);
    return RemoteDone;
}

RemoteResult Delete(const RemoteRequest& request)
{
    std::string problem;
    if (!DeletePreset(request.name, &problem)) return Failed(RemotePresetFailed, problem);
    return RemoteDone;
}

RemoteResult Step(HWND window, bool redo, const ChangeRoad& road)
{
    if (!RemoteHistory.step) return Failed(RemoteNothingToDo, "only the running control desk keeps a history");
    return RemoteHistory.step(window, redo, road);
}

}  // namespace

RemoteResult CarryOutRemoteRequest(HWND window, const RemoteRequest& request, const ChangeRoad& road)
{
    RemoteProblem.clear();
    if (!DeviceHandle) return RemoteNoCard;
    switch (request.command) {
    case RemoteDefault:
        return RestoreFactorySettings(window, road);
    case RemoteSet:
        return Set(window, request, road);
    case RemoteRecall:
        return Recall(window, request, road);
    case RemoteStore:
        return Store(request);
    case RemoteDelete:
        return Delete(request);
    case RemoteUndo:
    case RemoteRedo:
        return Step(window, request.command == RemoteRedo, road);
    default:
        return RemoteDone;
    }
}

RemoteResult TakeRemoteRequest(HWND window, const RemoteRequest& request, const ChangeRoad& road)
{
    if (!RemoteRequestValid(request)) return RemoteBadRequest;
    if (!Panel) return RemoteNoCard;
    RoadChange change(window, road);
    if (RemoteHistory.begin) RemoteHistory.begin(request);
    RemoteResult result = CarryOutRemoteRequest(window, request, road);
    if (RemoteHistory.end) RemoteHistory.end(request, result);
    return result;
}

RemoteResult TakeRemoteRequest(HWND window, const RemoteRequest& request)
{
    return TakeRemoteRequest(window, request, RoadOf(RoadCommandLine));
}

void FillRemoteReply(RemoteResult result, RemoteReply* reply)
{
    *reply = RemoteReply();
    reply->size = sizeof(RemoteReply);
    reply->version = RemoteVersion;
    reply->result = result;
    reply->settings = Settings;
    const StatusBlock* block = MappedStatus;
    if (block) {
        reply->statusMapped = 1;
        reply->sampleRate = block->sampleRate;
        for (int i = 0; i < 4; ++i) reply->level[i] = block->level[i];
        reply->irqConflicts = block->irqConflicts;
    }
    for (int i = 0; i < 4; ++i) reply->meter[i] = MeterLevels[i];
    if (RefreshOscCounts) RefreshOscCounts();
    reply->osc = RemoteOscCounts;
    if (result != RemoteDone) CopyText(RemoteProblem, reply->text, sizeof(reply->text));
}

bool ReadRemoteReply(const COPYDATASTRUCT* data, RemoteReply* reply)
{
    if (!data || data->dwData != RemoteReplyTag || data->cbData != sizeof(RemoteReply) || !data->lpData) return false;
    memcpy(reply, data->lpData, sizeof(RemoteReply));
    return reply->size == sizeof(RemoteReply) && reply->version == RemoteVersion;
}

LRESULT AnswerRemoteRequest(HWND window, HWND replyTo, const COPYDATASTRUCT* data)
{
    RemoteRequest request;
    if (!ReadRemoteRequest(data, &request)) return RemoteBadRequest;
    // A request that arrives while the desk still builds its panel (a box about a missing
    // skin dispatches messages) would apply before the panel's first full refresh and leave
    // its controls unset.
    RemoteResult result = TakeRemoteRequest(window, request, RoadOf(RoadCommandLine));
    RemoteReply reply;
    FillRemoteReply(result, &reply);
    SendRemoteReply(window, replyTo, reply);
    return result;
}
