// Winsock 2 before the system's other headers, which would bring in the first Winsock.
#include <winsock2.h>

#include "app/oscchoices.h"

#include <stdio.h>

#include "app/oscserver.h"
#include "app/userprefs.h"
#include "mixer/refresh.h"
#include "res/resource.h"

namespace {

const char ItemText[] = "Remote control (OSC)";
const size_t LongestAllowList = 1024;

// Empty while there is no failure to show. ShowOscFailure fills it and ClearOscFailure empties it.
char ItemTextNow[96] = "";

}  // namespace

void ReadOscChoices(OscChoices* choices)
{
    *choices = OscChoices();
    // Only the exact value 1 turns the server on; any other value leaves it off.
    choices->on = UserDwordOr("Osc", 0) == 1;
    choices->port = UserDwordOr("OscPort", DefaultOscPort);
    // Port 0 also falls back to the default, so a port of the system's choice never comes from the
    // user's choices.
    if (choices->port < 1 || choices->port > 65535) choices->port = DefaultOscPort;
    choices->access.network = UserDwordOr("OscNetwork", 0) == 1;
    // While network is off, the allow list is not read and count stays 0 from the reset above.
    if (!choices->access.network) return;
    char allow[LongestAllowList];
    // If the list is missing or cannot be parsed, the machine's own subnets are used instead.
    if (!ReadUserText("OscAllow", allow, sizeof(allow)) || !ReadOscAllowList(allow, &choices->access)) {
        AddLocalSubnets(&choices->access);
    }
}

void StartOscServerIfChosen(HWND window)
{
    // Cleared first, so an earlier failure's text is not shown while the server stays off.
    ClearOscFailure();
    OscChoices choices;
    ReadOscChoices(&choices);
    if (choices.on) StartOscServer(window, choices);
}

void ToggleOscServer(HWND window)
{
    if (OscServerRunning()) {
        StopOscServer();
        WriteUserDword("Osc", 0);
        return;
    }
    // Written before the start, so the choice stays on even when binding fails and the item's text
    // gives the reason.
    WriteUserDword("Osc", 1);
    OscChoices choices;
    ReadOscChoices(&choices);
    StartOscServer(window, choices);
}

const char* OscMenuItemText() { return ItemTextNow[0] ? ItemTextNow : ItemText; }

void ShowOscFailure(DWORD port, int error)
{
    unsigned long p = static_cast<unsigned long>(port);
    switch (error) {
    case WSAEADDRINUSE:
        // snprintf cuts a longer text short at the buffer's 96 bytes.
        snprintf(ItemTextNow, sizeof(ItemTextNow), "%s: port %lu is in use", ItemText, p);
        break;
    case WSAEACCES:
        snprintf(ItemTextNow, sizeof(ItemTextNow), "%s: port %lu is not allowed", ItemText, p);
        break;
    default:
        snprintf(ItemTextNow, sizeof(ItemTextNow), "%s: cannot listen on port %lu (error %d)", ItemText, p, error);
        break;
    }
}

void ClearOscFailure() { ItemTextNow[0] = '\0'; }
