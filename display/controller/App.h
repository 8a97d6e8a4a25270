#pragma once

// The application object and its entry points for the frame loop: the
// thirty pages, the per-frame logic (status link, snapshot, backlight, keys,
// page refresh) and the passes over the active pages.

#include "AppObject.h"
#include "FrameLoop.h"

// The application object the frame loop runs.
extern AppObject appObject;

// Frame-loop entry points; `app` is the AppObject.
void App_Init(void* app);
void App_Update(void* app);
void App_Render(void* app);
void App_Idle(void* app);
AppEntryPoints App_EntryPoints();

// Once per frame, first thing of the update pass.
void App_Logic(AppObject* app);
// Applies the visibility rule to all pages and sends "@current_screen".
void App_ShowPages(AppObject* app);
// The status bar timer's callback: the screen-saver countdown, once per second.
void App_SecondTick(void* owner);

// Back to the start flags and navigation state (tests; a process starts so).
void App_ResetLogic();

// Tests only: App_ResetLogic, the application core (AppCore_ResetForTest) and
// the widget framework with the graphics layer (Ui_ResetForTest) back to
// their start values in one call.  The caller sets its bus context afterwards.
void App_ResetForTest();

struct ControllerSettings;
// The program's settings into the link, the bus lines, the bitmap folder,
// the touch patch file and the frame loop.  Before DisplayController_Main;
// without it the built-in values hold (and MARLUNE_FRAME_MODE is read there).
void DisplayController_Apply(const ControllerSettings& settings);

// The program: entry steps in their fixed order, then the frame loop.
[[noreturn]] void DisplayController_Main();
