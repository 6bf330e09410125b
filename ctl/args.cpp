/*
 * Turns ostractl's arguments into one CtlCommand. The first argument picks the verb, and the rest
 * are checked against what that verb takes. The preset verbs come from a table of verb, CtlVerb
 * and RemoteCommand. The first bad argument writes a one-line message to *error and returns false;
 * the verb may already be set in command by then.
 */
#include "ctl/args.h"

#include "remote/presettext.h"

namespace {

const int LongestCount = 1000000;  // meters --count

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& args, CtlCommand* command, std::string* error)
{
    *command = CtlCommand();
    if (args.empty()) {
        *error = "no command (try ostractl --help)";
        return false;
    }
    const std::string& verb = args[0];
    std::vector<std::string> rest(args.begin() + 1, args.end());
    if (verb == "help" || verb == "--help" || verb == "-h") {
        command->verb = CtlVerb::Help;
        return true;
    }
    if (verb == "status") {
        command->verb = CtlVerb::Status;
        command->request = NewRemoteRequest(RemoteStatus);
        for (const std::string& option : rest) {
            // A second --json fails as well: "status --json --json" is rejected at the second one.
            if (option != "--json" || command->json) {
                *error = "status: " + Shown(option) + ": status takes only --json";
                return false;
            }
            command->json = true;
        }
        return true;
    }
    if (verb == "set") {
        command->verb = CtlVerb::Set;
        command->request = NewRemoteRequest(RemoteSet);
        if (rest.empty()) {
            *error = "set: no KEY=VALUE pair (keys: source, boost, phantom, monitor, input, output, master, "
                     "latency, rate, wheel)";
            return false;
        }
        for (const std::string& pair : rest) {
            // Every pair goes into the one request, and the first pair ParsePair rejects ends the
            // parse with its message, so a bad pair means nothing is sent.
            if (!ParsePair(pair, &command->request, error)) return false;
        }
        return true;
    }
    if (verb == "default") {
        command->verb = CtlVerb::Default;
        command->request = NewRemoteRequest(RemoteDefault);
        if (!rest.empty()) {
            *error = "default: " + Shown(rest[0]) + ": default takes no argument";
            return false;
        }
        return true;
    }
    if (verb == "save" || verb == "load") {
        // load's request is the file's, read when the command runs.
        command->verb = verb == "save" ? CtlVerb::Save : CtlVerb::Load;
        // Save reads the settings by a status request; load's request stays empty until the file
        // is read.
        if (verb == "save") command->request = NewRemoteRequest(RemoteStatus);
        // An empty argument counts as no FILE.
        if (rest.size() != 1 || rest[0].empty()) {
            *error = verb + ": " + verb + " takes one FILE";
            return false;
        }
        command->file = rest[0];
        return true;
    }
    if (verb == "presets") {
        command->verb = CtlVerb::Presets;
        command->request = NewRemoteRequest(RemoteStatus);
        if (!rest.empty()) {
            *error = "presets: " + Shown(rest[0]) + ": presets takes no argument";
            return false;
        }
        return true;
    }
    // The preset verbs, each with one NAME.
    const struct {
        const char* verb;
        CtlVerb is;
        RemoteCommand command;
    } named[] = {{"recall", CtlVerb::Recall, RemoteRecall},
                 {"store", CtlVerb::Store, RemoteStore},
                 {"delete", CtlVerb::Delete, RemoteDelete}};
    // A verb missing from the table falls through to undo, redo, meters and the unknown-command
    // message.
    for (const auto& n : named) {
        if (verb != n.verb) continue;
        command->verb = n.is;
        if (rest.size() != 1) {
            *error = verb + ": " + verb + " takes one NAME";
            return false;
        }
        // An empty answer means the name is good; the request is built only after this check.
        std::string problem = PresetNameProblem(rest[0]);
        if (!problem.empty()) {
            *error = verb + ": " + Shown(rest[0]) + ": " + problem;
            return false;
        }
        command->request = NewPresetRequest(n.command, rest[0].c_str());
        return true;
    }
    if (verb == "undo" || verb == "redo") {
        command->verb = verb == "undo" ? CtlVerb::Undo : CtlVerb::Redo;
        command->request = NewRemoteRequest(verb == "undo" ? RemoteUndo : RemoteRedo);
        if (!rest.empty()) {
            *error = verb + ": " + Shown(rest[0]) + ": " + verb + " takes no argument";
            return false;
        }
        return true;
    }
    if (verb == "meters") {
        command->verb = CtlVerb::Meters;
        command->request = NewRemoteRequest(RemoteStatus);
        // A bare "meters" keeps frames at 0, which runs until stopped.
        if (rest.empty()) return true;
        int count = 0;
        // "meters --count 30" gives 30 frames. "--count 0", "--count 1000001", a missing N or any
        // other option all fail with the same message.
        if (rest.size() != 2 || rest[0] != "--count" || !ParseWhole(rest[1], LongestWhole, &count) || count < 1 ||
            count > LongestCount) {
            *error = "meters: " + Shown(rest[0]) + ": meters takes only --count N, N from 1 to " +
                     std::to_string(LongestCount);
            return false;
        }
        command->frames = count;
        return true;
    }
    *error = Shown(verb) + ": unknown command (try ostractl --help)";
    return false;
}
