// Feeds arbitrary bytes to the byte-stream reader of System Exclusive files and captured MIDI,
// and the import behind it.
#include "fuzz_midi_check.h"

using namespace orvgs;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkMidiInput(data, size, false);
    return 0;
}
