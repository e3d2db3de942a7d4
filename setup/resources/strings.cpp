// The setup editor's string table; the drum note and reverb type names come from the GS codec.
#include "resources/strings.h"

#include "setting_entry.h"

#include <iterator>

using namespace orvgs;

namespace orvialst {

namespace {

constexpr win::StringResource strings[] = {
    // row labels, by entry kind
    {kindChannel, kindLabelTexts[0]},
    {kindDrum, kindLabelTexts[1]},
    {kindAssign, kindLabelTexts[2]},
    {kindTuning, kindLabelTexts[3]},
    {kindReverb, kindLabelTexts[4]},
    {kindChorus, kindLabelTexts[5]},
    // reverb types, by type number
    {reverbTypeNames + 0, reverbTypeTexts[0]},
    {reverbTypeNames + 1, reverbTypeTexts[1]},
    {reverbTypeNames + 2, reverbTypeTexts[2]},
    {reverbTypeNames + 3, reverbTypeTexts[3]},
    {reverbTypeNames + 4, reverbTypeTexts[4]},
    {reverbTypeNames + 5, reverbTypeTexts[5]},
    {reverbTypeNames + 6, reverbTypeTexts[6]},
    {reverbTypeNames + 7, reverbTypeTexts[7]},
};

} // namespace

void registerSetupStrings(win::HINSTANCE instance) {
    win::registerStrings(instance, drumNoteNames, std::size(drumNoteNames));
    win::registerStrings(instance, strings, std::size(strings));
}

} // namespace orvialst
