// ostractl's command line: a verb and its arguments. The settings it takes are the words of
// remote/words.h; every one is checked, and all of a call gathered into one request, before
// anything is sent.
#pragma once

#include <string>
#include <vector>

#include "remote/request.h"
#include "remote/words.h"

enum class CtlVerb { Help, Status, Set, Default, Save, Load, Meters, Presets, Recall, Store, Delete, Undo, Redo };

struct CtlCommand {
    CtlVerb verb = CtlVerb::Help;
    bool json = false;           // status --json
    RemoteRequest request = {};  // the request of the verb (load: the file's); set: every pair checked;
                                 // recall, store, delete: the preset's name checked
    std::string file;            // save and load
    int frames = 0;              // meters --count N; 0 runs until Ctrl+C
};

// Reads the arguments after the program's name. False with a one-line message on a bad
// usage or value.
bool ParseCommandLine(const std::vector<std::string>& args, CtlCommand* command, std::string* error);
