/*
 * Carries ostractl's requests either to a running control desk or to the card opened in this
 * process. OpenSession decides once. A found desk window makes every later Ask go through AskDesk,
 * which sends a WM_COPYDATA and waits while ReplyWndProc, on the same thread, stores the answer in
 * the shared reply variables. Otherwise the card's settings are read here and Ask carries requests
 * out directly. The calls run in this order: OpenSession, then Ask and TickMeters, then
 * CloseSession, whose store choice follows the session's changed flag.
 */
#include "ctl/link.h"

#include "device/device.h"
#include "mixer/devicework.h"
#include "mixer/meters.h"

namespace {

const char ReplyWindowClass[] = "OstraCtlReply";

// The reply of the request in flight, taken only from the desk it was sent to.
HWND AskedDesk = nullptr;
bool ReplyReceived = false;
RemoteReply ReceivedReply;

// Accepts a copy only while AskedDesk is set and only from that window, since wParam carries the
// sender's window. Any other copy, or one that ReadRemoteReply rejects, answers FALSE and leaves
// the stored reply untouched.
LRESULT CALLBACK ReplyWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_COPYDATA) return DefWindowProcA(hwnd, message, wParam, lParam);
    RemoteReply reply;
    if (reinterpret_cast<HWND>(wParam) != AskedDesk || !AskedDesk ||
        !ReadRemoteReply(reinterpret_cast<const COPYDATASTRUCT*>(lParam), &reply)) {
        return FALSE;
    }
    ReceivedReply = reply;
    ReplyReceived = true;
    return TRUE;
}

// A message-only window of this process, made on first use.
HWND ReplyWindow()
{
    // Kept for the life of the process. A failed creation leaves it null, so the next call
    // registers and creates again.
    static HWND window = nullptr;
    if (window) return window;
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = ReplyWndProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = ReplyWindowClass;
    RegisterClassExA(&wc);
    // HWND_MESSAGE makes a message-only window, which receives sent messages but is never shown.
    window = CreateWindowExA(0, ReplyWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    return window;
}

RemoteResult AskDesk(CtlSession* session, const RemoteRequest& request, RemoteReply* reply)
{
    HWND own = ReplyWindow();
    if (!own) {
        session->problem = "cannot make a window for the control desk's answer";
        return RemoteNoCard;
    }
    // Set before the send and cleared after it, so a reply counts only during this one wait and a
    // stale earlier reply is never taken.
    AskedDesk = session->desk;
    ReplyReceived = false;
    COPYDATASTRUCT data = {RemoteRequestTag, sizeof(request), const_cast<RemoteRequest*>(&request)};
    DWORD_PTR answer = 0;
    // While this waits, the desk's reply is taken by ReplyWndProc on this thread.
    LRESULT sent = SendMessageTimeoutA(session->desk, WM_COPYDATA, reinterpret_cast<WPARAM>(own),
                                       reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, DeskAnswerTimeout, &answer);
    AskedDesk = nullptr;
    if (!sent) {
        session->problem = "the control desk does not answer";
        return RemoteNoCard;
    }
    // answer is the desk window procedure's own return value for the WM_COPYDATA.
    if (answer == static_cast<DWORD_PTR>(RemoteBadRequest)) {
        session->problem = "the control desk does not take this request (is it another version?)";
        return RemoteBadRequest;
    }
    // The message went through but no reply came. A non-zero answer means the desk handled it
    // without replying; a zero answer is read as a desk that ignores such messages.
    if (!ReplyReceived) {
        session->problem = answer ? "the control desk sent no answer"
                                  : "the running control desk takes no requests (is it an older version?)";
        return RemoteNoCard;
    }
    *reply = ReceivedReply;
    // Terminates the text even when the desk filled it, so it can serve as the problem below.
    reply->text[sizeof(reply->text) - 1] = '\0';
    if (reply->result == RemoteNoCard) session->problem = "the control desk has no card";
    else if (reply->result != RemoteDone) session->problem = reply->text;
    return static_cast<RemoteResult>(reply->result);
}

}  // namespace

RemoteResult OpenSession(CtlSession* session)
{
    *session = CtlSession();
    // While a desk runs, nothing is opened here and every Ask goes to the desk.
    session->desk = FindWindowA(DeskWindowClass, nullptr);
    if (session->desk) return RemoteDone;

    RemoteResult started = StartDeviceWork(nullptr, ReadTheCardsSettings);
    // Only these two results count as failures; any other result goes on with the card opened.
    if (started == RemoteNoCard) {
        session->problem = "no card found, and no control desk runs";
        return RemoteNoCard;
    }
    if (started == RemoteRefused) {
        session->problem = "the driver refused to give the card's settings";
        return RemoteRefused;
    }
    RefreshStatus();
    session->cardOpen = true;
    return RemoteDone;
}

RemoteResult Ask(CtlSession* session, const RemoteRequest& request, RemoteReply* reply)
{
    // A session holds a desk or an open card, never both, because OpenSession returns on a found
    // desk before opening anything.
    if (session->desk) return AskDesk(session, request, reply);
    if (!session->cardOpen) {
        session->problem = "no card is open";
        return RemoteNoCard;
    }
    if (!RemoteRequestValid(request)) {
        session->problem = "not a request of this version";
        return RemoteBadRequest;
    }
    RemoteResult result = CarryOutRemoteRequest(nullptr, request, RoadOf(RoadCommandLine));
    // The requests that change the card's settings; a preset's file is no setting of the card.
    bool changes = request.command == RemoteSet || request.command == RemoteDefault || request.command == RemoteRecall;
    // Once set, changed stays set, and it makes CloseSession keep the applied settings.
    if (result == RemoteDone && changes) session->changed = true;
    FillRemoteReply(result, reply);
    if (result != RemoteDone) session->problem = reply->text;
    return result;
}

void TickMeters(CtlSession* session)
{
    if (session->cardOpen) UpdateMeters(nullptr);
}

void CloseSession(CtlSession* session)
{
    // The flags are cleared afterwards, so a second CloseSession does nothing to the card.
    if (session->cardOpen) StopDeviceWork(session->changed ? KeepTheAppliedSettings : LeaveTheKeptSettings);
    session->cardOpen = false;
    session->desk = nullptr;
}
