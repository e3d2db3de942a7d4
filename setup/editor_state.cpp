// The editor's state and the bit fields of its selection and output mode.
#include "editor_state.h"

using namespace orvgs;

namespace orvialst {

EditorState editor;

namespace {

// A signed 2-bit field: 01 is 1, 11 is -1, 10 is -2.
int signedTwoBits(unsigned bits) {
    bits &= 3u;
    return bits >= 2 ? static_cast<int>(bits) - 4 : static_cast<int>(bits);
}

std::uint8_t withField(std::uint8_t byte, unsigned shift, unsigned width, int value) {
    const unsigned mask = ((1u << width) - 1u) << shift;
    const unsigned field = (static_cast<unsigned>(value) << shift) & mask;
    return static_cast<std::uint8_t>((byte & ~mask) | field);
}

} // namespace

bool kindIncluded(int kind) {
    if (kind < kindChannel || kind > kindChorus) return false;
    return (editor.kindFilter >> (kind - kindChannel)) & 1u;
}

void includeKind(int kind, bool included) {
    if (kind < kindChannel || kind > kindChorus) return;
    editor.kindFilter = withField(editor.kindFilter, kind - kindChannel, 1, included ? 1 : 0);
}

int messageSelection() {
    return signedTwoBits(editor.kindFilter >> 6);
}

Selection currentSelection() {
    return {messageSelection(), static_cast<std::uint8_t>(editor.kindFilter & allKinds)};
}

void setMessageSelection(int selection) {
    editor.kindFilter = withField(editor.kindFilter, 6, 2, selection);
}

int destination() {
    return signedTwoBits(editor.outputMode);
}

void setDestination(int destination) {
    editor.outputMode = withField(editor.outputMode, 0, 2, destination);
}

bool midiFileFormat() {
    return (editor.outputMode >> 2) & 1u;
}

void setMidiFileFormat(bool on) {
    editor.outputMode = withField(editor.outputMode, 2, 1, on);
}

bool largeLayout() {
    return (editor.outputMode >> 3) & 1u;
}

void setLargeLayout(bool on) {
    editor.outputMode = withField(editor.outputMode, 3, 1, on);
}

} // namespace orvialst
