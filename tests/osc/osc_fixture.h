// What the remote control's tests share: OSC packets (tests/support/oscpackets.h), a UDP
// socket of the test's own, the desk's server started on a port that the system chooses,
// waits that dispatch this thread's messages, and the machine's own programs (liblo's oscsend
// and oscdump, node with osc.js) run from inside Wine.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "remote/osc.h"
#include "tests/support/oscpackets.h"
#include "tests/support/ui.h"

namespace testosc {

using testui::PumpUntil;

// Every value of the working record as the desk sends it, described, in its order.
std::vector<std::string> AllValues();

// The local addresses of the machine's UDP sockets on a port, as the system lists them
// ("0100007F" is 127.0.0.1, "00000000" any IPv4 address; IPv6 addresses in 32 digits).
std::vector<std::string> ListeningAddresses(int port);

// A UDP socket of the test on a loopback address, at a port the system chose.
class Client {
public:
    // On 127.0.0.1, or on ::1.
    enum class Family { Ipv4, Ipv6 };
    explicit Client(Family family = Family::Ipv4);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    int Port() const { return port_; }
    void Send(const std::string& bytes, int port) const;
    // The datagrams that arrived since the last call, in their order.
    std::vector<std::string> Take();
    // Dispatches messages until `count` datagrams have arrived in all since the last Take.
    bool PumpUntilReceived(size_t count, DWORD ms = 20000);

private:
    Family family_;
    SOCKET socket_;
    int port_;
    std::vector<std::string> waiting_;
};

// The desk in-process on the simulated card, its remote control listening on a port of the
// loopback addresses that the system chose (the user's choices in the registry are not
// read). Undone at the end of the test.
class Desk {
public:
    explicit Desk(const std::string& scenario = "store=none");
    ~Desk();
    Desk(const Desk&) = delete;
    Desk& operator=(const Desk&) = delete;

    HWND Window() const { return window_; }
    int Port() const { return port_; }
    bool Listening() const { return listening_; }

private:
    HWND window_;
    int port_;
    bool listening_;
};

// The machine's own programs, started through Wine from this process: Wine starts a Unix
// program but gives no handle to wait on, so each command says where it has ended by a file.
// Runs a shell command (sh -c) and dispatches messages until it ends: its exit code, or -1
// when it did not end within `ms`.
int RunUnix(const std::string& command, DWORD ms = 30000);

// The path of a fresh file of the machine's /tmp, as the shell sees it; WindowsPath gives
// the same file as this process sees it.
std::string FreshUnixPath(const char* what);
std::string WindowsPath(const std::string& unixPath);

// oscsend of liblo to the desk on the loopback address: "address types values...". Exit code.
// `host` as liblo's URLs name it: "127.0.0.1", or "[::1]".
int OscSend(int port, const std::string& addressTypesValues, const std::string& host = "127.0.0.1");

// oscdump of liblo listening on a port that the system chose, its lines kept in a file.
class Dump {
public:
    Dump();  // started, and listening once it has shown a probe message
    ~Dump();  // ends it
    Dump(const Dump&) = delete;
    Dump& operator=(const Dump&) = delete;

    int Port() const { return port_; }
    bool Started() const { return started_; }
    // Every line so far, each without oscdump's time of arrival.
    std::vector<std::string> Lines() const;
    // Seconds of arrival of every line so far, as oscdump stamped them.
    std::vector<double> Times() const;
    // Dispatches messages until a line equal to `line` has arrived after `from` lines.
    bool PumpUntilLine(const std::string& line, size_t from = 0, DWORD ms = 20000) const;

private:
    std::vector<std::string> RawLines() const;
    int port_;
    std::string file_;
    std::string pidFile_;
    bool started_;
};

}  // namespace testosc
