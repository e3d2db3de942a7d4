// Feeds arbitrary bytes to the MIDI file reader and the import behind it.
#include "fuzz_midi_check.h"

using namespace orvgs;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkMidiInput(data, size, true);
    return 0;
}
