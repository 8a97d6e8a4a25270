#pragma once

// One editor per configuration screen: its load step, its edit-mode key step
// and its commit.  Navigation calls them; the pages only show editorValues.

#include "DisplayState.h"
#include "EditorValues.h"
#include "NavigationState.h"

// What an edit-mode key did, as bits: navigation refreshes the open page for
// a changed value and also re-applies the visibility for a focus move.
enum EditEffect : int {
    kEditNothing = 0,
    kEditValueChanged = 1,
    kEditFocusMoved = 2,
};

struct ScreenEditor {
    // Fills the screen's editing values from the status copy and puts the
    // screen's focus on its first field.
    void (*load)(const DisplayState& state);
    // A key in edit mode other than 'o', 'b' and 'h'; returns EditEffect bits.
    int (*step)(char key, const DisplayState& state);
    // Sends the screen's command lines.
    void (*commit)(const DisplayState& state);
};

// Indexed by configuration screen (ConfigScreen).
extern const ScreenEditor kScreenEditors[kConfigScreenCount];

// The editors, one set per screen (screen order).
void PositionEditor_Load(const DisplayState& state);
int PositionEditor_Step(char key, const DisplayState& state);
void PositionEditor_Commit(const DisplayState& state);
void HeadingEditor_Load(const DisplayState& state);
int HeadingEditor_Step(char key, const DisplayState& state);
void HeadingEditor_Commit(const DisplayState& state);
void InsEditor_Load(const DisplayState& state);
int InsEditor_Step(char key, const DisplayState& state);
void InsEditor_Commit(const DisplayState& state);
void GnssEditor_Load(const DisplayState& state);
int GnssEditor_Step(char key, const DisplayState& state);
void GnssEditor_Commit(const DisplayState& state);
void LbandEditor_Load(const DisplayState& state);
int LbandEditor_Step(char key, const DisplayState& state);
void LbandEditor_Commit(const DisplayState& state);
void MskEditor_Load(const DisplayState& state);
int MskEditor_Step(char key, const DisplayState& state);
void MskEditor_Commit(const DisplayState& state);
void UhfEditor_Load(const DisplayState& state);
int UhfEditor_Step(char key, const DisplayState& state);
void UhfEditor_Commit(const DisplayState& state);
void SerialPortEditor_Load(const DisplayState& state);
int SerialPortEditor_Step(char key, const DisplayState& state);
void SerialPortEditor_Commit(const DisplayState& state);
void NetworkPortEditor_Load(const DisplayState& state);
int NetworkPortEditor_Step(char key, const DisplayState& state);
void NetworkPortEditor_Commit(const DisplayState& state);
void NetworkEditor_Load(const DisplayState& state);
int NetworkEditor_Step(char key, const DisplayState& state);
void NetworkEditor_Commit(const DisplayState& state);
void SystemEditor_Load(const DisplayState& state);
int SystemEditor_Step(char key, const DisplayState& state);
void SystemEditor_Commit(const DisplayState& state);
void BaseStationEditor_Load(const DisplayState& state);
int BaseStationEditor_Step(char key, const DisplayState& state);
void BaseStationEditor_Commit(const DisplayState& state);
