// The message table: no two rows share a slot or a message, so each reads back one way.
#include "message_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

using namespace orvgs;

namespace {

TEST(MessageTable, every_slot_and_every_message_has_one_row) {
    std::set<std::tuple<int, int, SlotField>> slots;
    std::set<std::tuple<Carrier, int, int>> messages;
    for (const MessageRow& row : messageTable) {
        SCOPED_TRACE(std::to_string(row.kind) + "/" + std::to_string(row.slot) + " " + row.name);
        EXPECT_TRUE(slots.insert({row.kind, row.slot, row.field}).second);
        EXPECT_TRUE(messages.insert({row.carrier, row.model, row.address}).second);
        EXPECT_EQ(messageRow(row.kind, row.slot, row.field), &row);
        EXPECT_LE(row.low, row.high);
    }
}

} // namespace
