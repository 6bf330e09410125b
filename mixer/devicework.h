// The work with the card, from its start to its end: the one way every start and every end
// goes, whether the desk starts, a logoff is called off, the card comes back, Windows asks for
// the card, or ostractl works the card itself while no desk runs.
//
// The start: the card's control device opened and identified (OpenDevice; unless it is open
// already, as the desk's entry leaves it), Attach, the status block mapped (MapStatus mode 1),
// then the settings as the start says. The end: the record as last applied kept by the driver
// (StoreSettings) when the end says so, Detach, the status block unmapped (MapStatus mode 0),
// the device closed. While the work is ended DeviceHandle and MappedStatus are null: nothing
// is sent and nothing reads the block; a change of the settings then only reaches the panel.
#pragma once

#include <windows.h>

#include "remote/request.h"

// What the start does with the settings.
enum SettingsAtStart {
    // The card's record (GetSettings) becomes the working record, or the factory record when
    // the driver refuses it (applied in full first); then the first apply, in full: every
    // control and menu mark set, SetSettings. The desk's start, and a card that comes.
    TakeTheCardsSettings,
    // The working record as it is, applied in full: the card gets the desk's record back
    // whole. After a logoff that was called off.
    GiveTheWorkingSettings,
    // The card's record becomes the working record and its shadow, and nothing is applied; a
    // refusal ends the work again. ostractl on the card, which leaves it as it found it.
    ReadTheCardsSettings,
};

// Starts the device work. `window` is the main window whose panel and menu the apply refreshes
// (null where there is none). RemoteNoCard when no card answers (nothing else is done then),
// RemoteRefused when the driver refused its record to ReadTheCardsSettings (the work has ended
// again), else RemoteDone.
RemoteResult StartDeviceWork(HWND window, SettingsAtStart settings);

// What the end does with the record as last applied.
enum SettingsAtEnd {
    KeepTheAppliedSettings,  // StoreSettings with the shadow, so that the card starts with it
    LeaveTheKeptSettings,    // nothing stored: the card keeps what it kept
};

// Ends the device work (it may be started again afterwards). Safe when it has ended already:
// nothing is sent then.
void StopDeviceWork(SettingsAtEnd settings);
