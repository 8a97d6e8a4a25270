#pragma once

// The thirty pages in slot order: the order of creation, update and drawing.

#include "AppObject.h"
#include "DisplayState.h"
#include "Page.h"

enum ScreenSlot : int {
    kSlotSerialConfigPage = 1,
    kSlotScreenSaverPageMiddle = 2,
    kSlotPositionConfigPage = 3,
    kSlotMskConfigPage = 4,
    kSlotSystemConfigPage = 5,
    kSlotGnssConfigPage = 6,
    kSlotInsConfigPage = 7,
    kSlotNetPortConfigPage = 8,
    kSlotInsStatusPage = 9,
    kSlotUhfStatusPage = 10,
    kSlotBaseStationConfigPage = 11,
    kSlotGnssStatusPage = 12,
    kSlotHeadingConfigPage = 13,
    kSlotHeadingStatusPage = 14,
    kSlotNetworkConfigPage = 15,
    kSlotPositionStatusPage = 16,
    kSlotSystemInfoPage = 17,
    kSlotScreenSaverPageLow = 18,
    kSlotNetPortStatusPage = 19,
    kSlotUhfConfigPage = 20,
    kSlotGsmStatusPage = 21,
    kSlotSystemStatusPage = 22,
    kSlotSerialStatusPage = 23,
    kSlotLbandStatusPage = 24,
    kSlotLbandConfigPage = 25,
    kSlotNetworkStatusPage = 26,
    kSlotScreenSaverPageHigh = 27,
    kSlotMskStatusPage = 28,
    kSlotInfoPage = 29,
    kSlotStatusBarPage = 30,
};

enum class PageRole : uint8_t { Config, Status, Saver, Info, Overlay };

struct ScreenSetEntry {
    const char* name;
    PageRole role;
    int index; // configuration or status index; saver: the phase shown first
    Page* (*create)();
};

// Indexed by slot; entry 0 is empty.
extern const ScreenSetEntry kScreenSet[kScreenSlotCount + 1];

// The page constructors.
Page* SerialConfigPage_Create();
Page* ScreenSaverPageMiddle_Create();
Page* PositionConfigPage_Create();
Page* MskConfigPage_Create();
Page* SystemConfigPage_Create();
Page* GnssConfigPage_Create();
Page* InsConfigPage_Create();
Page* NetPortConfigPage_Create();
Page* InsStatusPage_Create();
Page* UhfStatusPage_Create();
Page* BaseStationConfigPage_Create();
Page* GnssStatusPage_Create();
Page* HeadingConfigPage_Create();
Page* HeadingStatusPage_Create();
Page* NetworkConfigPage_Create();
Page* PositionStatusPage_Create();
Page* SystemInfoPage_Create();
Page* ScreenSaverPageLow_Create();
Page* NetPortStatusPage_Create();
Page* UhfConfigPage_Create();
Page* GsmStatusPage_Create();
Page* SystemStatusPage_Create();
Page* SerialStatusPage_Create();
Page* LbandStatusPage_Create();
Page* LbandConfigPage_Create();
Page* NetworkStatusPage_Create();
Page* ScreenSaverPageHigh_Create();
Page* MskStatusPage_Create();
Page* InfoPage_Create();
Page* StatusBarPage_Create();

// The refresh of each configuration page (run by navigation, not by
// Screens_Refresh); does nothing while the page is inactive.
void SerialConfigPage_Refresh(Page* page, const DisplayState& state);
void PositionConfigPage_Refresh(Page* page, const DisplayState& state);
void MskConfigPage_Refresh(Page* page, const DisplayState& state);
void SystemConfigPage_Refresh(Page* page, const DisplayState& state);
void GnssConfigPage_Refresh(Page* page, const DisplayState& state);
void InsConfigPage_Refresh(Page* page, const DisplayState& state);
void NetPortConfigPage_Refresh(Page* page, const DisplayState& state);
void BaseStationConfigPage_Refresh(Page* page, const DisplayState& state);
void HeadingConfigPage_Refresh(Page* page, const DisplayState& state);
void NetworkConfigPage_Refresh(Page* page, const DisplayState& state);
void UhfConfigPage_Refresh(Page* page, const DisplayState& state);
void LbandConfigPage_Refresh(Page* page, const DisplayState& state);

// The per-frame refresh blocks of the status pages.
void InsStatusPage_Refresh(Page* page, const DisplayState& state);
void UhfStatusPage_Refresh(Page* page, const DisplayState& state);
void GnssStatusPage_Refresh(Page* page, const DisplayState& state);
void HeadingStatusPage_Refresh(Page* page, const DisplayState& state);
void PositionStatusPage_Refresh(Page* page, const DisplayState& state);
void SystemInfoPage_Refresh(Page* page, const DisplayState& state);
void NetPortStatusPage_Refresh(Page* page, const DisplayState& state);
void GsmStatusPage_Refresh(Page* page, const DisplayState& state);
void SystemStatusPage_Refresh(Page* page, const DisplayState& state);
void SerialStatusPage_Refresh(Page* page, const DisplayState& state);
void LbandStatusPage_Refresh(Page* page, const DisplayState& state);
void NetworkStatusPage_Refresh(Page* page, const DisplayState& state);
void MskStatusPage_Refresh(Page* page, const DisplayState& state);

// Screen saver (all three pages), status bar and information page blocks.
void ScreenSaver_Refresh(Page* middle, Page* low, Page* high, const DisplayState& state);
void StatusBarPage_Refresh(Page* page, const DisplayState& state, int saverPhase);
// The screen saver started: bar and splash picture hidden until it ends.
void StatusBarPage_HideForSaver(Page* page);
void InfoPage_Refresh(Page* page, const DisplayState& state);
// The status bar's one-second timer, started by the first App_Logic.
struct Timer;
Timer* StatusBarPage_Timer(Page* page);
void StatusBarPage_SetTick(Page* page, void (*callback)(void*), void* owner);
