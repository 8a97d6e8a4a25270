#include <gtest/gtest.h>

#include "QuillonMessages.h"

namespace {

const FieldDescriptor* FirstInList(const MessageListEntry* list, int32_t id) {
    for (const MessageListEntry* entry = list; entry->id > 0; ++entry)
        if (entry->id == id) return entry->fields;
    return nullptr;
}

} // namespace

// The built-in list is looked up through an index by id: every id a header
// can hold, and ids no header can, give what the list walk gives.
TEST(MessageLayoutLookup, IndexAgreesWithTheListForEveryId) {
    for (int32_t id = -2; id <= 0x10001; ++id)
        ASSERT_EQ(QuillonFindMessageLayout(id), FirstInList(MessageListArray, id)) << id;
    EXPECT_NE(QuillonFindMessageLayout(42), nullptr); // BESTPOS
}

// Other lists are walked, and the first entry of an id wins.
TEST(MessageLayoutLookup, OtherListsAreWalkedFirstEntryWins) {
    static const FieldDescriptor first[] = {{0, 0, nullptr}};
    static const FieldDescriptor second[] = {{0, 0, nullptr}};
    const MessageListEntry list[] = {{42, first}, {42, second}, {7000, second}, {0, nullptr}};
    EXPECT_EQ(QuillonFindMessageLayoutIn(list, 42), first);
    EXPECT_EQ(QuillonFindMessageLayoutIn(list, 7000), second);
    EXPECT_EQ(QuillonFindMessageLayoutIn(list, 7), nullptr);
    EXPECT_EQ(QuillonFindMessageLayoutIn(list, 0), nullptr);
}
