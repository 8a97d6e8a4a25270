// A fresh chip model on the virtual wire, a HalContext published to the
// graphics layer and reset graphics state, for tests that assert on what
// reached the chip (its frame log and its memory).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ChipModel.h"
#include "ChipRegisters.h"
#include "DlState.h"
#include "GfxContext.h"
#include "Hal.h"
#include "SimRig.h"
#include "Touch.h"

class ChipFixture : public ::testing::Test {
 protected:
  virtual void Configure(ChipOptions &) {}

  void SetUp() override {
    ChipOptions options;
    options.startActive = true;
    Configure(options);
    rig = std::make_unique<SimRig>(options);
    chip = &rig->chip;
    Hal_Init(&hal);
    Gfx_SetHal(&hal);
    Gfx_SetFrameCounter(0);
    Dl_SetCacheEnabled(true);
    Dl_Reset();
    Touch_Reset();
    chip->ClearLog();
  }

  void TearDown() override {
    Gfx_SetHal(nullptr);
    rig.reset();
  }

  const FrameRecord &Frame() const { return chip->CurrentFrame(); }

  // Display-list words sent directly (not produced by a command), in order.
  std::vector<uint32_t> DlSent() const {
    std::vector<uint32_t> out;
    for (const CoLogEntry &e : Frame().entries)
      if (e.isDisplayList) out.push_back(e.word);
    return out;
  }

  // Every logged item: display-list words as themselves, commands as their
  // command word, in order.
  std::vector<uint32_t> Sequence() const {
    std::vector<uint32_t> out;
    for (const CoLogEntry &e : Frame().entries) out.push_back(e.word);
    return out;
  }

  std::vector<const CoLogEntry *> Commands(uint32_t word) const { return Frame().Commands(word); }

  void Clear() { chip->ClearLog(); }

  std::unique_ptr<SimRig> rig;
  ChipModel *chip = nullptr;
  HalContext hal{};
};
