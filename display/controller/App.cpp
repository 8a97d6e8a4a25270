#include "App.h"

#include <cstdio>
#include <cstring>

#include "BusPins.h"
#include "CommandLines.h"
#include "Hal.h"
#include "Navigation.h"
#include "PlatformTime.h"
#include "RepeatedMessage.h"
#include "ResetForTest.h"
#include "Screens.h"
#include "StatusLink.h"
#include "Timer.h"
#include "UiReset.h"

AppObject appObject;

namespace {

// Start-up work still to do, one flag each.
uint8_t timerPending = 1;
uint8_t linkNotStarted = 1;
uint8_t versionPending = 1;

// The application object the one-second tick works on; null until the first
// link attempt, so that the tick does nothing before.
AppObject* tickApp = nullptr;

// "start_net_code failed!", collapsed while the service stays away.
RepeatedMessage g_netCodeRepeats;
// The backlight duty last written (-1: none yet) and the co-processor resets
// seen then: the economy loop writes the duty again only when one changed.
int lastDuty = -1;
uint32_t dutyResets = 0;

// Pages whose update ran in this frame.  A page switched on after the update
// pass (by the one-second timer) gets its update before it is first drawn.
bool updatedThisFrame[kScreenSlotCount + 1];

constexpr char kAppVersionLine[] = "@appversion,v0.00#u\n";
constexpr uint32_t kRegPwmDuty = 0x3020D4;

AppObject* Of(void* app) {
    return static_cast<AppObject*>(app);
}

void ShowPagesHook(void* context) {
    App_ShowPages(Of(context));
}

void RefreshConfigHook(void* context) {
    ConfigPage_Refresh(Of(context), frameState, navigation);
}

NavigationHooks Hooks(AppObject* app) {
    return NavigationHooks{ShowPagesHook, RefreshConfigHook, app};
}

// The backlight duty as one raw bus frame: a write of one byte to REG_PWM_DUTY.
void WriteBacklight(uint8_t duty) {
    MCU_CSlow();
    MCU_SPIReadWrite(static_cast<uint8_t>(0x80 | ((kRegPwmDuty >> 16) & 0x3F)));
    MCU_SPIReadWrite(static_cast<uint8_t>(kRegPwmDuty >> 8));
    MCU_SPIReadWrite(static_cast<uint8_t>(kRegPwmDuty));
    MCU_SPIReadWrite(duty);
    MCU_CShigh();
}

// Every frame in the every-frame mode; otherwise at the first frame, when
// the duty changes and after a co-processor reset.
void DriveBacklight(uint8_t duty) {
    const uint32_t resets = Hal_CoprocessorResets();
    if (FrameLoop_Mode() != kFrameEveryFrame && duty == lastDuty && resets == dutyResets) return;
    WriteBacklight(duty);
    lastDuty = duty;
    dutyResets = resets;
}

// Each pass goes page by page and looks at the active flag just before the
// call, so that a page made inactive earlier in the same pass is skipped.
template <typename Pass> void ForEachActivePage(AppObject* app, Pass pass) {
    for (int slot = 1; slot <= kScreenSlotCount; ++slot) {
        Widget* page = app->pages[slot];
        if (page && Widget_Has(page, kWidgetActive)) pass(page);
    }
}

} // namespace

void App_ResetLogic() {
    timerPending = 1;
    linkNotStarted = 1;
    versionPending = 1;
    tickApp = nullptr;
    RepeatedMessage_Reset(&g_netCodeRepeats);
    lastDuty = -1;
    dutyResets = 0;
    std::memset(updatedThisFrame, 0, sizeof updatedThisFrame);
    Navigation_Reset();
    Navigation_ResetSecondTick();
}

void App_ResetForTest() {
    AppCore_ResetForTest();
    Ui_ResetForTest();
    App_ResetLogic();
}

void App_Init(void* app) {
    AppObject* object = Of(app);
    std::memset(object, 0, sizeof *object);
    for (int slot = 1; slot <= kScreenSlotCount; ++slot) {
        Page* page = kScreenSet[slot].create();
        Widget* root = &page->root;
        root->owner = object;
        root->flags |= kWidgetRoot;
        root->localX = 0;
        root->localY = 0;
        root->localWidth = 320;
        root->localHeight = 240;
        Widget_SetGlobalRect(root, 0, 0, 320, 240);
        object->pages[slot] = root;
        Widget_Start(root);
        Widget_SetActive(root, true);
    }
    StatusBarPage_SetTick(Screens_Page(object, kSlotStatusBarPage), App_SecondTick, object);
}

void App_Update(void* app) {
    std::memset(updatedThisFrame, 0, sizeof updatedThisFrame);
    App_Logic(Of(app));
    for (int slot = 1; slot <= kScreenSlotCount; ++slot) {
        Widget* page = Of(app)->pages[slot];
        if (!page || !Widget_Has(page, kWidgetActive)) continue;
        Widget_Update(page);
        updatedThisFrame[slot] = true;
    }
}

void App_Render(void* app) {
    for (int slot = 1; slot <= kScreenSlotCount; ++slot) {
        Widget* page = Of(app)->pages[slot];
        if (!page || !Widget_Has(page, kWidgetActive)) continue;
        if (!updatedThisFrame[slot]) {
            Widget_Update(page);
            updatedThisFrame[slot] = true;
        }
        Widget_Render(page);
    }
}

void App_Idle(void* app) {
    ForEachActivePage(Of(app), [](Widget* page) { Widget_Idle(page); });
}

AppEntryPoints App_EntryPoints() {
    return AppEntryPoints{&appObject, App_Init, App_Update, App_Render, App_Idle};
}

void App_ShowPages(AppObject* app) {
    Screens_ApplyVisibility(app, &navigation, frameState);
    CommandSends sends;
    if (Command_CurrentScreen(navigation.statusIndex, &sends) == 0) CommandSends_Send(sends);
}

void App_SecondTick(void*) {
    if (!tickApp) return;
    Navigation_SecondTick(TickTimer_Millis(), frameState, Hooks(tickApp));
}

void App_Logic(AppObject* app) {
    if (timerPending) {
        Timer_Start(StatusBarPage_Timer(Screens_Page(app, kSlotStatusBarPage)));
        timerPending = 0;
    }
    // A lost connection is made again like the first one, and the new
    // service instance is told the screen and version again.
    if (!linkNotStarted && StatusLink_CheckLost()) {
        linkNotStarted = 1;
        versionPending = 1;
    }
    if (linkNotStarted) {
        // The frame copy starts from zeros before the first attempt only:
        // while a lost link is made again, the pages keep the last values.
        if (!tickApp) std::memset(&frameState, 0, sizeof frameState);
        tickApp = app;
        if (StatusLink_Start() != 0) {
            if (RepeatedMessage_Check(&g_netCodeRepeats, "start_net_code failed!",
                                      TickTimer_Millis())) {
                std::printf("start_net_code failed!\n");
                std::fflush(stdout);
            }
        } else {
            RepeatedMessage_End(&g_netCodeRepeats);
            linkNotStarted = 0;
        }
        App_ShowPages(app);
        if (linkNotStarted) return;
    }
    if (versionPending) {
        StatusLink_Send(kAppVersionLine);
        versionPending = 0;
    }
    const bool copied = StatusLink_TakeSnapshot(&frameState) == 1;
    DriveBacklight(static_cast<uint8_t>(frameState.brightness & 0xFF));
    if (!copied) return;

    const bool infoActive = Widget_Has(app->pages[kSlotInfoPage], kWidgetActive);
    Navigation_HandleKey(&frameState, infoActive, Hooks(app));
    frameState.pendingKey[0] = '\0';
    Screens_Refresh(app, frameState, navigation);
}
