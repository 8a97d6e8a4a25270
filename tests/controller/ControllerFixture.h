// The display controller's application logic on the chip model, connected
// to a test service on an ephemeral port: status lines and keys go in, one
// frame runs at a time on the virtual clock, and the command lines the
// display sends come out.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "App.h"
#include "ChipDraw.h"
#include "EditorValues.h"
#include "FrameLoop.h"
#include "GfxContext.h"
#include "Hal.h"
#include "NavigationState.h"
#include "Screens.h"
#include "SimClock.h"
#include "SimRig.h"
#include "StatusLink.h"
#include "StatusState.h"
#include "link_test_support.h"

class ControllerFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // The program runs where its page bitmaps are.
        ASSERT_EQ(chdir(MARLUNE_PAGE_BITMAP_DIR), 0) << MARLUNE_PAGE_BITMAP_DIR;
        ChipOptions options;
        options.startActive = true;
        options.maxLoggedFrames = 4;
        rig = std::make_unique<SimRig>(options);
        ChipDraw_SetRendering(rig->chip, rendering);
        Hal_Init(&hal);
        App_ResetForTest();
        Gfx_SetHal(&hal);
        TickTimer_Start();
        Graphics_Startup(&hal);
        server = std::make_unique<linktest::TestServer>(listening);
        StatusLink_SetPort(server->port());
        entry = App_EntryPoints();
        FrameLoop_Begin(&entry);
    }

    void TearDown() override {
        StatusLink_Stop();
        server.reset();
        for (Widget*& page : appObject.pages) {
            if (page) Page_Destroy(Page_Of(page));
            page = nullptr;
        }
        App_ResetForTest();
        rig.reset();
    }

    // The first frame connects; the start values arrive with the snapshot.
    // Returns what the display sent in that frame.
    std::string Connect() {
        Frame();
        EXPECT_TRUE(server->Accept());
        return Sent();
    }

    // One frame of the loop on the virtual clock.
    void Frame(uint32_t ms = 20) {
        SimClock_Advance(ms);
        FrameLoop_Step();
    }

    // Sends status lines and runs one frame once the receive thread has
    // stored them all.
    void Status(const std::string& lines) {
        Deliver(lines);
        Frame();
    }

    // Sends status lines and waits until the receive thread stored them all.
    void Deliver(const std::string& lines) {
        ASSERT_TRUE(server->Send(lines));
        ASSERT_TRUE(linktest::WaitDrained(statusLink.socketFd));
        ASSERT_TRUE(linktest::WaitFor([] { return StatusState_IsUpdated(&liveState) == 1; }));
    }

    // One key per frame, as the service forwards them.
    void Keys(const std::string& keys) {
        for (char k : keys)
            Status(std::string("@input,") + k + "\n");
    }

    // The command lines sent since the last call.
    std::string Sent() { return server->ReceiveUntilQuiet(); }

    // Advances the virtual clock by whole seconds, one frame per second.
    void Seconds(int count) {
        for (int i = 0; i < count; ++i)
            Frame(1000);
    }

    // Slots of the active pages, in slot order.
    std::vector<int> ActiveSlots() const {
        std::vector<int> out;
        for (int slot = 1; slot <= kScreenSlotCount; ++slot)
            if (Widget_Has(appObject.pages[slot], kWidgetActive)) out.push_back(slot);
        return out;
    }

    Page* PageAt(ScreenSlot slot) const { return Page_Of(appObject.pages[slot]); }

    bool rendering = false;
    bool listening = true; // false: connections are refused until server->Listen()
    std::unique_ptr<SimRig> rig;
    HalContext hal{};
    AppEntryPoints entry{};
    std::unique_ptr<linktest::TestServer> server;
};
