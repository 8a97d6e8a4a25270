// The enumeration tables (name <-> number) of the log formats, in lookup order.
#pragma once

#include <cstdint>

struct StringEnum {
    int32_t length; // length of name; 0 or less ends the table
    const char* name;
    int32_t value;
};

extern const StringEnum MessageNameArray[];
extern const StringEnum TimeStatArray[];
extern const StringEnum SolStatArray[];
extern const StringEnum PosTypeArray[];
extern const StringEnum DatumIdArray[];
extern const StringEnum SerialPortIdArray[];
extern const StringEnum BoolArray[];
extern const StringEnum PositionAveragingStatusArray[];
extern const StringEnum ClockModelStatusArray[];
extern const StringEnum ClockSourceArray[];
extern const StringEnum SteeringStateArray[];
extern const StringEnum InsStateArray[];
extern const StringEnum LbandSubscriptionTypeArray[];
extern const StringEnum TriggerArray[];
extern const StringEnum HoldArray[];
extern const StringEnum NavigationDataTypeArray[];
extern const StringEnum BaseStationTypeArray[];
extern const StringEnum UtcStatusArray[];
extern const StringEnum RangeRejectCodeArray[];
extern const StringEnum ComponentTypesArray[];
extern const StringEnum ZephranSubscriptionArray[];
extern const StringEnum ZephranRegionRestrictionArray[];
extern const StringEnum ZephranAccessStatusArray[];
extern const StringEnum ZephranSyncStateArray[];
extern const StringEnum ZephranRegionRestrictionStatusArray[];
extern const StringEnum GlenhavenLocalAreaStatusArray[];
extern const StringEnum GlenhavenGeogatingStatusArray[];
extern const StringEnum RfPathArray[];
extern const StringEnum InterenceDetectArray[];

// Number of entries before the terminator (MessageNameArray: 75).
int StringEnumCount(const StringEnum* table);

// Table of a body field's enumeration type code (1 and 102..129); null for any
// other code.
const StringEnum* StringEnumForFieldType(int32_t type);
