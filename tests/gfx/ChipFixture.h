// A fresh chip model on the virtual wire, a HalContext published to the
// graphics layer and reset graphics state, for tests that assert on what
// reached the chip (its frame log and its memory).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ChipDraw.h"
#include "ChipModel.h"
#include "ChipRegisters.h"
#include "DlState.h"
#include "GfxContext.h"
#include "GfxReset.h"
#include "Hal.h"
#include "SimRig.h"
#include "Touch.h"

class ChipFixture : public ::testing::Test {
  protected:
    virtual void Configure(ChipOptions&) {}

    void SetUp() override {
        ChipOptions options;
        options.startActive = true;
        Configure(options);
        rig = std::make_unique<SimRig>(options);
        chip = &rig->chip;
        Hal_Init(&hal);
        ResetLayers();
        Gfx_SetHal(&hal);
        chip->ClearLog();
    }

    void TearDown() override {
        ResetLayers();
        rig.reset();
    }

    // Every file-scope state the suite's layers keep, back to start values;
    // suites over higher layers reset those too.
    virtual void ResetLayers() { Gfx_ResetForTest(); }

    const FrameRecord& Frame() const { return chip->CurrentFrame(); }

    // Display-list words sent directly (not produced by a command), in order.
    std::vector<uint32_t> DlSent() const {
        std::vector<uint32_t> out;
        for (const CoLogEntry& e : Frame().entries)
            if (e.isDisplayList) out.push_back(e.word);
        return out;
    }

    // Every logged item: display-list words as themselves, commands as their
    // command word, in order.
    std::vector<uint32_t> Sequence() const {
        std::vector<uint32_t> out;
        for (const CoLogEntry& e : Frame().entries)
            out.push_back(e.word);
        return out;
    }

    std::vector<const CoLogEntry*> Commands(uint32_t word) const { return Frame().Commands(word); }

    void Clear() { chip->ClearLog(); }

    // A tagged area of the tag buffer for RenderTagLayout.
    struct TagRect {
        uint8_t tag;
        int x, y, w, h;
    };

    // Renders and swaps one display list whose tag buffer holds these areas
    // (255 elsewhere), so that a touch point reads the tag under it; the
    // graphics state cache is reset afterwards like after a frame.
    void RenderTagLayout(std::initializer_list<TagRect> areas) {
        Hal_WrCmd32(&hal, 0xFFFFFF00); // CMD_DLSTART
        Hal_WrCmd32(&hal, 0x120000FF); // CLEAR_TAG 255
        Hal_WrCmd32(&hal, 0x26000007); // CLEAR
        for (const TagRect& a : areas) {
            Hal_WrCmd32(&hal, 0x03000000u | a.tag);
            Hal_WrCmd32(&hal, 0x1F000009); // BEGIN RECTS
            Hal_WrCmd32(&hal, 0x80000000u | static_cast<uint32_t>(a.x) << 21 |
                                  static_cast<uint32_t>(a.y) << 12);
            Hal_WrCmd32(&hal, 0x80000000u | static_cast<uint32_t>(a.x + a.w - 1) << 21 |
                                  static_cast<uint32_t>(a.y + a.h - 1) << 12);
        }
        Hal_WrCmd32(&hal, 0x00000000); // DISPLAY
        Hal_WrCmd32(&hal, 0xFFFFFF01); // CMD_SWAP
        Hal_WaitCmdIdle(&hal);
        Dl_Reset();
        Clear();
    }

    // Finger down at (x, y), or lifted when x is negative.
    void Finger(int x, int y) {
        if (x < 0) {
            ChipDraw_Release(*chip);
        } else {
            ChipDraw_Touch(*chip, x, y);
        }
    }

    std::unique_ptr<SimRig> rig;
    ChipModel* chip = nullptr;
    HalContext hal{};
};
