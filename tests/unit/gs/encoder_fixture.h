// Runs the encoder into a temporary file and hands back what it wrote.
#pragma once

#include "gs_encoder.h"
#include "track_events.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace orvgs {

struct Encoded {
    win::UINT total = 0;
    Bytes bytes;
};

class EncoderFixture : public ::testing::Test {
  protected:
    static Encoded encode(const SettingEntry* list, int dest, int selection,
                          std::uint8_t kinds = allKinds) {
        std::FILE* file = std::tmpfile();
        EXPECT_NE(file, nullptr);
        Encoded out;
        out.total = encodeEntries(list, fileDestination(dest, file), {selection, kinds});
        out.bytes = readAll(file);
        std::fclose(file);
        return out;
    }
};

} // namespace orvgs
