// Programs of the build tree run as child processes: their exit code and output, while this
// thread goes on dispatching messages, so that a desk of the test's own process answers them.
#pragma once

#include <windows.h>
#include <string>
#include <vector>

namespace testchild {

struct Result {
    DWORD code = 0;   // exit code; STILL_ACTIVE when it was ended after the time allowed
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs a program of the build tree ("ostractl-sim.exe") with these arguments (UTF-8) and environment variables
// ("NAME=VALUE", set for the child alone) for at most a minute.
Result Run(const std::string& program, const std::vector<std::string>& args,
           const std::vector<std::string>& environment = {});

// A program of the build tree started and left running; its output is not kept.
struct Running {
    PROCESS_INFORMATION process = {};
    ~Running();  // ends it if it still runs
    Running() = default;
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
};
void Start(Running* running, const std::string& program, const std::vector<std::string>& args,
           const std::vector<std::string>& environment = {});

// The exit code of a running program once it has ended (at most `milliseconds`), or
// STILL_ACTIVE.
DWORD WaitForEnd(Running* running, DWORD milliseconds);

}  // namespace testchild
