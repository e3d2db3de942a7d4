// The setup editor's string table; the drum note names come from drum_note_names.cpp.
#include "resources/strings.h"

#include <iterator>

namespace orvialst {

namespace {

constexpr win::StringResource strings[] = {
    // row labels, by entry kind
    {100, "Kanal"},
    {101, "Drum"},
    {102, "Kanäle"},
    {103, "Stimmen"},
    {104, "Hall"},
    {105, "Chorus"},
    // reverb types, by type number
    {200, "Raum 1"},
    {201, "Raum 2"},
    {202, "Raum 3"},
    {203, "Halle 1"},
    {204, "Halle 2"},
    {205, "Ebene"},
    {206, "Echo"},
    {207, "Echo (Bal.)"},
};

} // namespace

void registerSetupStrings(win::HINSTANCE instance) {
    win::registerStrings(instance, drumNoteNames, std::size(drumNoteNames));
    win::registerStrings(instance, strings, std::size(strings));
}

} // namespace orvialst
