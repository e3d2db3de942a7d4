// Runs the encoder into a temporary file and hands back what it wrote.
#pragma once

#include "editor_state.h"
#include "gs_encoder.h"
#include "track_events.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace orvialst {

struct Encoded {
    win::UINT total = 0;
    Bytes bytes;
};

class EncoderFixture : public ::testing::Test {
  protected:
    void SetUp() override { editor = EditorState{}; }
    void TearDown() override { editor = EditorState{}; }

    static Encoded encode(const SettingEntry* list, int dest, int selection,
                          std::uint8_t kinds = allKinds) {
        std::FILE* file = std::tmpfile();
        EXPECT_NE(file, nullptr);
        editor.outputFile = file;
        editor.kindFilter = kinds;
        setMessageSelection(selection);
        setDestination(dest);
        Encoded out;
        out.total = encodeEntries(list);
        out.bytes = readAll(file);
        std::fclose(file);
        editor.outputFile = nullptr;
        return out;
    }
};

} // namespace orvialst
