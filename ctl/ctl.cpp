#include "ctl/ctl.h"

#include "ctl/args.h"
#include "ctl/link.h"
#include "mixer/presets.h"
#include "remote/presettext.h"
#include "ctl/report.h"
#include "mixer/meters.h"

const char CtlUsage[] =
    "usage: ostractl COMMAND [ARGUMENTS]\n"
    "Controls the OSTRA card, through the control desk when it runs.\n"
    "\n"
    "  status [--json]      the settings, the card's rate and its levels\n"
    "  set KEY=VALUE...     change settings: all of them or, on a bad one, none\n"
    "  default              the factory settings\n"
    "  save FILE            write the settings to a preset file\n"
    "  load FILE            apply a preset file\n"
    "  meters [--count N]   live level bars until Ctrl+C (or for N frames)\n"
    "  presets              the user's presets, the one in force marked *\n"
    "  recall NAME          apply the preset NAME\n"
    "  store NAME           keep the settings as the preset NAME (replacing it)\n"
    "  delete NAME          delete the preset NAME\n"
    "  undo, redo           the control desk's last change taken back, or done again\n"
    "\n"
    "keys: source=line|cd|mic|all  boost=on|off  phantom=on|off  monitor=on|off\n"
    "      input=L[,R] output=L[,R]  levels 0 dB to +18.0, or pos:0 to pos:12\n"
    "      master=L[,R]              levels -48.0 to 0 dB, or pos:0 to pos:32\n"
    "      latency=48|64|128|256|512|1024|2048  rate=48000|44100|32000|auto\n"
    "      wheel=1|2|4|8|16\n"
    "\n"
    "exit codes: 0 done, 1 bad usage or value, 2 no card, 3 the driver refused,\n"
    "            4 a file that cannot be read or written or is not a preset,\n"
    "            5 nothing to undo or redo\n";

namespace {

// Meter ticks per frame of the meters: the desk's 33 ms tick, about 15 frames a second.
const int TicksPerFrame = 2;
// How long the console's close waits for the meters to leave the card.
const DWORD CloseGrace = 3000;

const char Program[] = "ostractl: ";

// ---- output ----

bool IsConsole(HANDLE handle)
{
    DWORD mode = 0;
    return handle && GetConsoleMode(handle, &mode);
}

// A console takes UTF-16, whatever its code page; a file or pipe takes the UTF-8 bytes.
void Write(HANDLE handle, std::string* text, const std::string& utf8)
{
    if (text) {
        *text += utf8;
        return;
    }
    if (!handle || handle == INVALID_HANDLE_VALUE || utf8.empty()) return;
    DWORD written = 0;
    if (IsConsole(handle)) {
        std::wstring wide = WideText(utf8);
        WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    } else {
        WriteFile(handle, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
    }
}

void Out(const CtlStreams& s, const std::string& text) { Write(s.out, s.outText, text); }

int Fail(const CtlStreams& s, int code, const std::string& message)
{
    Write(s.err, s.errText, Program + message + "\n");
    return code;
}

// ---- requests ----

// The message of a request that did not end in RemoteDone.
std::string Problem(const CtlSession& session, const RemoteRequest& request, RemoteResult result)
{
    if (result == RemoteRefused && (request.changes & ChangesLatency) && session.problem.empty()) {
        return "latency=" + std::to_string(request.latency) + ": the driver refused this latency; nothing changed";
    }
    if (!session.problem.empty()) return session.problem;
    return result == RemoteRefused ? "the driver refused the request; nothing changed" : "the request failed";
}

int ExitOf(RemoteResult result)
{
    switch (result) {
    case RemoteDone:
        return ExitDone;
    case RemoteBadRequest:
        return ExitUsage;
    case RemoteRefused:
        return ExitRefused;
    case RemotePresetFailed:
        return ExitFile;
    case RemoteNothingToDo:
        return ExitNothing;
    default:
        return ExitNoCard;
    }
}

// One request from the opening of the session to its end.
int Exchange(const CtlStreams& s, const RemoteRequest& request, RemoteReply* reply)
{
    CtlSession session;
    RemoteResult result = OpenSession(&session);
    if (result == RemoteDone) result = Ask(&session, request, reply);
    CloseSession(&session);
    if (result != RemoteDone) return Fail(s, ExitOf(result), Problem(session, request, result));
    return ExitDone;
}

// ---- meters ----

HANDLE StopEvent()
{
    static HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    return event;
}

// Set when the meters have left the card as they found it.
HANDLE MetersEnded()
{
    static HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    return event;
}

BOOL WINAPI OnConsoleStop(DWORD event)
{
    SetEvent(StopEvent());
    // The system ends the process when this returns from a close, a logoff or a shutdown.
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
        WaitForSingleObject(MetersEnded(), CloseGrace);
    }
    return TRUE;
}

// Where the frames go: a console redraws them in place; a terminal that is no console (as
// Wine shows a Unix terminal) moves back up by an escape sequence; a file or a pipe takes
// one frame after another, a blank line between.
struct MeterScreen {
    enum Kind { Console, Terminal, Stream } kind = Stream;
    SHORT top = -1;  // Console: the row of the first bar, once known
    bool drawn = false;
};

MeterScreen MeterScreenOf(const CtlStreams& s)
{
    MeterScreen screen;
    if (s.outText) return screen;
    if (IsConsole(s.out)) screen.kind = MeterScreen::Console;
    else if (GetFileType(s.out) == FILE_TYPE_CHAR) screen.kind = MeterScreen::Terminal;
    return screen;
}

void ShowFrame(MeterScreen* screen, const CtlStreams& s, const std::string& frame)
{
    CONSOLE_SCREEN_BUFFER_INFO info;
    switch (screen->kind) {
    case MeterScreen::Console:
        if (screen->top >= 0) {
            COORD at = {0, screen->top};
            SetConsoleCursorPosition(s.out, at);
        }
        Out(s, frame);
        if (screen->top < 0 && GetConsoleScreenBufferInfo(s.out, &info)) {
            screen->top = static_cast<SHORT>(info.dwCursorPosition.Y - MeterFrameLines);
        }
        break;
    case MeterScreen::Terminal:
        Out(s, (screen->drawn ? "\x1b[" + std::to_string(MeterFrameLines) + "A\r" : std::string()) + frame);
        break;
    case MeterScreen::Stream:
        Out(s, (screen->drawn ? "\n" : "") + frame);
        break;
    }
    screen->drawn = true;
}

int RunMeters(const CtlCommand& command, const CtlStreams& s)
{
    CtlSession session;
    RemoteResult result = OpenSession(&session);
    MeterScreen screen = MeterScreenOf(s);
    int shown = 0;
    for (int tick = 0; result == RemoteDone; ++tick) {
        TickMeters(&session);
        if (tick % TicksPerFrame == 0) {
            RemoteReply reply;
            result = Ask(&session, command.request, &reply);
            if (result != RemoteDone) break;
            ShowFrame(&screen, s, MeterFrame(reply));
            if (command.frames && ++shown >= command.frames) break;
        }
        if (WaitForSingleObject(StopEvent(), MeterTimerPeriod) == WAIT_OBJECT_0) break;
    }
    CloseSession(&session);
    SetEvent(MetersEnded());
    if (result != RemoteDone) return Fail(s, ExitOf(result), Problem(session, command.request, result));
    return ExitDone;
}

// ---- commands ----

int RunStatus(const CtlCommand& command, const CtlStreams& s)
{
    RemoteReply reply;
    int code = Exchange(s, command.request, &reply);
    if (code == ExitDone) Out(s, command.json ? StatusJson(reply) : StatusText(reply));
    return code;
}

int RunSave(const CtlCommand& command, const CtlStreams& s)
{
    RemoteReply reply;
    int code = Exchange(s, command.request, &reply);
    if (code != ExitDone) return code;
    std::string text, error;
    if (!PresetText(reply.settings, &text, &error) || !WritePresetFile(WideText(command.file), text, &error)) {
        return Fail(s, ExitFile, command.file + ": " + error);
    }
    return ExitDone;
}

int RunLoad(const CtlCommand& command, const CtlStreams& s)
{
    std::string bytes, error;
    if (!ReadPresetFile(WideText(command.file), &bytes, &error)) return Fail(s, ExitFile, command.file + ": " + error);
    RemoteRequest request;
    int line = 0;
    if (!ParsePreset(bytes, &request, &line, &error)) {
        std::string where = line ? ":" + std::to_string(line) : "";
        return Fail(s, ExitFile, command.file + where + ": " + error);
    }
    RemoteReply reply;
    return Exchange(s, request, &reply);
}

// The names, the one the settings equal marked; unmarked when neither the desk nor the card
// gives the settings.
int RunPresets(const CtlCommand& command, const CtlStreams& s)
{
    std::vector<std::string> names = ListPresets();
    CtlSession session;
    RemoteReply reply = {};
    bool known = OpenSession(&session) == RemoteDone && Ask(&session, command.request, &reply) == RemoteDone;
    CloseSession(&session);
    std::vector<KnownPreset> presets = known ? ReadPresets(names) : std::vector<KnownPreset>();
    const KnownPreset* current = MatchingPreset(presets, reply.settings);
    for (const std::string& name : names) Out(s, (current && current->name == name ? "* " : "  ") + name + "\n");
    return ExitDone;
}

// Undo and redo are the running desk's: without one, nothing is opened.
int RunStep(const CtlCommand& command, const CtlStreams& s)
{
    if (!FindWindowA(DeskWindowClass, nullptr)) {
        return Fail(s, ExitNoCard, "no control desk runs: undo and redo take back the running desk's changes");
    }
    RemoteReply reply;
    return Exchange(s, command.request, &reply);
}

}  // namespace

CtlStreams StandardStreams()
{
    CtlStreams streams;
    streams.out = GetStdHandle(STD_OUTPUT_HANDLE);
    streams.err = GetStdHandle(STD_ERROR_HANDLE);
    return streams;
}

void CatchConsoleStop()
{
    StopEvent();
    MetersEnded();
    SetConsoleCtrlHandler(OnConsoleStop, TRUE);
}

int RunCtl(const std::vector<std::string>& args, const CtlStreams& streams)
{
    // The files this program reads itself (load, and recall without a desk) are ostractl's;
    // a desk that reads a preset for it names itself.
    PresetReader = "ostractl";
    CtlCommand command;
    std::string error;
    if (!ParseCommandLine(args, &command, &error)) return Fail(streams, ExitUsage, error);

    RemoteReply reply;
    switch (command.verb) {
    case CtlVerb::Help:
        Out(streams, CtlUsage);
        return ExitDone;
    case CtlVerb::Status:
        return RunStatus(command, streams);
    case CtlVerb::Set:
    case CtlVerb::Default:
        return Exchange(streams, command.request, &reply);
    case CtlVerb::Save:
        return RunSave(command, streams);
    case CtlVerb::Load:
        return RunLoad(command, streams);
    case CtlVerb::Meters:
        return RunMeters(command, streams);
    case CtlVerb::Presets:
        return RunPresets(command, streams);
    case CtlVerb::Recall:
    case CtlVerb::Store:
    case CtlVerb::Delete:
        return Exchange(streams, command.request, &reply);
    case CtlVerb::Undo:
    case CtlVerb::Redo:
        return RunStep(command, streams);
    }
    return ExitUsage;
}
