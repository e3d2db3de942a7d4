// orvtool decode: one line per MIDI message of a file or of bytes given on the command line, in
// the terms of the setup editor's entries.
#include "commands.h"
#include "help_texts.h"
#include "input_file.h"
#include "options.h"
#include "program_state.h"
#include "texts.h"

#include "message_meaning.h"
#include "message_text.h"
#include "midi_stream_decoder.h"
#include "smf_reader.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

using namespace orvgs;

namespace orvtool {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "F0 41 10", "F04110", "0xF0,0x41": pairs of hex digits, blanks and commas between them.
bool parseHex(const std::string& text, std::vector<std::uint8_t>* out) {
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == ',' || c == '\t' || c == '\n') {
            ++i;
            continue;
        }
        if (c == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
            i += 2;
            continue;
        }
        const int high = hexDigit(c);
        const int low = i + 1 < text.size() ? hexDigit(text[i + 1]) : -1;
        if (high < 0 || low < 0) return false;
        out->push_back(static_cast<std::uint8_t>(high << 4 | low));
        i += 2;
    }
    return true;
}

} // namespace

int decodeCommand(int argc, char** argv) {
    Options& o = program.options;
    if (!parseOptions(argc, argv, {"--json", "--hex"}, &o)) return exitUsage;
    if (o.help) {
        std::fputs(helpDecode, stdout);
        return exitOk;
    }
    const bool json = o.json;
    const bool hexGiven = o.hexGiven;
    const std::string& hex = o.hex;
    const std::vector<std::string>& files = o.files;
    if (files.size() + (hexGiven ? 1 : 0) != 1) {
        usageError(textCommandTakes("decode", takesFileOrHex));
        return exitUsage;
    }
    std::vector<std::uint8_t> bytes;
    if (hexGiven) {
        if (!parseHex(hex, &bytes)) {
            usageError(textTakes("--hex", takesHexPairs));
            return exitUsage;
        }
    } else if (!readInputFile(files[0], &bytes)) {
        return exitFailed;
    }

    std::string out;
    MessageMeaning meaning;
    MidiStreamDecoder decoder([&](const MidiMessage& m) {
        readMeaning(m, meaning);
        if (json) {
            appendDecodeJson(out, m, meaning);
        } else {
            appendDecodeLine(out, m, meaning);
        }
        out += '\n';
        if (out.size() >= 1 << 16) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    });
    std::vector<FileProblem> problems;
    const bool readable = decodeMidiBytes(bytes.data(), bytes.size(), decoder, problems);
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    for (const FileProblem& p : problems)
        std::fprintf(stderr, textAtPosition, p.position, p.text.c_str());
    return readable ? exitOk : exitFailed;
}

} // namespace orvtool
