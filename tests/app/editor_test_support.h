#pragma once

// Shared by the editor suites: a zeroed status copy, keys pressed on a
// chosen field, and the command lines a commit hands to the link, read back
// from the other end of a socket pair standing in for the service.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "DisplayState.h"
#include "EditorValues.h"
#include "NavigationState.h"
#include "ResetForTest.h"
#include "ScreenEditors.h"
#include "StatusLink.h"

using EditorStep = int (*)(char, const DisplayState&);
using EditorCommit = void (*)(const DisplayState&);

class SendCapture {
  public:
    SendCapture() {
        if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds_) != 0) ADD_FAILURE() << "socketpair";
        fcntl(fds_[1], F_SETFL, O_NONBLOCK);
        saved_ = statusLink.socketFd;
        statusLink.socketFd = fds_[0];
    }
    ~SendCapture() {
        statusLink.socketFd = saved_;
        close(fds_[0]);
        close(fds_[1]);
    }
    // Everything sent so far, in order.
    std::string Text() {
        std::string text;
        char buffer[512];
        ssize_t n;
        while ((n = read(fds_[1], buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<size_t>(n));
        return text;
    }

  private:
    int fds_[2] = {-1, -1};
    int saved_ = -1;
};

class EditorTest : public ::testing::Test {
  protected:
    void SetUp() override { AppCore_ResetForTest(); }

    // Puts the focus of `screen` on `field` and presses `keys` in edit mode;
    // returns the effects of all of them together.
    int Press(EditorStep step, int screen, int field, const char* keys) {
        navigation.focusIndex[screen] = field;
        int effects = kEditNothing;
        for (const char* k = keys; *k != '\0'; ++k)
            effects |= step(*k, state);
        return effects;
    }

    std::string Committed(EditorCommit commit) {
        SendCapture capture;
        commit(state);
        return capture.Text();
    }

    std::unique_ptr<DisplayState> owned_{new DisplayState{}};
    DisplayState& state = *owned_;
};

inline void SetText(char* field, size_t size, const char* text) {
    std::snprintf(field, size, "%s", text);
}
#define SET_TEXT(field, text) SetText(field, sizeof(field), text)
