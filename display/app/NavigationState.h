#pragma once

// Where the operator is: screen saver, menu entry, open configuration screen,
// edit mode and the focused field of each configuration screen.  UI thread
// only; lives outside DisplayState and needs no lock.

#include <cstdint>

constexpr int kMenuEntryCount = 13;
constexpr int kConfigScreenCount = 12;
constexpr int kSaverDelayStartSeconds = 120;
constexpr int kSaverStepStartSeconds = 300;

// Configuration screens by index.
enum ConfigScreen : int {
    kConfigPosition = 0,
    kConfigHeading = 1,
    kConfigIns = 2,
    kConfigGnss = 3,
    kConfigLband = 4,
    kConfigMsk = 5,
    kConfigUhf = 6,
    kConfigSerialPorts = 7,
    kConfigNetworkPorts = 8,
    kConfigNetwork = 9,
    kConfigSystem = 10,
    kConfigBaseStation = 11,
};

// Status pages (menu entries) by index.
enum StatusScreen : int {
    kStatusPosition = 0,
    kStatusHeading = 1,
    kStatusIns = 2,
    kStatusGnss = 3,
    kStatusLband = 4,
    kStatusMsk = 5,
    kStatusUhf = 6,
    kStatusGsm = 7,
    kStatusSerialPorts = 8,
    kStatusNetworkPorts = 9,
    kStatusNetwork = 10,
    kStatusSystem = 11,
    kStatusSystemInfo = 12,
};

struct NavigationState {
    int saverPhase;   // -1 menu mode, 0..3 screen saver phase
    int statusIndex;  // selected menu entry 0..12
    int configIndex;  // open configuration screen 0..11, -1 none
    uint8_t editMode; // 1 while the focused field is being edited
    int focusIndex[kConfigScreenCount];
    int saverCountdown; // seconds before the screen saver starts
    int stepCountdown;  // seconds before the next screen-saver phase
};

extern NavigationState navigation;

// Start values: menu mode, entry 0, no screen open, countdowns 120 and 300.
void Navigation_Reset();
