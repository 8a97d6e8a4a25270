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
};

bool StartsWith(const char* text, const char* name, int32_t length) {
    for (int32_t i = 0; i < length; ++i)
        if (text[i] != name[i]) return false;
    return true;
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

// The built-in tables, indexed once and sorted by address so that a table is
// found by binary search.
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
            // Tables past the store are left to the full walk; the indexed
            // ones stay sorted.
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
    }

    const FirstLetterChains* Find(const StringEnum* table) const {
        const FirstLetterChains* end = chains_ + count_;
        const FirstLetterChains* found = std::lower_bound(
            chains_, end, table, [](const FirstLetterChains& c, const StringEnum* t) {
                return std::less<const StringEnum*>()(c.table, t);
            });
        return found != end && found->table == table ? found : nullptr;
    }

  private:
    static constexpr int kTables = 29;
    // Sum of all built-in table sizes stays well below this (about 400).
    static constexpr int kEntriesMax = 1024;
    FirstLetterChains chains_[kTables];
    Link linkStore_[kEntriesMax];
    int count_ = 0;
};

} // namespace

const StringEnum* StringEnumFindName(const StringEnum* table, const char* text) {
    static const BuiltInIndex index;
    const FirstLetterChains* chains = index.Find(table);
    if (chains == nullptr) return FindNameInFull(table, text);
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
