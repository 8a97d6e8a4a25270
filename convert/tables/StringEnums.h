// Enumeration tables (name <-> number) of the log formats and their lookups.
//
// Names match by prefix: the text may continue after the name ("BESTPOSA"
// matches BESTPOS), and the first entry in table order wins, so a name that is
// a prefix of another sits after it. Value lookups also take the first match.
//
// Every writer below follows the snprintf convention: it writes at most size
// bytes including the terminating 0 and returns the length of the whole text,
// so a result >= size means the text was cut.
#pragma once

#include <cstddef>
#include <cstdint>

#include "StringEnumTables.h"

// Value of the first entry whose name is a prefix of text; otherwise one error
// and defaultValue.
int32_t stringToEnum(const StringEnum* table, const char* text, int32_t defaultValue,
                     uint32_t* errors);

// stringToEnum at *position. When the error counter is then non-zero, returns 0
// and leaves *position; otherwise moves *position past the next separator (a
// missing separator counts one error and leaves the position).
int32_t StringToEnumNext(const StringEnum* table, const char** position, int32_t defaultValue,
                         char separator, uint32_t* errors);

// Name of the first entry with this value, or "?%d?" of the value and one
// error.
int enumToString(const StringEnum* table, int32_t value, char* output, size_t size,
                 uint32_t* errors);

// Port name; a value missing from the table is written as the name of the
// largest value below it followed by "%u" of (value - that value + 1).
int SerialPortIdToString(uint32_t value, char* output, size_t size);
// Port code by prefix match, or -1 and one error.
int32_t StringToSerialPortId(const char* text, uint32_t* errors);

// Typed lookups over the message-name, time-status, solution-status,
// position-type and datum tables, with the rules of the generic ones
// (string-to-value returns -1 when the name is unknown).
int MessageTypeToString(int32_t value, char* output, size_t size, uint32_t* errors);
int32_t StringToMessageType(const char* text, uint32_t* errors);
int TimeStatToString(int32_t value, char* output, size_t size, uint32_t* errors);
int32_t StringToTimeStat(const char* text, uint32_t* errors);
int SolStatToString(int32_t value, char* output, size_t size, uint32_t* errors);
int32_t StringToSolStat(const char* text, uint32_t* errors);
int PosTypeToString(int32_t value, char* output, size_t size, uint32_t* errors);
int32_t StringToPosType(const char* text, uint32_t* errors);
int DatumIdToString(int32_t value, char* output, size_t size, uint32_t* errors);
int32_t StringToDatumId(const char* text, uint32_t* errors);
