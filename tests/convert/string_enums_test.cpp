/*
 * Checks the lookups between enumeration names and numbers in both directions, and the tables they
 * walk. Text is matched by prefix in table order, so a longer name has to stand before a shorter
 * one that begins it; the reverse lookup gives the first entry with the value. Failures go into a
 * counter owned by the caller, who must clear it, since StringToEnumNext stops working once it is
 * non-zero. The last tests walk the tables themselves for shadowed names, wrong lengths and
 * repeated message ids.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "QuillonMessages.h"
#include "StringEnums.h"

struct NameCase {
    const StringEnum* table;
    const char* text;
    int32_t value; // expected; -99 when the lookup must fail
};

TEST(StringToEnum, PrefixMatchFirstEntryWinsOrDefaultWithOneError) {
    // Several rows depend on table order: INSPVASA must meet INSPVAS before INSPVA, and COM10 its
    // own entry before COM1, or 1 would come back instead of 37. Text after the name is ignored,
    // so COM2_7 reads as COM2.
    const NameCase cases[] = {
        {MessageNameArray, "INSPVASA", 508},
        {MessageNameArray, "INSPVAA", 507},
        {MessageNameArray, "RANGECMPA", 140},
        {MessageNameArray, "RANGEA", 43},
        {MessageNameArray, "RANGECMP2A", 1273},
        {MessageNameArray, "HEADING2A", 1335},
        {MessageNameArray, "HEADINGA", 971},
        {MessageNameArray, "BESTPOSA,COM1", 42},
        {TimeStatArray, "FINEBACKUPSTEERING", 170},
        {TimeStatArray, "FINESTEERING", 180},
        {TimeStatArray, "FINE", 160},
        {SolStatArray, "NONE", 0},
        {SolStatArray, "SOL_COMPUTED", 0},
        {SerialPortIdArray, "COM10", 37},
        {SerialPortIdArray, "COM1", 1},
        {SerialPortIdArray, "COM2_7", 2},
        {DatumIdArray, "WGS84", 61},
        {ComponentTypesArray, "DB_LUA_SCRIPTS", 0x3A7A000A},
        {MessageNameArray, "BESTPO", -99},
        {TimeStatArray, "", -99},
        {ZephranSubscriptionArray, "TERMINAL", 1},
        // A name of another table is not found: lookups stay in their table.
        {ZephranSubscriptionArray, "GEOGATED", -99},
    };
    for (const NameCase& c : cases) {
        uint32_t errors = 0;
        const int32_t value = stringToEnum(c.table, c.text, -77, &errors);
        // -99 only marks the rows that must fail; the lookup itself is given -77, so seeing -77
        // shows that the default was handed back.
        if (c.value == -99) {
            EXPECT_EQ(value, -77) << c.text;
            EXPECT_EQ(errors, 1u) << c.text;
        } else {
            EXPECT_EQ(value, c.value) << c.text;
            EXPECT_EQ(errors, 0u) << c.text;
        }
    }
}

struct ValueCase {
    const StringEnum* table;
    int32_t value;
    const char* text;
    uint32_t errors;
};

TEST(EnumToString, FirstEntryWithTheValueOrUnknownMarker) {
    // A value without an entry is written between question marks and counts one error: 3 gives
    // ?3?. SolStat 0 also belongs to NONE, but SOL_COMPUTED comes first and wins.
    const ValueCase cases[] = {
        {TimeStatArray, 170, "FINEBACKUPSTEERING", 0},
        {SolStatArray, 0, "SOL_COMPUTED", 0},
        {InsStateArray, 2, "INS_HIGH_VARIANCE", 0},
        {InsStateArray, 6, "INS_SOLUTION_FREE", 0},
        {DatumIdArray, 61, "WGS84", 0},
        {ZephranSubscriptionArray, 3, "?3?", 1},
        {TimeStatArray, -5, "?-5?", 1},
        {MessageNameArray, 94, "RXSTATUSEVENT", 0},
    };
    for (const ValueCase& c : cases) {
        uint32_t errors = 0;
        char out[64];
        const int n = enumToString(c.table, c.value, out, sizeof out, &errors);
        EXPECT_STREQ(out, c.text);
        EXPECT_EQ(n, static_cast<int>(strlen(c.text)));
        EXPECT_EQ(errors, c.errors) << c.text;
    }
}

TEST(EnumToString, CutsToTheOutputSizeAndReportsTheFullLength) {
    uint32_t errors = 0;
    char out[6] = "#####";
    // FINESTEERING has 12 letters; size 5 leaves room for FINE and the terminator. The return
    // value still tells the full length, so a caller can detect the cut, which is not counted as
    // an error.
    EXPECT_EQ(enumToString(TimeStatArray, 180, out, 5, &errors), 12);
    EXPECT_STREQ(out, "FINE");
    EXPECT_EQ(out[5], '\0');
    EXPECT_EQ(enumToString(TimeStatArray, 180, out, 0, &errors), 12); // writes nothing
    EXPECT_EQ(errors, 0u);
}

TEST(StringToEnumNext, MovesPastSeparatorOrStopsOnceErrorsAreCounted) {
    uint32_t errors = 0;
    const char* text = "FINESTEERING,2100";
    const char* p = text;
    EXPECT_EQ(StringToEnumNext(TimeStatArray, &p, -1, ',', &errors), 180);
    EXPECT_STREQ(p, "2100");
    EXPECT_EQ(errors, 0u);

    p = "FINESTEERING;x";
    // The name was read, so its value comes back although the separator is wrong; a caller has to
    // look at the counter, not at the value.
    EXPECT_EQ(StringToEnumNext(TimeStatArray, &p, -1, ',', &errors), 180);
    EXPECT_STREQ(p, "FINESTEERING;x") << "missing separator leaves the position";
    EXPECT_EQ(errors, 1u);

    // With the counter already non-zero even a known name yields 0 in place.
    p = "FINE,1";
    EXPECT_EQ(StringToEnumNext(TimeStatArray, &p, -1, ',', &errors), 0);
    EXPECT_STREQ(p, "FINE,1");
    EXPECT_EQ(errors, 1u);

    // Has to be cleared, or the next call would stop on the old error without looking up BOGUS.
    errors = 0;
    p = "BOGUS,1";
    // A failing lookup returns 0 here, not the default of -1 passed in.
    EXPECT_EQ(StringToEnumNext(TimeStatArray, &p, -1, ',', &errors), 0);
    EXPECT_STREQ(p, "BOGUS,1");
    EXPECT_EQ(errors, 1u);
}

TEST(SerialPort, NamesAndNumberedFallback) {
    // The numbered names are a port name with a count behind it that rises with the value: 4 and 5
    // give COM3 followed by 2 and 3, while 53 and 255 give SCOM4 followed by 53 - 51 = 2 and 255 -
    // 51 = 204.
    const struct {
        uint32_t value;
        const char* text;
    } cases[] = {{1, "COM1"},  {37, "COM10"}, {4, "COM32"},   {0, "NOPORT"},
                 {5, "COM33"}, {22, "IMU2"},  {53, "SCOM42"}, {255, "SCOM4204"}};
    for (const auto& c : cases) {
        char out[32];
        EXPECT_EQ(SerialPortIdToString(c.value, out, sizeof out), static_cast<int>(strlen(c.text)));
        EXPECT_STREQ(out, c.text);
    }
    uint32_t errors = 0;
    EXPECT_EQ(StringToSerialPortId("COM10,", &errors), 37);
    EXPECT_EQ(StringToSerialPortId("THISPORT", &errors), 6);
    EXPECT_EQ(errors, 0u);
    // The match has to start at the first character, so the COM1 inside XCOM1 does not count.
    EXPECT_EQ(StringToSerialPortId("XCOM1", &errors), -1);
    EXPECT_EQ(errors, 1u);
}

TEST(TypedWrappers, UseTheirOwnTables) {
    uint32_t errors = 0;
    char out[32];
    PosTypeToString(56, out, sizeof out, &errors);
    EXPECT_STREQ(out, "INS_RTKFIXED");
    EXPECT_EQ(StringToPosType("INS_RTKFIXED", &errors), 56);
    DatumIdToString(63, out, sizeof out, &errors);
    EXPECT_STREQ(out, "USER");
    EXPECT_EQ(StringToDatumId("WGS72", &errors), 60);
    SolStatToString(19, out, sizeof out, &errors);
    EXPECT_STREQ(out, "INVALID_FIX");
    EXPECT_EQ(StringToSolStat("PENDING", &errors), 18);
    TimeStatToString(200, out, sizeof out, &errors);
    EXPECT_STREQ(out, "SATTIME");
    EXPECT_EQ(StringToTimeStat("COARSE", &errors), 100);
    MessageTypeToString(2065, out, sizeof out, &errors);
    EXPECT_STREQ(out, "ITDETECTSTATUS");
    EXPECT_EQ(StringToMessageType("PORTSTATSA", &errors), 72);
    EXPECT_EQ(errors, 0u);
}

// Prefix matching only works if no name is shadowed by an earlier entry that
// is a prefix of it: every name must read back as its own entry's value.
TEST(EnumerationTables, EveryNameReadsBackToItsOwnValue) {
    const StringEnum* tables[] = {MessageNameArray, TimeStatArray,     SolStatArray, PosTypeArray,
                                  DatumIdArray,     SerialPortIdArray, BoolArray};
    for (const StringEnum* table : tables) {
        for (int i = 0; table[i].length > 0; ++i) {
            uint32_t errors = 0;
            // Prefix matching depends on the stored length: one that is too short would accept
            // text that is not the name.
            EXPECT_EQ(static_cast<size_t>(table[i].length), strlen(table[i].name));
            EXPECT_EQ(stringToEnum(table, table[i].name, -1, &errors), table[i].value)
                << table[i].name;
        }
    }
    for (int type = 102; type <= 129; ++type) {
        const StringEnum* table = StringEnumForFieldType(type);
        // Must be an ASSERT, because the loop below would dereference a null table.
        ASSERT_NE(table, nullptr) << type;
        for (int i = 0; table[i].length > 0; ++i) {
            uint32_t errors = 0;
            EXPECT_EQ(stringToEnum(table, table[i].name, -1, &errors), table[i].value)
                << type << " " << table[i].name;
        }
    }
    EXPECT_EQ(StringEnumForFieldType(1), BoolArray);
    EXPECT_EQ(StringEnumForFieldType(109), MessageNameArray);
    EXPECT_EQ(StringEnumForFieldType(114), SerialPortIdArray);
    EXPECT_EQ(StringEnumForFieldType(20), nullptr);
    EXPECT_EQ(StringEnumForFieldType(130), nullptr);
}

TEST(MessageTables, SeventyFiveNamesAndEveryNameButOneHasALayout) {
    EXPECT_EQ(StringEnumCount(MessageNameArray), 75);
    EXPECT_STREQ(MessageNameArray[0].name, "ALMANAC");
    EXPECT_STREQ(MessageNameArray[74].name, "PORTSTATS");
    std::set<int32_t> ids;
    for (int i = 0; MessageNameArray[i].length > 0; ++i) {
        // A set drops repeats, so 75 ids at the end mean that no two names share one.
        ids.insert(MessageNameArray[i].value);
        const bool hasLayout = QuillonFindMessageLayout(MessageNameArray[i].value) != nullptr;
        EXPECT_EQ(hasLayout, MessageNameArray[i].value != 94) << MessageNameArray[i].name;
    }
    EXPECT_EQ(ids.size(), 75u);
    int layouts = 0;
    // Stops at the first entry whose id is not positive. 75 names less the one without a layout,
    // id 94, leave 74; an extra layout for an unnamed id would raise the count.
    for (const MessageListEntry* e = MessageListArray; e->id > 0; ++e)
        ++layouts;
    EXPECT_EQ(layouts, 74);
}
