#pragma once

#include <cstddef>

#include "DisplayState.h"

enum class StatusStartKind { Text, Int, Byte, Float, Double };

// One row of the state record's start values: the field as it is named in
// DisplayState, where it lies, and the value StatusState_Reset gives it.
struct StatusStartValue {
    const char* field;
    size_t offset;
    size_t size; // bytes; a text field's capacity
    StatusStartKind kind;
    const char* text; // Text fields
    double number;    // numeric fields
};

// The start values, in record order (first entries of array fields only).
extern const StatusStartValue kStatusStartValues[];
extern const size_t kStatusStartValueCount;

// Puts liveState to the start values of kStatusStartValues, clears settings
// 1..9 of every port entry and marks it changed, so the first
// snapshot after connecting copies them.  Fields without a start value and
// array entries beyond the first keep their contents.  Takes stateLock.
void StatusState_Reset();

// Sets the changed mark of a record.  The snapshot reads the mark without a
// lock, so the store is atomic; callers writing liveState hold stateLock.
void StatusState_MarkUpdated(DisplayState* state);

// Reads the changed mark without a lock (the snapshot's fast path).
int StatusState_IsUpdated(const DisplayState* state);
