// What the remote control's tests share: OSC packets built and described, a UDP socket of
// the test's own, the desk's server started on a free port, waits that dispatch this
// thread's messages, and the machine's own programs (liblo's oscsend and oscdump) run from
// inside Wine.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "remote/osc.h"
#include "tests/support/ui.h"

namespace testosc {

using testui::PumpUntil;

// A message's bytes, as WriteOscMessage makes them.
std::string Message(const char* address, std::initializer_list<OscArgument> arguments = {});
// A bundle of elements (messages or bundles), with a time tag of 1 ("at once").
std::string Bundle(std::initializer_list<std::string> elements);

// A datagram as oscdump shows a message, without its time: `/ostra/boost i 1`; floats with
// six decimals, strings in quotes; "?" for bytes that are no single message.
std::string Describe(const std::string& datagram);

// Every value of the working record as the desk sends it, described, in its order.
std::vector<std::string> AllValues();

// A UDP port of the loopback address that no one listens on at this moment.
int FreePort();
// Whether no one listens on this UDP port of the loopback address.
bool PortFree(int port);

// A UDP socket of the test on the loopback address, at a port the system chose.
class Client {
public:
    Client();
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
    SOCKET socket_;
    int port_;
    std::vector<std::string> waiting_;
};

// The desk in-process on the simulated card, its remote control listening on a free port
// of the loopback address (the user's choices in the registry are not read). Undone at the
// end of the test.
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
int OscSend(int port, const std::string& addressTypesValues);

// oscdump of liblo listening on a port of its own, its lines kept in a file.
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
