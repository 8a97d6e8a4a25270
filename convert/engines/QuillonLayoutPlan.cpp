/*
 * Works out per-field conversion facts for a message layout and keeps them in a table of slots
 * owned by the calling thread, so no locking is needed. A lookup hashes the layout's address,
 * probes neighbouring slots for that address, and plans into a slot when it finds none. A layout
 * not declared lasting is also checked field by field before its plan is reused.
 */
#include "QuillonLayoutPlan.h"

#include <cstdint>
#include <memory>

namespace {

int FieldCount(const FieldDescriptor* layout) {
    int n = 0;
    while (layout[n].type != QF_END)
        ++n;
    return n + 1; // the end marker
}

// Formats are compared by address, not by text. A layout that has become shorter differs at its
// new end marker, so the loop stops there and reads nothing behind it.
bool StillMatches(const FieldDescriptor* layout, const QuillonFieldPlan* plans, int count) {
    for (int i = 0; i < count; ++i)
        if (plans[i].type != layout[i].type || plans[i].size != layout[i].size ||
            plans[i].format != layout[i].format)
            return false;
    return true;
}

// Body bytes a field reads. Variable strings are sized where they are read.
int ReadSize(const FieldDescriptor& field) {
    switch (field.type) {
    case QF_HEX30:
        return field.size < 30 ? 30 : field.size;
    case QF_VARSTRING16:
    case QF_VARSTRING80:
    case QF_ARRAY_END:
        return 0;
    default:
        return field.size < 0 ? 0 : field.size;
    }
}

bool TakesComma(int32_t type) {
    return type != QF_RESERVED && type != QF_HEXBYTE && type != QF_ESCCHAR;
}

struct Slot {
    const FieldDescriptor* layout = nullptr;
    int count = 0;
    std::unique_ptr<QuillonFieldPlan[]> plans;

    void Plan(const FieldDescriptor* l) {
        layout = l;
        count = FieldCount(l);
        // Frees the slot's previous array, so a plan pointer handed out earlier from this slot is
        // invalid from here on.
        plans.reset(new QuillonFieldPlan[static_cast<size_t>(count)]);
        for (int i = 0; i < count; ++i) {
            const FieldDescriptor& field = l[i];
            QuillonFieldPlan& plan = plans[i];
            plan.type = field.type;
            plan.size = field.size;
            plan.format = field.format;
            plan.table = StringEnumForFieldType(field.type);
            if (plan.table != nullptr) plan.names = StringEnumValuesOf(plan.table);
            plan.number = QuillonPlanNumber(field.format != nullptr ? field.format : "");
            plan.readSize = ReadSize(field);
            plan.comma = TakesComma(field.type);
        }
    }
};

constexpr int kSlots = 256; // well above the number of layouts
constexpr int kProbes = 8;

} // namespace

const QuillonFieldPlan* QuillonLayoutPlan(const FieldDescriptor* layout, bool lasting) {
    static thread_local Slot slots[kSlots];
    const uintptr_t key = reinterpret_cast<uintptr_t>(layout);
    // The mask needs kSlots to be a power of two. Address 0x12340 gives 0x1234 ^ 0x12 = 0x1226,
    // hence slot 0x26.
    const int home = static_cast<int>((key >> 4) ^ (key >> 12)) & (kSlots - 1);
    Slot* free = nullptr;
    for (int probe = 0; probe < kProbes; ++probe) {
        Slot& slot = slots[(home + probe) & (kSlots - 1)];
        if (slot.layout == layout) {
            if (!lasting && !StillMatches(layout, slot.plans.get(), slot.count)) slot.Plan(layout);
            return slot.plans.get();
        }
        if (slot.layout == nullptr && free == nullptr) free = &slot;
    }
    // Full neighbourhood: the home slot is planned over.
    Slot& chosen = free != nullptr ? *free : slots[home];
    chosen.Plan(layout);
    return chosen.plans.get();
}
