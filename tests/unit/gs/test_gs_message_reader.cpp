// Roland data sets checked byte by byte: manufacturer, model, command, size and checksum; any
// device id is taken.
#include "gs_message_reader.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orvgs;

namespace {

using B = std::vector<std::uint8_t>;

TEST(GsMessageReader, a_data_set_is_taken_apart_whatever_its_device_id) {
    for (int device : {0x10, 0x00, 0x1F, 0x7F}) {
        SCOPED_TRACE(device);
        const B msg = {0xF0, 0x41, static_cast<std::uint8_t>(device),
                       0x42, 0x12, 0x40,
                       0x00, 0x00, 0x00,
                       0x07, 0x0E, 0x08,
                       0x23, 0xF7};
        const GsMessage gs = readGsMessage(msg.data(), msg.size());
        EXPECT_EQ(gs.check, GsCheck::dataSet);
        EXPECT_EQ(gs.device, device);
        EXPECT_EQ(gs.model, 0x42);
        EXPECT_EQ(gs.address, 0x400000);
        ASSERT_EQ(gs.dataSize, 4u);
        EXPECT_EQ(B(gs.data, gs.data + gs.dataSize), (B{0x00, 0x07, 0x0E, 0x08}));
    }
}

TEST(GsMessageReader, every_way_a_message_can_fail_the_check) {
    struct Case {
        const char* what;
        B msg;
        GsCheck check;
    };
    const std::vector<Case> cases = {
        {"card model, good checksum",
         {0xF0, 0x41, 0x10, 0x56, 0x12, 0x01, 0x00, 0x01, 0x01, 0x7D, 0xF7},
         GsCheck::dataSet},
        {"checksum one off",
         {0xF0, 0x41, 0x10, 0x56, 0x12, 0x01, 0x00, 0x01, 0x01, 0x7C, 0xF7},
         GsCheck::badChecksum},
        {"data byte 80H",
         {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x05, 0x80, 0x3B, 0xF7},
         GsCheck::badByte},
        {"another manufacturer", {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}, GsCheck::notRoland},
        {"another Roland model",
         {0xF0, 0x41, 0x10, 0x45, 0x12, 0x10, 0x00, 0x00, 0x41, 0x2F, 0xF7},
         GsCheck::otherModel},
        {"a data request",
         {0xF0, 0x41, 0x10, 0x42, 0x11, 0x40, 0x00, 0x7F, 0x00, 0x00, 0x01, 0x40, 0xF7},
         GsCheck::otherCommand},
        {"no data byte",
         {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x41, 0xF7},
         GsCheck::tooShort},
        {"no F7",
         {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41},
         GsCheck::unterminated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readGsMessage(c.msg.data(), c.msg.size()).check, c.check);
    }
    const B bad = cases[2].msg;
    EXPECT_EQ(readGsMessage(bad.data(), bad.size()).badIndex, 8u);
    const B off = cases[1].msg;
    const GsMessage gs = readGsMessage(off.data(), off.size());
    EXPECT_EQ(gs.checksum, 0x7C);
    EXPECT_EQ(gs.expectedChecksum, 0x7D);
}

} // namespace
