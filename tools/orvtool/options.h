// The command line of orvtool: exit codes, the options the commands share, and usage errors.
#pragma once

#include "boxes.h"
#include "gs_encoder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvtool {

constexpr int exitOk = 0;
constexpr int exitFailed = 1;
constexpr int exitUsage = 2;

struct Options {
    std::vector<std::string> files;
    std::string messages;
    std::string format;    // export: "mid" or "syx", whatever the output's name; render: "wav"
    std::string play;      // render --play: the phrase
    std::string soundFont; // render --soundfont; send: the sound module's
    std::string audio;     // send --audio: the sound module's output
    double seconds = -1;   // render --seconds; negative: until the sound has died away
    std::uint8_t kinds = orvgs::allKinds;
    std::string device;
    std::string input; // fetch: the input the device answers on
    bool help = false;
    bool hexGiven = false;
    std::string hex;     // --hex: the bytes to send
    double timeout = -1; // --timeout in seconds; negative: none
    double wait = 10;    // --wait in seconds for a connection to the mapper's virtual port
    bool all = false;    // --all: every message, not only System Exclusive
    bool inputs = false; // --inputs: the input devices
    bool json = false;   // --json: one JSON object per line
    BoxPolicy answers;   // --force, --replace-duplicates, --partial
};

// "orvtool: TEXT" on standard error.
void usageError(const std::string& text);

// "100,103" into kind bits; false (after telling why) for anything else.
bool parseKinds(const std::string& text, std::uint8_t* bits);

// Options any command may take; a command refuses what it has no use for. Values come as
// "--name value" or "--name=value"; after "--" every argument is a file.
bool parseOptions(int argc, char** argv, const std::vector<std::string>& allowed, Options* o);

// --soundfont and --audio for the sound module's device, over what win.ini says.
void applySynthOptions(const Options& o);

} // namespace orvtool
