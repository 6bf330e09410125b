// Entry of ostractl. The device calls are bound first: the product's to the card's driver,
// the simulated build's to the simulated card. The arguments are read as the system holds
// them (UTF-16), so that any file name reaches the program, and go on as UTF-8.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "ctl/ctl.h"
#include "device/device_api.h"

namespace {

std::vector<std::string> CommandLineArguments()
{
    std::vector<std::string> args;
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!argv) return args;
    for (int i = 1; i < count; ++i) {
        int size = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
        std::string arg(size > 0 ? static_cast<size_t>(size) : 1u, '\0');
        if (size > 0) WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, &arg[0], size, nullptr, nullptr);
        arg.resize(arg.size() - 1);  // the terminating zero
        args.push_back(arg);
    }
    LocalFree(argv);
    return args;
}

}  // namespace

int main()
{
    BindProgramDevice();
    CatchConsoleStop();
    return RunCtl(CommandLineArguments(), StandardStreams());
}
