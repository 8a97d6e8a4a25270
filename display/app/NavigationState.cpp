/*
 * Holds the one shared navigation state and resets it, with the focus of every screen at field 0.
 */
#include "NavigationState.h"

NavigationState navigation;

void Navigation_Reset() {
    navigation = NavigationState{};
    navigation.saverPhase = -1;
    navigation.statusIndex = 0;
    navigation.configIndex = -1;
    navigation.editMode = 0;
    navigation.saverCountdown = kSaverDelayStartSeconds;
    navigation.stepCountdown = kSaverStepStartSeconds;
}
