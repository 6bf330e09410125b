/*
 * Provides helpers for the OSC tests. Client is a non-blocking UDP socket on a loopback address of
 * either family that sends datagrams and gathers the ones that arrive. Desk starts the program
 * through testprog::Start and runs its OSC server on a port the system picks. Unix commands run
 * through Wine's /bin/sh, with Unix paths reached under Z:, and RunUnix learns a command's exit
 * code from a marker file it polls for. Dump starts oscdump under timeout, finds its port with ss,
 * waits until a probe shows up in its output, and reads that output back as lines and arrival
 * times. Winsock starts once per process, and a shared counter makes each FreshUnixPath distinct.
 */
#include "tests/osc/osc_fixture.h"

#include <ws2tcpip.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "app/oscserver.h"
#include "mixer/remote.h"
#include "mixer/settings.h"
#include "remote/oscaddresses.h"
#include "tests/support/files.h"
#include "tests/support/program.h"
#include "tests/support/ui.h"

namespace testosc {

namespace {

// Milliseconds between probes sent while waiting for oscdump to show that it receives.
const DWORD ProbeEveryMs = 100;

// A UDP socket bound to a port that the system chooses on a loopback address, and the place
// of that address at a port.
sockaddr_storage LoopbackAt(Client::Family family, int port, int* size)
{
    // A port of 0 lets bind pick one. *size receives the length of the family's own structure,
    // which bind and sendto need.
    sockaddr_storage at = {};
    if (family == Client::Family::Ipv4) {
        sockaddr_in* v4 = reinterpret_cast<sockaddr_in*>(&at);
        v4->sin_family = AF_INET;
        v4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        v4->sin_port = htons(static_cast<u_short>(port));
        *size = sizeof(sockaddr_in);
    } else {
        sockaddr_in6* v6 = reinterpret_cast<sockaddr_in6*>(&at);
        v6->sin6_family = AF_INET6;
        // The last byte set to 1 and every other byte zero make ::1.
        v6->sin6_addr.s6_addr[15] = 1;
        v6->sin6_port = htons(static_cast<u_short>(port));
        *size = sizeof(sockaddr_in6);
    }
    return at;
}

SOCKET LoopbackSocket(Client::Family family)
{
    int size = 0;
    sockaddr_storage at = LoopbackAt(family, 0, &size);
    SOCKET s = socket(at.ss_family, SOCK_DGRAM, IPPROTO_UDP);
    // If bind fails, the socket is closed and INVALID_SOCKET is returned; a failed socket() call
    // also ends here, because bind fails on it.
    if (bind(s, reinterpret_cast<sockaddr*>(&at), size) == 0) return s;
    closesocket(s);
    return INVALID_SOCKET;
}

int PortOf(SOCKET s)
{
    sockaddr_storage at = {};
    int size = sizeof(at);
    getsockname(s, reinterpret_cast<sockaddr*>(&at), &size);
    // Reads the port that the system gave the bound socket, in whichever family it has.
    return at.ss_family == AF_INET ? ntohs(reinterpret_cast<sockaddr_in*>(&at)->sin_port)
                                   : ntohs(reinterpret_cast<sockaddr_in6*>(&at)->sin6_port);
}

struct Winsock {
    Winsock()
    {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    }
};

// The function-local static runs WSAStartup once, the first time any Client is made, and never
// cleans up.
void StartWinsock() { static Winsock started; }

// Starts a shell command of the machine and leaves it running.
bool StartUnix(const std::string& command)
{
    // Wine hands a Unix program its arguments as Windows would split this line.
    std::string line = "/bin/sh -c \"" + command + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    // Both handles are closed at once and nothing waits for the command. RunUnix learns its exit
    // code from a file instead.
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        return false;
    }
    if (process.hThread) CloseHandle(process.hThread);
    if (process.hProcess) CloseHandle(process.hProcess);
    return true;
}

bool Exists(const std::string& windowsPath) { return GetFileAttributesA(windowsPath.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

std::vector<std::string> AllValues() { return ValuesOf(Settings); }

std::vector<std::string> ListeningAddresses(int port)
{
    std::vector<std::string> addresses;
    char wanted[16];
    // The socket tables write a port as four uppercase hex digits after a colon, so 9000 is ":2328
    // ". The space ends the field, so the whole port must match.
    snprintf(wanted, sizeof(wanted), ":%04X ", port);
    // Z: is where the Unix root appears to Wine, the same mapping that WindowsPath uses.
    for (const char* table : {"Z:\\proc\\net\\udp", "Z:\\proc\\net\\udp6"}) {
        std::string text = ReadBytes(table);
        // Each line after the first: "  sl: local_address:port rem_address:port ...", the
        // local address in hex.
        size_t line = text.find('\n');
        // The first line of each table is a header and is skipped. A row without ": " is skipped,
        // and the local address is returned in hex as the table writes it.
        while (line != std::string::npos && line + 1 < text.size()) {
            size_t start = line + 1;
            size_t end = text.find('\n', start);
            std::string row = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            line = end;
            size_t local = row.find(": ");
            if (local == std::string::npos) continue;
            local += 2;
            size_t colon = row.find(':', local);
            if (colon == std::string::npos || row.compare(colon, strlen(wanted), wanted) != 0) continue;
            addresses.push_back(row.substr(local, colon - local));
        }
    }
    return addresses;
}

Client::Client(Family family) : family_(family)
{
    StartWinsock();
    socket_ = LoopbackSocket(family);
    port_ = PortOf(socket_);
    u_long nonBlocking = 1;
    // Non-blocking, so Take returns as soon as nothing more is waiting.
    ioctlsocket(socket_, FIONBIO, &nonBlocking);
}

Client::~Client() { closesocket(socket_); }

void Client::Send(const std::string& bytes, int port) const
{
    int size = 0;
    sockaddr_storage to = LoopbackAt(family_, port, &size);
    sendto(socket_, bytes.data(), static_cast<int>(bytes.size()), 0, reinterpret_cast<sockaddr*>(&to), size);
}

std::vector<std::string> Client::Take()
{
    char buffer[8192];
    for (;;) {
        int got = recv(socket_, buffer, sizeof(buffer), 0);
        // On Windows, a UDP recv can report WSAECONNRESET for an earlier send that reached a
        // closed port. Reading continues past it.
        if (got == SOCKET_ERROR && WSAGetLastError() == WSAECONNRESET) continue;
        // Any other failure, including WSAEWOULDBLOCK when nothing is left, ends the loop.
        if (got < 0) break;
        waiting_.push_back(std::string(buffer, static_cast<size_t>(got)));
    }
    std::vector<std::string> taken;
    // Returns the datagrams gathered by earlier pumps along with the new ones, and leaves waiting_
    // empty.
    taken.swap(waiting_);
    return taken;
}

bool Client::PumpUntilReceived(size_t count, DWORD ms)
{
    return PumpUntil(
        [&] {
            std::vector<std::string> more = Take();
            // Take emptied waiting_, so putting them back keeps them for the caller's next Take.
            // The count therefore includes datagrams not yet taken.
            waiting_ = more;
            return waiting_.size() >= count;
        },
        ms);
}

Desk::Desk(const std::string& scenario) : window_(nullptr), port_(0), listening_(false)
{
    testprog::ClearPlacement();
    window_ = testprog::Start(scenario);
    // If the program fails to start, listening_ stays false and port_ stays 0.
    if (!window_) return;
    OscChoices choices = {};
    choices.on = true;
    choices.port = 0;
    listening_ = StartOscServer(window_, choices);
    // With port 0 in choices, the port actually bound is read from RemoteOscCounts.
    port_ = static_cast<int>(RemoteOscCounts.port);
}

Desk::~Desk() { StopOscServer(); }

std::string FreshUnixPath(const char* what)
{
    static int count = 0;
    char path[128];
    // The process id, tick count and counter keep paths apart within a run and across runs, e.g.
    // /tmp/ostra-osc-412-90021-3-exit.
    snprintf(path, sizeof(path), "/tmp/ostra-osc-%lu-%lu-%d-%s", GetCurrentProcessId(), GetTickCount(), ++count, what);
    return path;
}

std::string WindowsPath(const std::string& unixPath)
{
    // /tmp/x becomes Z:\tmp\x.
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
    // Returns -1 when the shell fails to start or when the marker does not appear within ms.
    if (!PumpUntil([&] { return Exists(windowsMarker); }, ms)) return -1;
    // atoi stops at the line feed after the code, so "0\n" gives 0.
    int code = atoi(ReadBytes(windowsMarker).c_str());
    DeleteFileA(windowsMarker.c_str());
    return code;
}

int OscSend(int port, const std::string& addressTypesValues, const std::string& host)
{
    return RunUnix(std::string(OSTRA_OSCSEND) + " osc.udp://" + host + ":" + std::to_string(port) + " " +
                   addressTypesValues);
}

Dump::Dump() : port_(0), file_(FreshUnixPath("dump")), pidFile_(FreshUnixPath("pid")), started_(false)
{
    // oscdump ends by itself after ten minutes, should this process end without ending it.
    if (!StartUnix("echo $$ > " + pidFile_ + " && exec /usr/bin/timeout 600 " + OSTRA_OSCDUMP + " -L 0 > " + file_ +
                   " 2>&1")) {
        return;
    }
    // The port that the system gave it, as the socket table lists the socket of oscdump, the
    // child of that `timeout`.
    std::string pid;
    if (!PumpUntil([&] {
            pid = ReadBytes(WindowsPath(pidFile_));
            // The id is taken only once its line feed shows that echo has finished writing it.
            return !pid.empty() && pid.back() == '\n';
        })) {
        return;
    }
    pid.pop_back();
    std::string portFile = FreshUnixPath("port");
    PumpUntil([&] {
        // ss lists listening UDP sockets with their owners; grep keeps the socket owned by
        // timeout's oscdump child, and sed keeps the port after the last colon. The command
        // repeats until a nonzero port is read.
        RunUnix("ss -Hulnp | grep pid=$(pgrep -P " + pid + " oscdump), | sed -e 's/.*:\\([0-9][0-9]*\\) .*/\\1/' > " +
                portFile);
        port_ = atoi(ReadBytes(WindowsPath(portFile)).c_str());
        return port_ != 0;
    });
    DeleteFileA(WindowsPath(portFile).c_str());
    if (!port_) return;
    Client probe;
    // Starting lastProbe one interval back sends the first probe at once.
    DWORD lastProbe = GetTickCount() - ProbeEveryMs;
    // Probes every ProbeEveryMs until "/probe" shows up in oscdump's output, which proves that it
    // receives and writes.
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
    // Kills timeout by the id that was written, after trimming the line ending.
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
        // Each raw line still starts with oscdump's timestamp.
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
        // Drops the first field, the timestamp. A line with no space becomes empty rather than
        // being skipped, so indexes passed as from stay stable.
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
            // The seconds and the fraction are hex, and the fraction counts in units of 2^-32, so
            // "1.80000000" gives 1.5.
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
            // Matching starts at from, so lines written before the step being checked cannot
            // satisfy it.
            for (size_t i = from; i < lines.size(); ++i) {
                if (lines[i] == line) return true;
            }
            return false;
        },
        ms);
}

}  // namespace testosc
