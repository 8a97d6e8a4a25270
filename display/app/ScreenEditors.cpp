/*
 * Binds the load, step and commit functions of the configuration screens into one table, so that a
 * caller reaches an editor by screen number.
 */
#include "ScreenEditors.h"

// Rows must stay in ConfigScreen order: a swapped row compiles but runs another screen's editor,
// and a missing one leaves null function pointers.
const ScreenEditor kScreenEditors[kConfigScreenCount] = {
    {PositionEditor_Load, PositionEditor_Step, PositionEditor_Commit},
    {HeadingEditor_Load, HeadingEditor_Step, HeadingEditor_Commit},
    {InsEditor_Load, InsEditor_Step, InsEditor_Commit},
    {GnssEditor_Load, GnssEditor_Step, GnssEditor_Commit},
    {LbandEditor_Load, LbandEditor_Step, LbandEditor_Commit},
    {MskEditor_Load, MskEditor_Step, MskEditor_Commit},
    {UhfEditor_Load, UhfEditor_Step, UhfEditor_Commit},
    {SerialPortEditor_Load, SerialPortEditor_Step, SerialPortEditor_Commit},
    {NetworkPortEditor_Load, NetworkPortEditor_Step, NetworkPortEditor_Commit},
    {NetworkEditor_Load, NetworkEditor_Step, NetworkEditor_Commit},
    {SystemEditor_Load, SystemEditor_Step, SystemEditor_Commit},
    {BaseStationEditor_Load, BaseStationEditor_Step, BaseStationEditor_Commit},
};
