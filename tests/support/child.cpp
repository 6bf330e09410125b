/*
 * Runs programs of the build tree as child processes. Run creates two temporary delete-on-close
 * files that the child inherits as standard output and error. Launch builds a quoted command line,
 * sets the requested environment variables in this process just for the CreateProcessW call, and
 * restores them afterwards. Run then waits while pumping messages, for at most a minute; it ends
 * the child if it is still running and reads both files back. Start launches without capturing
 * output; Running's destructor ends a child that is still alive.
 */
#include "tests/support/child.h"

#include <stdio.h>

#include "mixer/presets.h"
#include "tests/support/program.h"
#include "tests/support/ui.h"

namespace testchild {

namespace {

// 60000 ms, the minute the header allows.
const DWORD RunLimit = 60000;

// An argument as the child's CommandLineToArgvW reads it back: in quotes, a quote escaped,
// the backslashes before a quote doubled.
std::string Quoted(const std::string& arg)
{
    // Only backslashes followed by a quote, or by the closing quote, are doubled. For example,
    // `a\b` gives "a\b", `say "hi"` gives "say \"hi\"", and `C:\dir\` gives "C:\dir\\".
    std::string out = "\"";
    size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Before a quote, 2n+1 backslashes: n pairs stand for the n backslashes, and the last one
        // escapes the quote. Before any other character the backslashes are kept as they are.
        out.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    // Trailing backslashes are doubled so that they do not escape the closing quote.
    out.append(2 * backslashes, '\\');
    return out + "\"";
}

struct SavedVariable {
    std::string name;
    // False when the variable was not set, so restoring it removes it.
    bool had;
    std::string value;
};

// Sets the variables for the child; gives back what they were.
std::vector<SavedVariable> SetEnvironment(const std::vector<std::string>& environment)
{
    std::vector<SavedVariable> before;
    for (const std::string& item : environment) {
        size_t equals = item.find('=');
        std::string name = item.substr(0, equals);
        char value[4096];
        DWORD length = GetEnvironmentVariableA(name.c_str(), value, sizeof(value));
        // A length of 0, or one that does not fit the buffer, counts as not set.
        bool had = length > 0 && length < sizeof(value);
        before.push_back({name, had, had ? std::string(value, length) : std::string()});
        SetEnvironmentVariableA(name.c_str(), item.substr(equals + 1).c_str());
    }
    return before;
}

void RestoreEnvironment(const std::vector<SavedVariable>& before)
{
    // A null value deletes the variable.
    for (const SavedVariable& v : before) SetEnvironmentVariableA(v.name.c_str(), v.had ? v.value.c_str() : nullptr);
}

// A temporary file that the child inherits as one of its standard handles.
HANDLE CaptureFile()
{
    char folder[MAX_PATH], path[MAX_PATH];
    GetTempPathA(sizeof(folder), folder);
    GetTempFileNameA(folder, "out", 0, path);
    // bInheritHandle is TRUE so the child can receive the handle; handles are inherited only when
    // Launch passes TRUE.
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    // FILE_FLAG_DELETE_ON_CLOSE removes the file once its last handle closes, including the
    // child's inherited copy.
    return CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

std::string ReadCaptured(HANDLE file)
{
    std::string text;
    // The child's inherited handle shares this file object and its position, which ends up after
    // what it wrote, so reading starts again from the beginning.
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof(chunk), &got, nullptr) && got > 0) text.append(chunk, got);
    // Closing the handle deletes the file.
    CloseHandle(file);
    return text;
}

bool Launch(PROCESS_INFORMATION* process, const std::string& program, const std::vector<std::string>& args,
            const std::vector<std::string>& environment, HANDLE out, HANDLE err)
{
    // The program's own path is quoted too, so a path with spaces stays one argument.
    std::string line = Quoted(testprog::BuiltProgramPath(program.c_str()));
    for (const std::string& arg : args) line += " " + Quoted(arg);
    // The arguments are UTF-8: the child reads them back as the system holds them, in UTF-16.
    std::wstring wideLine = WideText(line);
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    // With no output handles (from Start) STARTF_USESTDHANDLES stays off and nothing is inherited.
    if (out) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = out;
        startup.hStdError = err;
    }
    // CreateProcessW is given a null environment, so the child copies this process's block; the
    // variables are set just around the call.
    auto before = SetEnvironment(environment);
    BOOL started =
        CreateProcessW(nullptr, &wideLine[0], nullptr, nullptr, out ? TRUE : FALSE, 0, nullptr, nullptr, &startup, process);
    // The error is read before RestoreEnvironment, whose calls could change GetLastError.
    DWORD error = started ? 0 : GetLastError();
    RestoreEnvironment(before);
    // Said where the test's output shows it: a start that fails is rare and needs its reason.
    if (!started) fprintf(stderr, "cannot start %s: error %lu\n", line.c_str(), static_cast<unsigned long>(error));
    return started != FALSE;
}

}  // namespace

Result Run(const std::string& program, const std::vector<std::string>& args,
           const std::vector<std::string>& environment)
{
    Result result;
    HANDLE out = CaptureFile();
    HANDLE err = CaptureFile();
    PROCESS_INFORMATION process = {};
    if (!Launch(&process, program, args, environment, out, err)) {
        // A code of -1 marks a start that failed; the output files are closed, which deletes them.
        result.code = static_cast<DWORD>(-1);
        result.err = "cannot start " + program;
        CloseHandle(out);
        CloseHandle(err);
        return result;
    }
    // Pumps this thread's messages while waiting, and gives STILL_ACTIVE if the minute runs out.
    result.code = testui::WaitWhilePumping(process.hProcess, RunLimit);
    if (result.code == STILL_ACTIVE) {
        // The result keeps STILL_ACTIVE, not the terminated code 1, so a caller can tell a timeout
        // from an exit.
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, RunLimit);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // Read only after the child has ended, so everything it wrote is in the files.
    result.out = ReadCaptured(out);
    result.err = ReadCaptured(err);
    return result;
}

Running::~Running()
{
    // A null handle means Launch never succeeded, so there is nothing to end or close.
    if (!process.hProcess) return;
    // A zero timeout only checks whether the child is still running.
    if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, RunLimit);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

void Start(Running* running, const std::string& program, const std::vector<std::string>& args,
           const std::vector<std::string>& environment)
{
    // If the launch fails, the process stays zeroed; WaitForEnd then answers STILL_ACTIVE and the
    // destructor does nothing.
    Launch(&running->process, program, args, environment, nullptr, nullptr);
}

DWORD WaitForEnd(Running* running, DWORD milliseconds)
{
    if (!running->process.hProcess) return STILL_ACTIVE;
    return testui::WaitWhilePumping(running->process.hProcess, milliseconds);
}

}  // namespace testchild
