/*
 * Stops the link first, so that no receive activity writes into the shared records while they are
 * zeroed without stateLock.
 */
#include "ResetForTest.h"

#include <cstring>

#include "DisplayState.h"
#include "EditorValues.h"
#include "Navigation.h"
#include "NavigationState.h"
#include "StatusLink.h"

void AppCore_ResetForTest() {
    StatusLink_ResetForTest();
    std::memset(&liveState, 0, sizeof liveState);
    std::memset(&frameState, 0, sizeof frameState);
    std::memset(&editorValues, 0, sizeof editorValues);
    Navigation_Reset();
    Navigation_ResetSecondTick();
}
