/*
 * Turns key presses into menu moves, screen changes and edits, and runs the screen saver's
 * countdowns. Navigation_HandleKey takes the pending key and gives it to the menu, to the open
 * configuration screen or to that screen's editor, depending on configIndex and editMode in the
 * shared navigation record. The editors are reached through kScreenEditors: load when a screen
 * opens, step while editing, then commit to send or load again to cancel. Navigation_SecondTick
 * counts seconds separately and changes the saver phase. Drawing is left to the hooks, which may
 * be null.
 */
#include "Navigation.h"

#include <cstring>

#include "EditorValues.h"
#include "FocusTables.h"
#include "PortEditor.h"
#include "ScreenEditors.h"

// Indexed by menu entry; -1 means no neighbour in that direction or no screen to open. The up and
// down columns are -1 throughout, so the menu moves only sideways.
const MenuEntry kMenuTable[kMenuEntryCount] = {
    // left, right, up, down, opens
    {-1, 1, -1, -1, kConfigPosition},     // position
    {0, 2, -1, -1, kConfigHeading},       // heading
    {1, 3, -1, -1, kConfigIns},           // INS
    {2, 4, -1, -1, kConfigGnss},          // GNSS
    {3, 5, -1, -1, kConfigLband},         // L-band
    {4, 6, -1, -1, kConfigMsk},           // MSK
    {5, 7, -1, -1, kConfigUhf},           // UHF
    {6, 8, -1, -1, -1},                   // GSM
    {7, 9, -1, -1, kConfigSerialPorts},   // serial ports
    {8, 10, -1, -1, kConfigNetworkPorts}, // network ports
    {9, 11, -1, -1, kConfigNetwork},      // network
    {10, 12, -1, -1, kConfigSystem},      // system status
    {11, -1, -1, -1, -1},                 // system information
};

namespace {

// A value that nowMs / 1000 cannot reach, so the first tick after start or reset always counts.
uint32_t lastTickSecond = UINT32_MAX;

void ShowPages(const NavigationHooks& hooks) {
    if (hooks.showPages) hooks.showPages(hooks.context);
}

void RefreshConfig(const NavigationHooks& hooks) {
    if (hooks.refreshConfig) hooks.refreshConfig(hooks.context);
}

bool IsArrow(char k) {
    return k == 'u' || k == 'd' || k == 'l' || k == 'r';
}

// The focus move of a configuration screen outside edit mode, with the
// screens' refusals; returns the new field (the old one when refused).
int MoveFocus(int screen, int field, char k, const DisplayState& state) {
    switch (screen) {
    case kConfigNetwork:
        if (editorValues.network.dhcp) return field;
        break;
    case kConfigMsk:
        if (editorValues.msk.manual == 0) return field;
        break;
    case kConfigLband:
        // In automatic tracking up and down still change the field, while left and right are
        // refused.
        if (editorValues.lband.manual == 0 && (k == 'l' || k == 'r')) return field;
        break;
    default:
        break;
    }
    int next = FocusTable_Move(screen, field, k);
    // Message pairs only for a rover port whose mode outputs messages.
    if (screen == kConfigSerialPorts && next > 6 && !SerialPortEditor_OutputsMessages(state))
        return field;
    // The port editor's own move replaces the table's answer, and its result is what the message
    // pair check for fields 20 to 37 looks at.
    if (screen == kConfigNetworkPorts) {
        next = NetworkPortEditor_MoveFocus(field, k); // skips the remote end while TCP
        if (next >= 20 && next <= 37 && !NetworkPortEditor_OutputsMessages(state)) return field;
    }
    return next;
}

void OpenConfig(int screen, const DisplayState& state, const NavigationHooks& hooks) {
    navigation.configIndex = screen;
    // The record has to be filled before the hooks run, or the pages would show values from an
    // earlier visit.
    kScreenEditors[screen].load(state);
    ShowPages(hooks);
    RefreshConfig(hooks);
}

// Neither redraws nor leaves edit mode; callers take care of both.
void CloseConfig() {
    navigation.configIndex = -1;
}

void MenuKey(char k, const DisplayState& state, const NavigationHooks& hooks) {
    if (IsArrow(k)) {
        int next = Menu_Move(navigation.statusIndex, k, state);
        if (next != navigation.statusIndex) {
            navigation.statusIndex = next;
            ShowPages(hooks);
        }
    } else if (k == 'h') {
        navigation.statusIndex = 0;
        ShowPages(hooks);
    } else if (k == 'o') {
        int screen = Menu_ConfigFor(navigation.statusIndex, state);
        if (screen >= 0) OpenConfig(screen, state, hooks);
    }
}

void ConfigKey(char k, const DisplayState& state, const NavigationHooks& hooks) {
    const int screen = navigation.configIndex;
    if (IsArrow(k)) {
        int& focus = navigation.focusIndex[screen];
        int next = MoveFocus(screen, focus, k, state);
        // A refused move returns here and so costs no redraw.
        if (next == focus) return;
        focus = next;
    } else if (k == 'o') {
        // No load happens here: editing starts from the record as the screen shows it.
        navigation.editMode = 1;
    } else if (k == 'b') {
        CloseConfig();
    } else if (k == 'h') {
        CloseConfig();
        navigation.statusIndex = 0;
    } else {
        return;
    }
    ShowPages(hooks);
    RefreshConfig(hooks);
}

void EditKey(char k, const DisplayState& state, const NavigationHooks& hooks) {
    const int screen = navigation.configIndex;
    if (k == 'o') {
        navigation.editMode = 0;
        // The record is not reloaded afterwards, so the screen goes on showing the entered values
        // without waiting for the receiver to report them.
        kScreenEditors[screen].commit(state);
    } else if (k == 'b') {
        navigation.editMode = 0;
        // Cancels by filling the record from the state again, which also resets the focus in
        // editors such as LbandEditor_Load.
        kScreenEditors[screen].load(state);
    } else if (k == 'h') {
        // Leaves without commit or load; the abandoned values are overwritten when the screen is
        // next opened.
        navigation.editMode = 0;
        CloseConfig();
        navigation.statusIndex = 0;
    } else {
        int effect = kScreenEditors[screen].step(k, state);
        // A changed value needs only the configuration refresh, while a moved focus also needs the
        // pages shown again.
        if (effect & kEditFocusMoved) ShowPages(hooks);
        RefreshConfig(hooks);
        return;
    }
    ShowPages(hooks);
    RefreshConfig(hooks);
}

} // namespace

bool Menu_EntryAvailable(int entry, const DisplayState& state) {
    if (entry == kStatusIns && state.insSpanFlag == 0) return false;
    if (entry == kStatusHeading && state.headingOffsetFlag == 0) return false;
    if (entry == kStatusUhf && state.uhfPresent == 0) return false;
    // Hides a run of entries while rtkMode is 0, so it relies on L-band to GSM staying adjacent in
    // the menu order.
    if (state.rtkMode == 0 && entry >= kStatusLband && entry <= kStatusGsm) return false;
    return true;
}

// Follows the table past unavailable entries and returns the starting entry when it runs out. With
// rtkMode 0, 'r' on GNSS (3) passes 4 to 7 and stops at serial ports (8). The step limit ends the
// walk even if the table formed a loop.
int Menu_Move(int entry, char key, const DisplayState& state) {
    int at = entry;
    for (int steps = 0; steps < kMenuEntryCount; ++steps) {
        const MenuEntry& e = kMenuTable[at];
        int next = key == 'l'   ? e.left
                   : key == 'r' ? e.right
                   : key == 'u' ? e.up
                   : key == 'd' ? e.down
                                : -1;
        if (next < 0) return entry;
        if (Menu_EntryAvailable(next, state)) return next;
        at = next;
    }
    return entry;
}

int Menu_ConfigFor(int entry, const DisplayState& state) {
    if (entry < 0 || entry >= kMenuEntryCount) return -1;
    // The position entry depends on the role, so its screen is chosen here before the table is
    // read.
    if (entry == kStatusPosition) return state.rtkMode == 1 ? kConfigPosition : kConfigBaseStation;
    return kMenuTable[entry].opens;
}

void Navigation_HandleKey(DisplayState* state, bool infoPageActive, const NavigationHooks& hooks) {
    const char k = state->pendingKey[0];
    if (navigation.saverPhase >= 0) {
        if (k == 0) return;
        // The key that wakes the display is used up, so it cannot also act on a screen the
        // operator did not see.
        state->pendingKey[0] = '\0';
        navigation.saverPhase = -1;
        navigation.saverCountdown = state->saverDelaySeconds;
        navigation.stepCountdown = state->saverStepSeconds;
        ShowPages(hooks);
        return;
    }
    // Restarts the idle countdown before the key is handled, whether or not the key turns out to
    // do anything.
    if (k != 0) navigation.saverCountdown = state->saverDelaySeconds;
    if (infoPageActive != (state->infoScreenShown != 0)) {
        ShowPages(hooks);
        // Keys keep editing the open screen under the information page, and
        // a hidden page skips its refresh: show what they did.
        if (navigation.configIndex >= 0) RefreshConfig(hooks);
    }
    if (k == 0) return;
    if (navigation.configIndex < 0) {
        MenuKey(k, *state, hooks);
    } else if (!navigation.editMode) {
        ConfigKey(k, *state, hooks);
    } else {
        EditKey(k, *state, hooks);
    }
    // Without this the same key would be handled again on the next call.
    state->pendingKey[0] = '\0';
}

void Navigation_SecondTick(uint32_t nowMs, const DisplayState& state,
                           const NavigationHooks& hooks) {
    const uint32_t second = nowMs / 1000;
    // Several calls within one second count once, and a gap of several seconds also counts as a
    // single tick.
    if (second == lastTickSecond) return;
    lastTickSecond = second;
    if (navigation.saverCountdown > 0) {
        // The idle time has run out: phase 0 starts the saver, and from the next tick the step
        // countdown takes over.
        if (--navigation.saverCountdown == 0) {
            navigation.stepCountdown = state.saverStepSeconds;
            navigation.saverPhase = 0;
            ShowPages(hooks);
        }
    } else if (navigation.stepCountdown > 0) {
        if (--navigation.stepCountdown == 0) {
            // Phases run 0, 1, 2, 3 and back to 0. With a step of 5 each lasts five ticks; a step
            // of 0 stops the cycle at the current phase.
            navigation.saverPhase = navigation.saverPhase >= 3 ? 0 : navigation.saverPhase + 1;
            navigation.stepCountdown = state.saverStepSeconds;
            ShowPages(hooks);
        }
    }
}

void Navigation_ResetSecondTick() {
    lastTickSecond = UINT32_MAX;
}
