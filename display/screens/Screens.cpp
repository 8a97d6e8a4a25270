/*
 * Decides which pages are active and passes the display state to their refresh functions.
 * Visibility follows from the navigation state and each page's role in kScreenSet: the saver comes
 * before the information page, which comes before configuration and status pages. Screens_Refresh
 * runs the saver, status bar, status and information blocks, while ConfigPage_Refresh updates just
 * the selected configuration page.
 */
#include "Screens.h"

namespace {

// A negative saver phase means that the saver is off.
bool ShowsFullPage(const NavigationState& nav, const DisplayState& state) {
    return nav.saverPhase < 0 && state.infoScreenShown == 0;
}

// Phases 0 to 3 give middle, high, middle, low, so the content passes through the centre between
// the extremes. A negative phase matches no page.
bool SaverPageActive(int slot, int phase) {
    switch (slot) {
    case kSlotScreenSaverPageMiddle:
        return phase == 0 || phase == 2;
    case kSlotScreenSaverPageHigh:
        return phase == 1;
    case kSlotScreenSaverPageLow:
        return phase == 3;
    default:
        return false;
    }
}

// A configuration page hides the status pages, which need configIndex to be exactly -1. The
// overlay is active even during the saver.
bool PageActive(int slot, const NavigationState& nav, const DisplayState& state) {
    const ScreenSetEntry& entry = kScreenSet[slot];
    switch (entry.role) {
    case PageRole::Overlay:
        return true;
    case PageRole::Saver:
        return SaverPageActive(slot, nav.saverPhase);
    case PageRole::Info:
        return nav.saverPhase < 0 && state.infoScreenShown != 0;
    case PageRole::Config:
        return ShowsFullPage(nav, state) && nav.configIndex == entry.index;
    case PageRole::Status:
        return ShowsFullPage(nav, state) && nav.configIndex == -1 && nav.statusIndex == entry.index;
    }
    return false;
}

} // namespace

void Screens_ApplyVisibility(AppObject* app, NavigationState* nav, const DisplayState& state) {
    // Wrapped before the pages are chosen, and written back to the caller: phase 4 would match no
    // saver page and leave the panel without one.
    if (nav->saverPhase >= 4) nav->saverPhase = 0;
    for (int slot = 1; slot <= kScreenSlotCount; ++slot)
        if (app->pages[slot]) Widget_SetActive(app->pages[slot], PageActive(slot, *nav, state));
    // The saver may start between two status lines: the bar must not wait
    // for the next refresh to go.
    if (nav->saverPhase >= 0 && app->pages[kSlotStatusBarPage])
        StatusBarPage_HideForSaver(Screens_Page(app, kSlotStatusBarPage));
}

void Screens_Refresh(AppObject* app, const DisplayState& state, const NavigationState& nav) {
    // These pages are filled even while the saver is off.
    ScreenSaver_Refresh(Screens_Page(app, kSlotScreenSaverPageMiddle),
                        Screens_Page(app, kSlotScreenSaverPageLow),
                        Screens_Page(app, kSlotScreenSaverPageHigh), state);
    StatusBarPage_Refresh(Screens_Page(app, kSlotStatusBarPage), state, nav.saverPhase);

    // Status pages in refresh order; each block decides whether it runs while hidden.
    static const ScreenSlot kStatusOrder[] = {
        kSlotPositionStatusPage, kSlotHeadingStatusPage, kSlotGnssStatusPage,
        kSlotInsStatusPage,      kSlotLbandStatusPage,   kSlotMskStatusPage,
        kSlotUhfStatusPage,      kSlotGsmStatusPage,     kSlotSerialStatusPage,
        kSlotNetPortStatusPage,  kSlotNetworkStatusPage, kSlotSystemStatusPage,
        kSlotSystemInfoPage,
    };
    using StatusRefresh = void (*)(Page*, const DisplayState&);
    // Entry i refreshes the page in kStatusOrder[i], so both lists must be reordered together.
    static const StatusRefresh kBlocks[] = {
        PositionStatusPage_Refresh, HeadingStatusPage_Refresh, GnssStatusPage_Refresh,
        InsStatusPage_Refresh,      LbandStatusPage_Refresh,   MskStatusPage_Refresh,
        UhfStatusPage_Refresh,      GsmStatusPage_Refresh,     SerialStatusPage_Refresh,
        NetPortStatusPage_Refresh,  NetworkStatusPage_Refresh, SystemStatusPage_Refresh,
        SystemInfoPage_Refresh,
    };
    // Compares lengths only; a swapped pair would still compile and hand a page to the wrong
    // function.
    static_assert(
        sizeof kStatusOrder / sizeof kStatusOrder[0] == sizeof kBlocks / sizeof kBlocks[0], "");
    for (size_t i = 0; i < sizeof kBlocks / sizeof kBlocks[0]; ++i)
        kBlocks[i](Screens_Page(app, kStatusOrder[i]), state);

    InfoPage_Refresh(Screens_Page(app, kSlotInfoPage), state);
}

void ConfigPage_Refresh(AppObject* app, const DisplayState& state, const NavigationState& nav) {
    using ConfigRefresh = void (*)(Page*, const DisplayState&);
    // Keeping slot and function in one row means that they cannot drift apart. The row number must
    // also agree with the page's index in kScreenSet, or the page refreshed would not be the one
    // PageActive shows. For example, configIndex 3 refreshes the GNSS page.
    struct ConfigPageEntry {
        ScreenSlot slot;
        ConfigRefresh refresh;
    };
    // By configuration index.
    static const ConfigPageEntry kConfigPages[kConfigScreenCount] = {
        {kSlotPositionConfigPage, PositionConfigPage_Refresh},
        {kSlotHeadingConfigPage, HeadingConfigPage_Refresh},
        {kSlotInsConfigPage, InsConfigPage_Refresh},
        {kSlotGnssConfigPage, GnssConfigPage_Refresh},
        {kSlotLbandConfigPage, LbandConfigPage_Refresh},
        {kSlotMskConfigPage, MskConfigPage_Refresh},
        {kSlotUhfConfigPage, UhfConfigPage_Refresh},
        {kSlotSerialConfigPage, SerialConfigPage_Refresh},
        {kSlotNetPortConfigPage, NetPortConfigPage_Refresh},
        {kSlotNetworkConfigPage, NetworkConfigPage_Refresh},
        {kSlotSystemConfigPage, SystemConfigPage_Refresh},
        {kSlotBaseStationConfigPage, BaseStationConfigPage_Refresh},
    };
    // Index -1, used while status pages show, ends here; the check also keeps the table access in
    // range.
    if (nav.configIndex < 0 || nav.configIndex >= kConfigScreenCount) return;
    const ConfigPageEntry& entry = kConfigPages[nav.configIndex];
    entry.refresh(Screens_Page(app, entry.slot), state);
}
