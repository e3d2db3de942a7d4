// orvtool send: the entries of a settings file to a MIDI device, as "Alles senden" sends them,
// or the bytes of a SysEx file or of the command line.
#include "boxes.h"
#include "commands.h"
#include "file_extension.h"
#include "gs_encoder.h"
#include "help_texts.h"
#include "hidden_list.h"
#include "input_file.h"
#include "kxmidi_output_sink.h"
#include "midi_bytes.h"
#include "options.h"
#include "output.h"
#include "program_state.h"
#include "texts.h"

#include <kxmidi/midi_output.h>
#include <kxmidi/midi_setup.h>
#include <win/mmsystem.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

using namespace orvgs;

namespace orvtool {

namespace {

// What midiSendSX's length can carry.
constexpr std::size_t longestSysex = std::numeric_limits<win::UINT>::max();

bool isSysexFile(const std::string& path, const std::vector<std::uint8_t>& content) {
    return lowerExtension(path) == ".syx" || (!content.empty() && content[0] == 0xF0);
}

// KXMIDI tells why a message failed, but not each one of a run of failures, nor one it had no
// memory for: how many did not go is said here. True when any did not.
bool tellUnsent(int unsent, std::size_t of = 0) {
    if (unsent == 0) return false;
    char text[160];
    if (of == 0)
        std::snprintf(text, sizeof text, unsent == 1 ? textUnsentOne : textUnsentMany, unsent);
    else if (unsent == 1)
        std::snprintf(text, sizeof text, textUnsentOneOf, static_cast<unsigned long>(of));
    else
        std::snprintf(text, sizeof text, textUnsentManyOf, unsent, static_cast<unsigned long>(of));
    usageError(text);
    return true;
}

// Sends each message as the editor would: System Exclusive through midiSendSX, paced with the
// configured pause, the rest through midiSend.
int sendBytes(const Options& o, const std::vector<MidiMessage>& messages, const std::string& what) {
    win::HMIDIOUT out = 0;
    midiSetup_tag setup;
    if (int rc = openOutput(o, 0, &out, &setup)) return rc;
    const bool terminal = ::isatty(STDERR_FILENO) != 0;
    if (terminal) std::fprintf(stderr, textSending, what.c_str(), setup.outDevice);
    int unsent = 0;
    for (const MidiMessage& m : messages) {
        if (m[0] == 0xF0) {
            const auto length = static_cast<win::UINT>(m.size()); // sendRaw checked that it fits
            if (midiSendSX(0, out, reinterpret_cast<const signed char*>(m.data()), length) !=
                length)
                ++unsent;
        } else if (midiSend(0, out, m[0], m.size() > 1 ? m[1] : 0, m.size() > 2 ? m[2] : 0) != 0) {
            ++unsent;
        }
    }
    const bool sendErrors = tellUnsent(unsent, messages.size());
    if (terminal && !sendErrors) std::fputs(textSendingDone, stderr);
    closeOutput(0, &setup);
    return sendErrors ? exitFailed : exitOk;
}

int sendRaw(const Options& o, const std::vector<std::uint8_t>& bytes, const std::string& what) {
    std::vector<MidiMessage> messages;
    std::string error;
    if (!splitMidiBytes(bytes, &messages, &error)) {
        usageError(textNothingSent(what, error));
        return exitFailed;
    }
    if (messages.empty()) {
        usageError(textNoMessage(what));
        return exitFailed;
    }
    // Its length would be cut to 16 bits on the way into midiSendSX.
    for (const MidiMessage& m : messages) {
        if (m.size() > longestSysex) {
            usageError(textNothingSent(what, textSysexTooLongToSend(m.size(), longestSysex)));
            return exitFailed;
        }
    }
    return sendBytes(o, messages, what);
}

bool isMidiFile(const std::vector<std::uint8_t>& content) {
    return content.size() >= 4 && std::equal(content.begin(), content.begin() + 4, "MThd");
}

int sendSettings(const Options& o, const std::vector<std::uint8_t>& content,
                 const std::string& path) {
    if (!makeHiddenList()) return exitFailed;
    if (!readWholeListFrom(content, path, o.kinds, captionSendList,
                           isMidiFile(content) ? textSendMidiFile : textSendTakes)) {
        closeList();
        return exitFailed;
    }
    midiSetup_tag setup;
    if (int rc = openOutput(o, program.list.mainWindow, &program.list.midiOut, &setup)) {
        closeList();
        return rc;
    }
    const bool terminal = ::isatty(STDERR_FILENO) != 0;
    if (terminal) std::fprintf(stderr, textSending, shownName(path).c_str(), setup.outDevice);
    int unsent = 0;
    kxmidi::OutputSink device(program.list.mainWindow, program.list.midiOut);
    encodeEntries(program.list.entries, deviceDestination(&device, &unsent),
                  {bothMessages, program.list.kinds});
    const bool sendErrors = tellUnsent(unsent);
    if (terminal && !sendErrors) std::fputs(textSendingDone, stderr);
    closeOutput(program.list.mainWindow, &setup);
    closeList();
    return sendErrors ? exitFailed : exitOk;
}

} // namespace

int sendCommand(int argc, char** argv) {
    Options& o = program.options;
    if (!parseOptions(argc, argv,
                      {"--device", "--kinds", "--replace-duplicates", "--partial", "--hex",
                       "--wait", "--soundfont", "--audio"},
                      &o))
        return exitUsage;
    applySynthOptions(o);
    if (o.help) {
        std::fputs(helpSend, stdout);
        return exitOk;
    }
    if (o.hexGiven) {
        if (!o.files.empty()) {
            usageError(textTakes("send", takesHexOrFile));
            return exitUsage;
        }
        std::vector<std::uint8_t> bytes;
        std::string error;
        if (!parseHexBytes(o.hex, &bytes, &error)) {
            usageError("--hex: " + error);
            return exitUsage;
        }
        return sendRaw(o, bytes, "--hex");
    }
    if (o.files.size() != 1) {
        usageError(textCommandTakes("send", takesWhatSendTakes));
        return exitUsage;
    }
    const std::string& path = o.files[0];
    std::vector<std::uint8_t> content;
    if (!readInputFile(path, &content)) return exitFailed;
    if (isSysexFile(path, content)) return sendRaw(o, content, shownName(path));
    return sendSettings(o, content, path);
}

} // namespace orvtool
