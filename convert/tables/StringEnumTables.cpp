/*
 * Defines the name and number pairs of the enumerations as constant arrays and hands out the right
 * array for a field's type code. E builds the entries and kEnd closes an array, so code that walks
 * one needs only its address. Entry order decides results: a name search takes the first entry
 * whose name begins the text, and a number search takes the first entry with that number.
 * StringEnumForFieldType is also how BuiltInIndex gathers the arrays, BoolArray aside, when it
 * indexes them on the first lookup.
 */
#include "StringEnumTables.h"

#include <string>

namespace {

// Counts the name's length while compiling, so E("L1", 2) becomes {2, "L1", 2} and the length
// cannot drift from the name. As the initializers are constant expressions, the arrays are filled
// before any run-time initialization and can be read from other static constructors. The name must
// not be empty: a length of 0 would end the table at that entry.
constexpr StringEnum E(const char* name, int32_t value) {
    return {static_cast<int32_t>(std::char_traits<char>::length(name)), name, value};
}

// Must be the last element of every table here. The walks and StringEnumCount carry no array size
// and stop only at a length of 0 or less, so without it they would read past the array.
constexpr StringEnum kEnd = {0, "", 0};

} // namespace

// Tables in lookup order: a name that is a prefix of another follows it.
const StringEnum MessageNameArray[] = {
    E("ALMANAC", 73),
    E("AVEPOS", 172),
    E("BESTGNSSPOS", 1429),
    E("BESTGPSPOS", 423),
    E("BESTPOS", 42),
    E("BESTUTM", 726),
    E("BESTVEL", 99),
    E("BESTXYZ", 241),
    E("BSLNXYZ", 686),
    E("CLOCKMODEL", 16),
    E("CLOCKSTEERING", 26),
    E("ECUTOFF", 50),
    E("GALEPHEMERIS", 1122),
    E("GLOEPHEMERIS", 723),
    E("GLORAWEPHEM", 792),
    E("GPSEPHEM", 7),
    E("HEADING2", 1335),
    E("HEADING", 971),
    E("INSCOVS", 320),
    E("INSCOV", 264),
    E("INSPVAS", 508),
    E("INSPVA", 507),
    E("INSSPD", 266),
    E("IONUTC", 8),
    E("LBANDINFO", 730),
    E("LBANDSTAT", 731),
    E("LOGLIST", 5),
    E("MARK1PVA", 1067),
    E("MARK2POS", 615),
    E("MARK2PVA", 1068),
    E("MARK2TIME", 616),
    E("MARK3PVA", 1118),
    E("MARK3TIME", 1075),
    E("MARK4PVA", 1119),
    E("MARK4TIME", 1076),
    E("MARKPOS", 181),
    E("MARKTIME", 231),
    E("MASTERPOS", 1051),
    E("MATCHEDXYZ", 242),
    E("NAVIGATE", 161),
    E("PASSCOM1", 233),
    E("PASSCOM2", 234),
    E("PASSCOM3", 235),
    E("PSRDOP", 174),
    E("PSRPOS", 47),
    E("PSRVEL", 100),
    E("PSRXYZ", 243),
    E("RANGECMP2", 1273),
    E("RANGECMP", 140),
    E("RANGE", 43),
    E("RAWEPHEM", 41),
    E("RAWGPSSUBFRAME", 25),
    E("RAWIMUS", 325),
    E("RAWIMU", 268),
    E("REFSTATION", 175),
    E("ROVERPOS", 1052),
    E("RTKXYZ", 244),
    E("RXSTATUSEVENT", 94),
    E("RXSTATUS", 93),
    E("SATVIS", 48),
    E("TIMESYNC", 492),
    E("TIME", 101),
    E("TRACKSTAT", 83),
    E("VALIDMODELS", 206),
    E("VERSION", 37),
    E("ZEPHRANINFO", 2159),
    E("ZEPHRANSTATUS", 2160),
    E("GLENHAVENINFO", 1719),
    E("GLENHAVENSTATUS", 1720),
    E("SETIMUTOANTOFFSET2", 1205),
    E("SETIMUTOANTOFFSET", 383),
    E("RTKPOS", 141),
    E("PPPPOS", 1538),
    E("ITDETECTSTATUS", 2065),
    E("PORTSTATS", 72),
    kEnd,
};

// The longer names stand before COARSE and FINE because both are beginnings of others. For the
// text FINESTEERING the first match is its own entry, 180; with FINE moved to the front the same
// text would give 160.
const StringEnum TimeStatArray[] = {
    E("UNKNOWN", 20),         E("APPROXIMATE", 60),   E("COARSEADJUSTING", 80),
    E("COARSESTEERING", 120), E("COARSE", 100),       E("FREEWHEELING", 130),
    E("FINEADJUSTING", 140),  E("FINESTEERING", 180), E("FINEBACKUPSTEERING", 170),
    E("FINE", 160),           E("SATTIME", 200),      kEnd,
};

// The numbers 0 to 4 occur twice, first under SOL_COMPUTED to COV_TRACE and again under NONE to
// VELOCITY. Both names are read, but a number is written with the earlier one: NONE is read as 0,
// and 0 is written as SOL_COMPUTED. Moving the second group up would change the output. 12 has no
// entry, so enumToString writes it as ?12?.
const StringEnum SolStatArray[] = {
    E("SOL_COMPUTED", 0),
    E("INSUFFICIENT_OBS", 1),
    E("NO_CONVERGENCE", 2),
    E("SINGULARITY", 3),
    E("COV_TRACE", 4),
    E("TEST_DIST", 5),
    E("COLD_START", 6),
    E("V_H_LIMIT", 7),
    E("VARIANCE", 8),
    E("RESIDUALS", 9),
    E("DELTA_POS", 10),
    E("NEGATIVE_VAR", 11),
    E("INTEGRITY_WARNING", 13),
    E("INS_INACTIVE", 14),
    E("INS_ALIGNING", 15),
    E("INS_BAD", 16),
    E("IMU_UNPLUGGED", 17),
    E("NONE", 0),
    E("AUTO", 1),
    E("HEIGHT", 2),
    E("POSITION", 3),
    E("VELOCITY", 4),
    E("PENDING", 18),
    E("INVALID_FIX", 19),
    E("UNAUTHORIZED", 20),
    kEnd,
};

// INS, PPP, OMNISTAR, INS_PPP and INS_OMNISTAR each begin other names here and therefore follow
// them. INS_RTKFIXED gives 56 only because INS (52) comes later. A new name that starts with INS_
// has to go above INS, whatever its number.
const StringEnum PosTypeArray[] = {
    E("NONE", 0),
    E("FIXEDPOS", 1),
    E("FIXEDHEIGHT", 2),
    E("FIXEDVEL", 3),
    E("FLOATCONV", 4),
    E("WIDELANE", 5),
    E("NARROWLANE", 6),
    E("DOPPLER_VELOCITY", 8),
    E("SINGLE", 16),
    E("PSRDIFF", 17),
    E("WAAS", 18),
    E("PROPAGATED", 19),
    E("OMNISTAR_HP", 64),
    E("OMNISTAR_XP", 65),
    E("OMNISTAR", 20),
    E("L1_FLOAT", 32),
    E("IONOFREE_FLOAT", 33),
    E("NARROW_FLOAT", 34),
    E("L1_INT", 48),
    E("WIDE_INT", 49),
    E("NARROW_INT", 50),
    E("RTK_DIRECT_INS", 51),
    E("INS_OMNISTAR_HP", 58),
    E("INS_OMNISTAR_XP", 59),
    E("INS_OMNISTAR", 57),
    E("INS_PPP_CONVERGING", 73),
    E("INS_PPP", 74),
    E("INS_PSRSP", 53),
    E("INS_PSRDIFF", 54),
    E("INS_RTKFLOAT", 55),
    E("INS_RTKFIXED", 56),
    E("INS", 52),
    E("PPP_CONVERGING", 68),
    E("PPP", 69),
    E("CDGPS", 66),
    kEnd,
};

// WGS84 is listed twice, both times as 61, so a search in either direction ends at the first entry
// and gives the same answer as the second would. From ADIND on, an entry's position equals its
// number, but the first position holds 61, so the array must not be subscripted by datum number. 0
// has no entry.
const StringEnum DatumIdArray[] = {
    E("WGS84", 61),  E("ADIND", 1),   E("ARC50", 2),   E("ARC60", 3),   E("AGD66", 4),
    E("AGD84", 5),   E("BUKIT", 6),   E("ASTRO", 7),   E("CHATM", 8),   E("CARTH", 9),
    E("CAPE", 10),   E("DJAKA", 11),  E("EGYPT", 12),  E("ED50", 13),   E("ED79", 14),
    E("GUNSG", 15),  E("GEO49", 16),  E("GRB36", 17),  E("GUAM", 18),   E("HAWAII", 19),
    E("KAUAI", 20),  E("MAUI", 21),   E("OAHU", 22),   E("HERAT", 23),  E("HJORS", 24),
    E("HONGK", 25),  E("HUTZU", 26),  E("INDIA", 27),  E("IRE65", 28),  E("KERTA", 29),
    E("KANDA", 30),  E("LIBER", 31),  E("LUZON", 32),  E("MINDA", 33),  E("MERCH", 34),
    E("NAHR", 35),   E("NAD83", 36),  E("CANADA", 37), E("ALASKA", 38), E("NAD27", 39),
    E("CARIBB", 40), E("MEXICO", 41), E("CAMER", 42),  E("MINNA", 43),  E("OMAN", 44),
    E("PUERTO", 45), E("QORNO", 46),  E("ROME", 47),   E("CHUA", 48),   E("SAM56", 49),
    E("SAM69", 50),  E("CAMPO", 51),  E("SACOR", 52),  E("YACAR", 53),  E("TANAN", 54),
    E("TIMBA", 55),  E("TOKYO", 56),  E("TRIST", 57),  E("VITI", 58),   E("WAK60", 59),
    E("WGS72", 60),  E("WGS84", 61),  E("ZANDE", 62),  E("USER", 63),   kEnd,
};

// COM10 has to precede COM1, or the text COM10 would be read as 1 instead of 37.
// SerialPortIdToString adds two more rules: NOPORT must stay with the number 0, so that a number
// without a name has an entry below it, and no number may be negative, since they are compared
// there as unsigned.
const StringEnum SerialPortIdArray[] = {
    E("ALL", 8),      E("BT1", 33),   E("CCOM1", 38), E("CCOM2", 39),
    E("CCOM3", 40),   E("CCOM4", 41), E("CCOM5", 42), E("CCOM6", 43),
    E("COM10", 37),   E("COM1", 1),   E("COM2", 2),   E("COM3", 3),
    E("COM4", 19),    E("COM5", 31),  E("COM6", 32),  E("COM7", 34),
    E("COM8", 35),    E("COM9", 36),  E("ETH1", 20),  E("FILE", 7),
    E("ICOM1", 23),   E("ICOM2", 24), E("ICOM3", 25), E("ICOM4", 29),
    E("ICOM5", 46),   E("ICOM6", 47), E("ICOM7", 48), E("IMU", 21),
    E("NCOM1", 26),   E("NCOM2", 27), E("NCOM3", 28), E("NOPORT", 0),
    E("SCOM1", 49),   E("SCOM2", 50), E("SCOM3", 51), E("SCOM4", 52),
    E("THISPORT", 6), E("USB1", 13),  E("USB2", 14),  E("USB3", 15),
    E("WCOM1", 30),   kEnd,
};

// Its type code is 1, outside the run 102 to 129, so it is missing from kByType and both
// StringEnumForFieldType and BuiltInIndex name it separately.
const StringEnum BoolArray[] = {
    E("FALSE", 0),
    E("TRUE", 1),
    kEnd,
};

const StringEnum PositionAveragingStatusArray[] = {
    E("OFF", 0),
    E("INPROGRESS", 1),
    E("COMPLETE", 2),
    kEnd,
};

// VALID is contained in INVALID but does not begin it. Matching starts at the first letter, so
// these two may stand in either order.
const StringEnum ClockModelStatusArray[] = {
    E("VALID", 0), E("CONVERGING", 1), E("ITERATING", 2), E("INVALID", 3), E("ERROR", 4), kEnd,
};

const StringEnum ClockSourceArray[] = {
    E("INTERNAL", 0),
    E("EXTERNAL", 1),
    kEnd,
};

const StringEnum SteeringStateArray[] = {
    E("FIRST_ORDER", 0),   E("SECOND_ORDER", 1),     E("CALIBRATE_HIGH", 2),
    E("CALIBRATE_LOW", 3), E("CALIBRATE_CENTER", 4), kEnd,
};

// 2 and 6 each have two names. They are written as INS_HIGH_VARIANCE and INS_SOLUTION_FREE, the
// earlier entries, so INS_SOLUTION_NOT_GOOD is read as 2 and comes back as INS_HIGH_VARIANCE. 4
// and 5 have no entry. INS_INACTIVE and INS_ALIGNING also occur in SolStatArray with other numbers
// (14 and 15 there, 0 and 1 here), so a name means something only together with its table.
const StringEnum InsStateArray[] = {
    E("INS_INACTIVE", 0),
    E("INS_ALIGNING", 1),
    E("INS_HIGH_VARIANCE", 2),
    E("INS_SOLUTION_GOOD", 3),
    E("INS_SOLUTION_FREE", 6),
    E("INS_SOLUTION_NOT_GOOD", 2),
    E("INS_BAD_GPS_AGREEMENT", 6),
    E("INS_ALIGNMENT_COMPLETE", 7),
    E("DETERMINING_ORIENTATION", 8),
    E("WAITING_INITIALPOS", 9),
    kEnd,
};

const StringEnum LbandSubscriptionTypeArray[] = {
    E("EXPIRED", 0),
    E("FIXEDTIME", 1),
    E("COUNTDOWNOVERRUN", 3), // before COUNTDOWN, of which it is a prefix match
    E("COUNTDOWN", 2),
    E("UNKNOWN", 4),
    kEnd,
};

const StringEnum TriggerArray[] = {
    E("ONNEW", 0), E("ONCHANGED", 1), E("ONTIME", 2), E("ONNEXT", 3),
    E("ONCE", 4),  E("ONMARK", 5),    kEnd,
};

const StringEnum HoldArray[] = {
    E("NOHOLD", 0),
    E("HOLD", 1),
    kEnd,
};

const StringEnum NavigationDataTypeArray[] = {
    E("GOOD", 0),
    E("NOVELOCITY", 1),
    E("BADNAV", 2),
    E("FROM_TO_SAME", 3),
    E("TOO_CLOSE_TO_TO", 4),
    E("ANTIPODAL_WAYPTS", 5),
    kEnd,
};

const StringEnum BaseStationTypeArray[] = {
    E("NONE", 0), E("RTCMV3", 4), // before RTCM, of which it is a prefix match
    E("RTCM", 1), E("RTCA", 2),   E("CMR", 3), kEnd,
};

const StringEnum UtcStatusArray[] = {
    E("INVALID", 0),
    E("VALID", 1),
    E("WARNING", 2),
    kEnd,
};

// The numbers have gaps (14, 15 and 27 to 98). The direct value index covers 0 to 102 and marks
// the gaps with kNone, so a lookup of 14 returns null.
const StringEnum RangeRejectCodeArray[] = {
    E("GOOD", 0),
    E("BADHEALTH", 1),
    E("OLDEPHEMERIS", 2),
    E("ECCENTRICANOMALY", 3),
    E("TRUEANOMALY", 4),
    E("SATCOORDINATEERROR", 5),
    E("ELEVATIONERROR", 6),
    E("MISCLOSURE", 7),
    E("NODIFFCORR", 8),
    E("NOEPHEMERIS", 9),
    E("INVALIDIODE", 10),
    E("LOCKEDOUT", 11),
    E("LOWPOWER", 12),
    E("OBSL2", 13),
    E("NOIONOCORR", 16),
    E("NOTUSED", 17),
    E("OBSL1", 18),
    E("OBSE1", 19),
    E("OBSL5", 20),
    E("OBSE5", 21),
    E("OBSB2", 22),
    E("OBSB1", 23),
    E("OBSB3", 24),
    E("NOSIGNALMATCH", 25),
    E("SUPPLEMENTARY", 26),
    E("NA", 99),
    E("BAD_INTEGRITY", 100),
    E("LOSSOFLOCK", 101),
    E("NOAMBIGUITY", 102),
    kEnd,
};

// The DB_ numbers lie far above the 4095 that the direct value index accepts, so IndexValues skips
// this table and a number is found by walking it; names still go through the hash. Letters are
// compared exactly, so Regulatory and Package match only in this mixed case. RESERVED_12 and its
// neighbours are unambiguous as long as no RESERVED_1 stands before them.
const StringEnum ComponentTypesArray[] = {
    E("UNKNOWN", 0),
    E("GPSCARD", 1),
    E("CONTROLLER", 2),
    E("ENCLOSURE", 3),
    E("RESERVED_4", 4),
    E("RESERVED_5", 5),
    E("RESERVED_6", 6),
    E("IMUCARD", 7),
    E("USERINFO", 8),
    E("RESERVED_12", 12),
    E("RESERVED_13", 13),
    E("RESERVED_14", 14),
    E("WIFI", 15),
    E("RESERVED_16", 16),
    E("RESERVED_17", 17),
    E("RADIO", 18),
    E("WWW_CONTENT", 19),
    E("Regulatory", 20),
    E("TAVENFPGA", 21),
    E("APPLICATION", 22),
    E("Package", 23),
    E("RESERVED_24", 24),
    E("DEFAULT_CONFIG", 25),
    E("WHEELSENSOR", 26),
    E("EMBEDDED_AUTH", 27),
    E("DB_HEIGHTMODEL", 0x3A7A0000),
    E("DB_WWWISO", 0x3A7A0008),
    E("DB_LUA_SCRIPTS", 0x3A7A000A),
    kEnd,
};

const StringEnum ZephranSubscriptionArray[] = {
    E("UNASSIGNED", 0),
    E("TERM", 1),
    E("MODEL", 5),
    E("BUBBLE", 100),
    E("INCOMPATIBLE_SUBSCRIPTION", 104),
    kEnd,
};

const StringEnum ZephranRegionRestrictionArray[] = {
    E("NONE", 0),
    E("GEOGATED", 1),
    E("NEARSHORE", 3),
    kEnd,
};

// Listed with 1 before 0. The order is free here because neither name begins the other and no
// number repeats.
const StringEnum ZephranAccessStatusArray[] = {
    E("ENABLE", 1),
    E("DISABLE", 0),
    kEnd,
};

const StringEnum ZephranSyncStateArray[] = {
    E("NO_SIGNAL", 0),
    E("SEARCH", 1),
    E("LOCKED", 2),
    kEnd,
};

const StringEnum ZephranRegionRestrictionStatusArray[] = {
    E("UNKNOWN", 0),
    E("IN_REGION", 1),
    E("OUT_OF_REGION", 2),
    kEnd,
};

const StringEnum GlenhavenLocalAreaStatusArray[] = {
    E("DISABLED", 0),
    E("WAITNG_FOR_POSITION", 1),
    E("RANGE_CHECK", 16),
    E("IN_RANGE", 129),
    E("OUT_OF_RANGE", 130),
    E("POSITION_TOO_OLD", 255),
    kEnd,
};

// PROCESSING stretches this table's direct value index to 1001 slots for six entries, as the index
// is sized by the largest number and not by the count.
const StringEnum GlenhavenGeogatingStatusArray[] = {
    E("DISABLED", 0),
    E("WAITING_FOR_POSITION", 1),
    E("ONSHORE", 129),
    E("OFFSHORE", 130),
    E("POSITION_TOO_OLD", 255),
    E("PROCESSING", 1000),
    kEnd,
};

// The digit in the name is not the number: L1 is 2 and L2 is 3, while L5 happens to be 5.
const StringEnum RfPathArray[] = {
    E("L1", 2),
    E("L2", 3),
    E("L5", 5),
    kEnd,
};

const StringEnum InterenceDetectArray[] = {
    E("SPECTRUMANALYSIS", 0),
    E("STATISTICANALYSIS", 1),
    kEnd,
};

// Counts up to the terminator without including it, so RfPathArray gives 3 and a table holding
// only kEnd gives 0. BuiltInIndex sizes its stores by this count.
int StringEnumCount(const StringEnum* table) {
    int count = 0;
    while (table[count].length > 0)
        ++count;
    return count;
}

// The position in kByType is the type code minus 102: code 114 reads position 12,
// SerialPortIdArray. Inserting or reordering a line shifts the codes after it.
const StringEnum* StringEnumForFieldType(int32_t type) {
    static const StringEnum* const kByType[] = {
        BaseStationTypeArray,                // 102
        ClockModelStatusArray,               // 103
        ClockSourceArray,                    // 104
        ComponentTypesArray,                 // 105
        DatumIdArray,                        // 106
        HoldArray,                           // 107
        InsStateArray,                       // 108
        MessageNameArray,                    // 109
        NavigationDataTypeArray,             // 110
        PositionAveragingStatusArray,        // 111
        PosTypeArray,                        // 112
        RangeRejectCodeArray,                // 113
        SerialPortIdArray,                   // 114
        SolStatArray,                        // 115
        SteeringStateArray,                  // 116
        LbandSubscriptionTypeArray,          // 117
        TimeStatArray,                       // 118
        TriggerArray,                        // 119
        UtcStatusArray,                      // 120
        ZephranSubscriptionArray,            // 121
        ZephranRegionRestrictionArray,       // 122
        ZephranAccessStatusArray,            // 123
        ZephranSyncStateArray,               // 124
        ZephranRegionRestrictionStatusArray, // 125
        GlenhavenLocalAreaStatusArray,       // 126
        GlenhavenGeogatingStatusArray,       // 127
        RfPathArray,                         // 128
        InterenceDetectArray,                // 129
    };
    if (type == 1) return BoolArray;
    // The bounds must match the 28 lines of kByType, because they are all that guards the
    // subscript. A further code also needs the loop over 102 to 129 and kTables in BuiltInIndex to
    // grow with it.
    if (type >= 102 && type <= 129) return kByType[type - 102];
    return nullptr;
}
