#include "instance.h"
#include "resources/strings.h"

#include <win/user.h>

#include <gtest/gtest.h>

#include <string>

using namespace orvgs;
using namespace orvialst;

namespace {

std::string load(int id) {
    char text[64] = {};
    if (win::LoadString(programInstance(), static_cast<win::UINT>(id), text, sizeof text) <= 0)
        return {};
    return text;
}

TEST(SetupStrings, hold_a_name_for_every_drum_note_and_none_beside) {
    for (int note = firstDrumNote; note <= lastDrumNote; ++note) {
        EXPECT_FALSE(load(note).empty()) << note;
    }
    EXPECT_EQ(load(firstDrumNote - 1), "");
    EXPECT_EQ(load(lastDrumNote + 1), "");
    const std::pair<int, std::string> names[] = {
        {27, "Q"},        {30, "Scratch zurück"}, {41, "Große Stand-Tom"},
        {50, "Hohe Tom"}, {78, "Cuica gedämpft"}, {84, std::string(16, '-')},
        {88, "Applaus"},
    };
    for (const auto& [note, name] : names)
        EXPECT_EQ(load(note), name) << note;
}

TEST(SetupStrings, hold_the_row_labels_and_reverb_types) {
    const char* labels[] = {"Kanal", "Drum", "Kanäle", "Stimmen", "Hall", "Chorus"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(load(100 + i), labels[i]);
    const char* types[] = {"Raum 1",  "Raum 2", "Raum 3", "Halle 1",
                           "Halle 2", "Ebene",  "Echo",   "Echo (Bal.)"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(load(reverbTypeNames + i), types[i]);
    EXPECT_EQ(load(reverbTypeNames + 8), "");
}

} // namespace
