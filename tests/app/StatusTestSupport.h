#pragma once

// Shared fixture of the application-core tests: liveState starts every test
// zero-filled and then reset, as right after connecting.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "DisplayState.h"
#include "ResetForTest.h"
#include "StatusMessage.h"
#include "StatusState.h"

class LiveStateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AppCore_ResetForTest();
        StatusState_Reset();
    }

    // Dispatches one line and returns what it printed.
    static std::string Dispatch(const std::string& line) {
        ::testing::internal::CaptureStdout();
        StatusMessage_Dispatch(line.c_str());
        std::fflush(stdout);
        return ::testing::internal::GetCapturedStdout();
    }

    // Dispatches a line and clears the changed mark first, so the test sees
    // whether this line set it.
    static std::string DispatchFresh(const std::string& line) {
        liveState.updated = 0;
        return Dispatch(line);
    }
};
