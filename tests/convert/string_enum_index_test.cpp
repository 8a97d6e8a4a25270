#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "StringEnumIndex.h"
#include "StringEnums.h"

namespace {

// The plain rule the index must reproduce: first entry in table order whose
// name is a prefix of text.
const StringEnum* FirstPrefixMatch(const StringEnum* table, const std::string& text) {
    for (; table->length > 0; ++table)
        if (text.compare(0, static_cast<size_t>(table->length), table->name) == 0) return table;
    return nullptr;
}

std::vector<const StringEnum*> BuiltInTables() {
    std::vector<const StringEnum*> tables = {BoolArray};
    for (int32_t type = 102; type <= 129; ++type)
        tables.push_back(StringEnumForFieldType(type));
    return tables;
}

} // namespace

// Every name, the name cut short by each length, and the name followed by
// text that continues it or by a separator, against the plain walk. Cut
// names end the string early, so a walk that read a name's last letter before
// checking the text's length would show up under the sanitizers.
TEST(StringEnumIndex, FindsWhatThePlainWalkFinds) {
    const char* const tails[] = {"", ",", "*", ";", "A", "A,COM1", "0", "1,", "_X", "S", "\x80"};
    for (const StringEnum* table : BuiltInTables()) {
        for (const StringEnum* entry = table; entry->length > 0; ++entry) {
            std::vector<std::string> texts;
            for (const char* tail : tails)
                texts.push_back(std::string(entry->name) + tail);
            for (int32_t cut = 0; cut < entry->length; ++cut)
                texts.push_back(std::string(entry->name, static_cast<size_t>(cut)));
            std::string changedLast(entry->name);
            changedLast.back() = static_cast<char>(changedLast.back() ^ 1);
            texts.push_back(changedLast);
            for (const std::string& text : texts) {
                const std::vector<char> exact(text.c_str(), text.c_str() + text.size() + 1);
                EXPECT_EQ(StringEnumFindName(table, exact.data()), FirstPrefixMatch(table, text))
                    << entry->name << " / \"" << text << "\"";
            }
        }
    }
}

// A table the index does not know is walked in full with the same rule.
TEST(StringEnumIndex, UnknownTableIsWalkedInFull) {
    const StringEnum local[] = {{4, "AB12", 1}, {2, "AB", 2}, {1, "C", 3}, {0, "", 0}};
    const char* const texts[] = {"AB12,", "AB1", "AB", "ABX", "C", "CD", "", "D"};
    for (const char* text : texts)
        EXPECT_EQ(StringEnumFindName(local, text), FirstPrefixMatch(local, text)) << text;
    EXPECT_EQ(StringEnumFindName(local, "AB12")->value, 1);
    EXPECT_EQ(StringEnumFindName(local, "AB1")->value, 2);
}

namespace {

const StringEnum* FirstValueMatch(const StringEnum* table, int32_t value) {
    for (; table->length > 0; ++table)
        if (table->value == value) return table;
    return nullptr;
}

} // namespace

// Value to name by direct index: every value of every table, its neighbours
// and values outside any index, against the plain walk (the first entry of
// a value wins, as INS_HIGH_VARIANCE and WGS84 need).
TEST(StringEnumIndex, FindsTheFirstEntryOfEveryValue) {
    const StringEnum local[] = {{1, "A", 5000}, {1, "B", -3}, {1, "C", 5000}, {0, "", 0}};
    std::vector<const StringEnum*> tables = BuiltInTables();
    tables.push_back(local);
    for (const StringEnum* table : tables) {
        std::vector<int32_t> values = {-1, 0, 4095, 4096, INT32_MIN, INT32_MAX};
        for (const StringEnum* entry = table; entry->length > 0; ++entry)
            for (int32_t delta : {-1, 0, 1})
                values.push_back(entry->value + delta);
        const StringEnumValues index = StringEnumValuesOf(table);
        for (int32_t value : values) {
            const StringEnum* expected = FirstValueMatch(table, value);
            EXPECT_EQ(StringEnumFindValue(table, value), expected) << table->name << " " << value;
            EXPECT_EQ(index.Find(value), expected) << table->name << " " << value;
        }
    }
    EXPECT_EQ(StringEnumFindValue(local, 5000), &local[0]);
}
