#include "StringEnumIndex.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>

namespace {

constexpr uint16_t kNone = 0xFFFF;

// One entry's place in its chain, with what the walk compares before it
// reads the name itself.
struct Link {
    uint16_t next;  // following entry with the same first letter, or kNone
    uint8_t length; // name length (names are short)
    char last;      // last letter of the name
};

// Entries of one table chained by first letter: first[c] is the first entry
// starting with c, links[i] leads to the next one in table order.
struct FirstLetterChains {
    const StringEnum* table = nullptr;
    uint16_t first[256];
    const Link* links = nullptr;
    size_t longest = 0; // longest name length
    // Entry of each value 0..valueSpan-1 (the first in table order), or kNone.
    const uint16_t* byValue = nullptr;
    int32_t valueSpan = 0;
    // Open-addressed hash of the names (entry + 1, 0 for an empty slot; the
    // first of equal names), and for each entry the first entry in table
    // order whose name is a prefix of its name (itself, usually). Null when
    // a name holds a character that ends a field.
    const uint16_t* byName = nullptr;
    uint32_t nameMask = 0;
    const uint16_t* firstPrefix = nullptr;
};

// Names are told apart by their length and their first and last two
// letters; what that leaves alike is settled by the probing.
uint32_t HashName(const char* name, int32_t length) {
    const uint32_t key = static_cast<uint8_t>(name[0]) * 0x10000u +
                         static_cast<uint8_t>(name[length - 1]) * 0x100u +
                         (length > 1 ? static_cast<uint8_t>(name[length - 2]) : 0u) +
                         static_cast<uint32_t>(length) * 0x1000000u;
    return (key * 2654435761u) >> 16;
}

// Where a field of a log line can end; no hashed name contains one.
struct FieldEnds {
    bool at[256];
    constexpr FieldEnds() : at() {
        at[static_cast<uint8_t>(',')] = true;
        at[static_cast<uint8_t>(';')] = true;
        at[static_cast<uint8_t>('*')] = true;
        at[0] = true;
    }
};
constexpr FieldEnds kFieldEnds;

bool EndsField(char c) {
    return kFieldEnds.at[static_cast<uint8_t>(c)];
}

bool StartsWith(const char* text, const char* name, int32_t length) {
    for (int32_t i = 0; i < length; ++i)
        if (text[i] != name[i]) return false;
    return true;
}

const StringEnum* FindHashed(const FirstLetterChains& chains, const char* text, int32_t length) {
    for (uint32_t slot = HashName(text, length) & chains.nameMask;;
         slot = (slot + 1) & chains.nameMask) {
        const uint16_t stored = chains.byName[slot];
        if (stored == 0) return nullptr;
        const StringEnum& entry = chains.table[stored - 1];
        if (entry.length == length &&
            std::memcmp(text, entry.name, static_cast<size_t>(length)) == 0)
            return &chains.table[chains.firstPrefix[stored - 1]];
    }
}

const StringEnum* FindValueInFull(const StringEnum* table, int32_t value) {
    for (; table->length > 0; ++table)
        if (table->value == value) return table;
    return nullptr;
}

const StringEnum* FindNameInFull(const StringEnum* table, const char* text) {
    for (; table->length > 0; ++table)
        if (StartsWith(text, table->name, table->length)) return table;
    return nullptr;
}

bool NamesFitLinks(const StringEnum* table) {
    for (; table->length > 0; ++table)
        if (table->length > 0xFF) return false;
    return true;
}

// The built-in tables, indexed once (in address order) and found by a hash of
// their address.
class BuiltInIndex {
  public:
    BuiltInIndex() {
        const StringEnum* tables[kTables];
        int count = 0;
        tables[count++] = BoolArray;
        for (int32_t type = 102; type <= 129; ++type)
            tables[count++] = StringEnumForFieldType(type);
        std::sort(tables, tables + count, std::less<const StringEnum*>());
        Link* next = linkStore_;
        for (int t = 0; t < count; ++t) {
            FirstLetterChains& chains = chains_[t];
            chains.table = tables[t];
            chains.links = next;
            std::fill(chains.first, chains.first + 256, kNone);
            const int entries = StringEnumCount(tables[t]);
            // Tables past the store are left to the full walk.
            if (next + entries > linkStore_ + kEntriesMax || !NamesFitLinks(tables[t])) break;
            count_ = t + 1;
            // Linked from the back so that each chain keeps table order.
            for (int i = entries - 1; i >= 0; --i) {
                const StringEnum& entry = tables[t][i];
                chains.longest = std::max(chains.longest, static_cast<size_t>(entry.length));
                const uint8_t letter = static_cast<uint8_t>(entry.name[0]);
                next[i] = Link{chains.first[letter], static_cast<uint8_t>(entry.length),
                               entry.name[entry.length - 1]};
                chains.first[letter] = static_cast<uint16_t>(i);
            }
            next += entries;
        }
        IndexValues();
        IndexNames();
        IndexTables();
    }

    // Every name and value lookup starts here: a hash of the table's address.
    const FirstLetterChains* Find(const StringEnum* table) const {
        for (uint32_t slot = TableSlot(table);; slot = (slot + 1) & (kTableSlots - 1)) {
            const FirstLetterChains* chains = byTable_[slot];
            if (chains == nullptr || chains->table == table) return chains;
        }
    }

  private:
    static uint32_t TableSlot(const StringEnum* table) {
        const auto key = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(table) >> 3);
        return (key * 2654435761u) >> (32 - kTableSlotBits);
    }

    void IndexTables() {
        for (int t = 0; t < count_; ++t) {
            uint32_t slot = TableSlot(chains_[t].table);
            while (byTable_[slot] != nullptr)
                slot = (slot + 1) & (kTableSlots - 1);
            byTable_[slot] = &chains_[t];
        }
    }

    // Tables whose values all lie in 0..kValueSpanMax-1 get a direct index,
    // as long as the store holds them.
    void IndexValues() {
        uint16_t* store = valueStore_;
        for (int t = 0; t < count_; ++t) {
            FirstLetterChains& chains = chains_[t];
            int32_t span = 0;
            bool fits = true;
            for (const StringEnum* e = chains.table; e->length > 0; ++e) {
                if (e->value < 0 || e->value >= kValueSpanMax) fits = false;
                if (fits) span = std::max(span, e->value + 1);
            }
            if (!fits || store + span > valueStore_ + kValueStoreMax) continue;
            std::fill(store, store + span, kNone);
            // From the back so that the first entry of a value wins.
            for (int i = StringEnumCount(chains.table) - 1; i >= 0; --i)
                store[chains.table[i].value] = static_cast<uint16_t>(i);
            chains.byValue = store;
            chains.valueSpan = span;
            store += span;
        }
    }

    void IndexNames() {
        uint16_t* slots = nameStore_;
        uint16_t* prefixes = prefixStore_;
        for (int t = 0; t < count_; ++t) {
            FirstLetterChains& chains = chains_[t];
            const StringEnum* table = chains.table;
            const int entries = StringEnumCount(table);
            bool plain = true;
            for (int i = 0; i < entries; ++i)
                for (int32_t k = 0; k < table[i].length; ++k)
                    if (EndsField(table[i].name[k])) plain = false;
            uint32_t size = 4;
            while (size < 2u * static_cast<uint32_t>(entries))
                size *= 2;
            if (!plain || slots + size > nameStore_ + kNameStoreMax ||
                prefixes + entries > prefixStore_ + kEntriesMax)
                continue;
            std::fill(slots, slots + size, uint16_t{0});
            for (int i = 0; i < entries; ++i) {
                // The first entry whose name starts the name of entry i.
                int first = i;
                for (int j = 0; j < i; ++j)
                    if (table[j].length <= table[i].length &&
                        StartsWith(table[i].name, table[j].name, table[j].length)) {
                        first = j;
                        break;
                    }
                prefixes[i] = static_cast<uint16_t>(first);
                uint32_t slot = HashName(table[i].name, table[i].length) & (size - 1);
                bool seen = false;
                for (; slots[slot] != 0; slot = (slot + 1) & (size - 1)) {
                    const StringEnum& other = table[slots[slot] - 1];
                    if (other.length == table[i].length &&
                        StartsWith(other.name, table[i].name, other.length))
                        seen = true;
                }
                if (!seen) slots[slot] = static_cast<uint16_t>(i + 1);
            }
            chains.byName = slots;
            chains.nameMask = size - 1;
            chains.firstPrefix = prefixes;
            slots += size;
            prefixes += entries;
        }
    }

    static constexpr int kTables = 29;
    static constexpr int kNameStoreMax = 4096;
    uint16_t nameStore_[kNameStoreMax];
    static constexpr int32_t kValueSpanMax = 4096;
    static constexpr int kValueStoreMax = 8192;
    uint16_t valueStore_[kValueStoreMax];
    // Sum of all built-in table sizes stays well below this (about 400).
    static constexpr int kEntriesMax = 1024;
    FirstLetterChains chains_[kTables];
    static constexpr int kTableSlotBits = 6; // twice the tables at least: never full
    static constexpr uint32_t kTableSlots = 1u << kTableSlotBits;
    const FirstLetterChains* byTable_[kTableSlots] = {};
    Link linkStore_[kEntriesMax];
    uint16_t prefixStore_[kEntriesMax];
    int count_ = 0;
};

const BuiltInIndex& Index() {
    static const BuiltInIndex index;
    return index;
}

} // namespace

const StringEnum* StringEnumFindValue(const StringEnum* table, int32_t value) {
    const FirstLetterChains* chains = Index().Find(table);
    if (chains == nullptr || chains->byValue == nullptr) return FindValueInFull(table, value);
    if (value < 0 || value >= chains->valueSpan) return nullptr;
    const uint16_t i = chains->byValue[value];
    return i == kNone ? nullptr : &table[i];
}

StringEnumValues StringEnumValuesOf(const StringEnum* table) {
    StringEnumValues values;
    values.table = table;
    if (const FirstLetterChains* chains = Index().Find(table)) {
        values.byValue = chains->byValue;
        values.span = chains->valueSpan;
    }
    return values;
}

const StringEnum* StringEnumFindName(const StringEnum* table, const char* text) {
    int32_t fieldEnd;
    return StringEnumFindNameInField(table, text, &fieldEnd);
}

const StringEnum* StringEnumFindNameInField(const StringEnum* table, const char* text,
                                            int32_t* fieldEnd) {
    *fieldEnd = -1;
    const FirstLetterChains* chains = Index().Find(table);
    if (chains == nullptr) return FindNameInFull(table, text);
    if (chains->byName != nullptr) {
        // No name runs past the end of the field, so the longest name that
        // starts the text is the whole field, or the field without its last
        // letter (a message name followed by its A); the first name in
        // table order that starts the text is then the first that starts
        // that longest one. Other texts take the walk below.
        const int32_t longest = static_cast<int32_t>(chains->longest);
        int32_t length = 0;
        while (length <= longest && !EndsField(text[length]))
            ++length;
        if (length <= longest && length > 0) {
            const StringEnum* found = FindHashed(*chains, text, length);
            if (found == nullptr && length > 1) found = FindHashed(*chains, text, length - 1);
            if (found != nullptr) {
                *fieldEnd = length;
                return found;
            }
        }
    }
    // Names often share long beginnings (INS_..., COM1, COM10), so a name
    // that fits in the text is told apart by its last letter first.
    const size_t available = strnlen(text, chains->longest);
    for (uint16_t i = chains->first[static_cast<uint8_t>(text[0])]; i != kNone;
         i = chains->links[i].next) {
        const Link& link = chains->links[i];
        if (link.length > available || text[link.length - 1] != link.last) continue;
        if (StartsWith(text + 1, table[i].name + 1, link.length - 2)) return &table[i];
    }
    return nullptr;
}
