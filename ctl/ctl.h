// ostractl: the card's settings and levels from the command line, through the running
// control desk when there is one, else on the card itself.
#pragma once

#include <windows.h>
#include <string>
#include <vector>

// Exit codes.
enum CtlExit {
    ExitDone = 0,
    ExitUsage = 1,    // bad usage or value: nothing was sent
    ExitNoCard = 2,   // no card (and no desk), or the desk does not answer
    ExitRefused = 3,  // the driver refused: nothing changed
    ExitFile = 4,     // a file that cannot be read or written, or is not a preset
    ExitNothing = 5,  // nothing to undo or redo
};

// Where ostractl writes: standard output and error, or texts that tests read.
struct CtlStreams {
    HANDLE out = nullptr;
    HANDLE err = nullptr;
    std::string* outText = nullptr;  // when set, what goes to standard output is kept here
    std::string* errText = nullptr;  // likewise standard error
};

// The streams of this process.
CtlStreams StandardStreams();

// Ctrl+C, Ctrl+Break and the closing of the console end the meters. No command is cut
// short by them, so that the card is always left as it was found.
void CatchConsoleStop();

// Runs one command line (the arguments after the program's name, UTF-8) and answers the
// exit code. The device calls must be bound.
int RunCtl(const std::vector<std::string>& args, const CtlStreams& streams);

extern const char CtlUsage[];
