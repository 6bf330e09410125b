#include "tests/osc/osc_fixture.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "app/oscserver.h"
#include "mixer/settings.h"
#include "remote/oscaddresses.h"
#include "tests/support/files.h"
#include "tests/support/program.h"
#include "tests/support/ui.h"

namespace testosc {

namespace {

const DWORD ProbeEveryMs = 100;

// A UDP socket bound to a port of the loopback address (0: one the system chooses), or
// INVALID_SOCKET when the port is taken.
SOCKET LoopbackSocket(int port)
{
    SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    sockaddr_in at = {};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    at.sin_port = htons(static_cast<u_short>(port));
    if (bind(s, reinterpret_cast<sockaddr*>(&at), sizeof(at)) == 0) return s;
    closesocket(s);
    return INVALID_SOCKET;
}

int PortOf(SOCKET s)
{
    sockaddr_in at = {};
    int size = sizeof(at);
    getsockname(s, reinterpret_cast<sockaddr*>(&at), &size);
    return ntohs(at.sin_port);
}

struct Winsock {
    Winsock()
    {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    }
};

void StartWinsock() { static Winsock started; }

void Collect(const OscMessage& m, void* context) { static_cast<std::vector<OscMessage>*>(context)->push_back(m); }

std::string ArgumentText(const OscArgument& a)
{
    char text[64];
    switch (a.type) {
    case 'i':
        snprintf(text, sizeof(text), "%ld", static_cast<long>(a.i));
        return text;
    case 'f':
        snprintf(text, sizeof(text), "%f", static_cast<double>(a.f));
        return text;
    case 's':
        return std::string("\"") + a.s + "\"";
    default:
        return std::string("#") + a.type;
    }
}

// Starts a shell command of the machine and leaves it running.
bool StartUnix(const std::string& command)
{
    // Wine hands a Unix program its arguments as Windows would split this line.
    std::string line = "/bin/sh -c \"" + command + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        return false;
    }
    if (process.hThread) CloseHandle(process.hThread);
    if (process.hProcess) CloseHandle(process.hProcess);
    return true;
}

bool Exists(const std::string& windowsPath) { return GetFileAttributesA(windowsPath.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

std::string Message(const char* address, std::initializer_list<OscArgument> arguments)
{
    char bytes[OscLargestPacket];
    size_t size = WriteOscMessage(bytes, sizeof(bytes), address, arguments.begin(), static_cast<int>(arguments.size()));
    return std::string(bytes, size);
}

std::string Bundle(std::initializer_list<std::string> elements)
{
    std::string bundle("#bundle\0\0\0\0\0\0\0\0\1", 16);
    for (const std::string& e : elements) {
        uint32_t size = static_cast<uint32_t>(e.size());
        char word[4] = {static_cast<char>(size >> 24), static_cast<char>(size >> 16), static_cast<char>(size >> 8),
                        static_cast<char>(size)};
        bundle += std::string(word, 4) + e;
    }
    return bundle;
}

std::string Describe(const std::string& datagram)
{
    std::vector<OscMessage> messages;
    if (ReadOscPacket(datagram.data(), datagram.size(), Collect, &messages) != OscFault::None || messages.size() != 1) {
        return "?";
    }
    const OscMessage& m = messages[0];
    std::string text = m.address;
    if (m.count == 0) return text;
    text += " ";
    for (int i = 0; i < m.count; ++i) text += m.arguments[i].type;
    for (int i = 0; i < m.count; ++i) text += " " + ArgumentText(m.arguments[i]);
    return text;
}

std::vector<std::string> AllValues()
{
    OscValue values[OscValueCount];
    OscValuesOf(Settings, values);
    std::vector<std::string> shown;
    for (const OscValue& v : values) shown.push_back(Describe(Message(v.address, {v.argument})));
    return shown;
}

int FreePort()
{
    StartWinsock();
    SOCKET s = LoopbackSocket(0);
    int port = PortOf(s);
    closesocket(s);
    return port;
}

bool PortFree(int port)
{
    StartWinsock();
    SOCKET s = LoopbackSocket(port);
    if (s == INVALID_SOCKET) return false;
    closesocket(s);
    return true;
}

Client::Client()
{
    StartWinsock();
    socket_ = LoopbackSocket(0);
    port_ = PortOf(socket_);
    u_long nonBlocking = 1;
    ioctlsocket(socket_, FIONBIO, &nonBlocking);
}

Client::~Client() { closesocket(socket_); }

void Client::Send(const std::string& bytes, int port) const
{
    sockaddr_in to = {};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(static_cast<u_short>(port));
    sendto(socket_, bytes.data(), static_cast<int>(bytes.size()), 0, reinterpret_cast<sockaddr*>(&to), sizeof(to));
}

std::vector<std::string> Client::Take()
{
    char buffer[8192];
    for (;;) {
        int got = recv(socket_, buffer, sizeof(buffer), 0);
        if (got == SOCKET_ERROR && WSAGetLastError() == WSAECONNRESET) continue;
        if (got < 0) break;
        waiting_.push_back(std::string(buffer, static_cast<size_t>(got)));
    }
    std::vector<std::string> taken;
    taken.swap(waiting_);
    return taken;
}

bool Client::PumpUntilReceived(size_t count, DWORD ms)
{
    return PumpUntil(
        [&] {
            std::vector<std::string> more = Take();
            waiting_ = more;
            return waiting_.size() >= count;
        },
        ms);
}

Desk::Desk(const std::string& scenario) : window_(nullptr), port_(0), listening_(false)
{
    testprog::ClearPlacement();
    window_ = testprog::Start(scenario);
    if (!window_) return;
    OscChoices choices = {};
    choices.on = true;
    choices.port = static_cast<DWORD>(FreePort());
    port_ = static_cast<int>(choices.port);
    listening_ = StartOscServer(window_, choices);
}

Desk::~Desk() { StopOscServer(); }

std::string FreshUnixPath(const char* what)
{
    static int count = 0;
    char path[128];
    snprintf(path, sizeof(path), "/tmp/ostra-osc-%lu-%lu-%d-%s", GetCurrentProcessId(), GetTickCount(), ++count, what);
    return path;
}

std::string WindowsPath(const std::string& unixPath)
{
    std::string path = "Z:" + unixPath;
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

int RunUnix(const std::string& command, DWORD ms)
{
    std::string marker = FreshUnixPath("exit");
    std::string windowsMarker = WindowsPath(marker);
    // The code is written whole before the file takes its name.
    if (!StartUnix(command + "; echo $? > " + marker + ".part && mv " + marker + ".part " + marker)) return -1;
    if (!PumpUntil([&] { return Exists(windowsMarker); }, ms)) return -1;
    int code = atoi(ReadBytes(windowsMarker).c_str());
    DeleteFileA(windowsMarker.c_str());
    return code;
}

int OscSend(int port, const std::string& addressTypesValues)
{
    return RunUnix(std::string(OSTRA_OSCSEND) + " 127.0.0.1 " + std::to_string(port) + " " + addressTypesValues);
}

Dump::Dump() : port_(FreePort()), file_(FreshUnixPath("dump")), pidFile_(FreshUnixPath("pid")), started_(false)
{
    // oscdump ends by itself after ten minutes, should this process end without ending it.
    if (!StartUnix("echo $$ > " + pidFile_ + " && exec /usr/bin/timeout 600 " + OSTRA_OSCDUMP + " -L " +
                   std::to_string(port_) + " > " + file_ + " 2>&1")) {
        return;
    }
    Client probe;
    DWORD lastProbe = GetTickCount() - ProbeEveryMs;
    started_ = PumpUntil([&] {
        if (GetTickCount() - lastProbe >= ProbeEveryMs) {
            probe.Send(Message("/probe"), port_);
            lastProbe = GetTickCount();
        }
        for (const std::string& line : Lines()) {
            if (line == "/probe") return true;
        }
        return false;
    });
}

Dump::~Dump()
{
    std::string pid = ReadBytes(WindowsPath(pidFile_));
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == '\r')) pid.pop_back();
    if (!pid.empty()) RunUnix("kill " + pid);
    DeleteFileA(WindowsPath(pidFile_).c_str());
    DeleteFileA(WindowsPath(file_).c_str());
}

std::vector<std::string> Dump::RawLines() const
{
    std::vector<std::string> lines;
    std::string text = ReadBytes(WindowsPath(file_));
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        // A line still being written has no line feed yet: it is read next time.
        if (end == std::string::npos) break;
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

std::vector<std::string> Dump::Lines() const
{
    std::vector<std::string> lines;
    for (std::string line : RawLines()) {
        size_t space = line.find(' ');
        line = space == std::string::npos ? "" : line.substr(space + 1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<double> Dump::Times() const
{
    std::vector<double> times;
    for (const std::string& line : RawLines()) {
        unsigned long seconds = 0, fraction = 0;
        if (sscanf(line.c_str(), "%lx.%lx", &seconds, &fraction) == 2) {
            times.push_back(static_cast<double>(seconds) + static_cast<double>(fraction) / 4294967296.0);
        }
    }
    return times;
}

bool Dump::PumpUntilLine(const std::string& line, size_t from, DWORD ms) const
{
    return PumpUntil(
        [&] {
            std::vector<std::string> lines = Lines();
            for (size_t i = from; i < lines.size(); ++i) {
                if (lines[i] == line) return true;
            }
            return false;
        },
        ms);
}

}  // namespace testosc
