// Parsing the options of orvtool's commands.
#include "options.h"

#include "boxes.h"
#include "setting_entry.h"
#include "texts.h"

#include <cmdline/command_line.h>
#include <win/kernel.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>

using namespace orvgs;

namespace orvtool {

void usageError(const std::string& text) {
    std::fprintf(stderr, "orvtool: %s\n", text.c_str());
}

bool parseKinds(const std::string& text, std::uint8_t* bits) {
    *bits = 0;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t comma = std::min(text.find(',', at), text.size());
        const std::string item = text.substr(at, comma - at);
        const bool digits = !item.empty() && std::all_of(item.begin(), item.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        });
        const int kind = digits && item.size() <= 3 ? std::atoi(item.c_str()) : 0;
        if (kind < kindChannel || kind > kindChorus) {
            usageError(textInvalidKind(item));
            return false;
        }
        *bits |= static_cast<std::uint8_t>(1u << (kind - kindChannel));
        at = comma + 1;
    }
    return true;
}

namespace {

// Seconds as a decimal number from 0 on, with a point whatever the locale says: a toolkit or a
// library may have set LC_NUMERIC from the user's environment.
bool parseSeconds(const std::string& name, const std::string& text, double* out) {
    double v = -1;
    const char* const last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, v, std::chars_format::fixed);
    if (text.empty() || error != std::errc{} || end != last || !(v >= 0) || v > 1e6) {
        usageError(textTakesSeconds(name, text));
        return false;
    }
    *out = v;
    return true;
}

const char* const valueOptions[] = {"--messages", "--kinds",     "--device",  "--input",
                                    "--hex",      "--timeout",   "--wait",    "--format",
                                    "--play",     "--soundfont", "--seconds", "--audio"};

bool takesValue(const std::string& name) {
    for (const char* v : valueOptions)
        if (name == v) return true;
    return false;
}

} // namespace

bool parseOptions(int argc, char** argv, const std::vector<std::string>& allowed, Options* o) {
    std::vector<cmdline::OptionSpec> known = {{"--help", false}, {"-h", false}};
    for (const std::string& name : allowed)
        known.push_back({name.c_str(), takesValue(name)});
    const cmdline::ParsedLine line = cmdline::parseCommandLine(argc, argv, known);
    for (const cmdline::Argument& argument : line.arguments) {
        const std::string& name = argument.name;
        const std::string& value = argument.value;
        if (!argument.option) {
            o->files.push_back(value);
            continue;
        }
        if (name == "--help" || name == "-h") {
            o->help = true;
            continue;
        }
        if (name == "--messages") {
            o->messages = value;
            if (value != "both" && value != "sysex" && value != "controllers") {
                usageError(textTakes(name, takesMessages));
                return false;
            }
        } else if (name == "--format") {
            o->format = value;
            if (value != "mid" && value != "syx" && value != "wav") {
                usageError(textTakes(name, takesFormat));
                return false;
            }
        } else if (name == "--kinds") {
            if (!parseKinds(value, &o->kinds)) return false;
        } else if (name == "--device") {
            if (value.empty()) {
                usageError(textTakes(name, takesOutputDevice));
                return false;
            }
            o->device = value;
        } else if (name == "--input") {
            if (value.empty()) {
                usageError(textTakes(name, takesInputDevice));
                return false;
            }
            o->input = value;
        } else if (name == "--hex") {
            o->hexGiven = true;
            o->hex = value;
        } else if (name == "--timeout") {
            if (!parseSeconds(name, value, &o->timeout)) return false;
        } else if (name == "--audio") {
            if (value != "auto" && value != "jack" && value != "pulseaudio" && value != "alsa") {
                usageError(textTakes(name, takesAudio));
                return false;
            }
            o->audio = value;
        } else if (name == "--play" || name == "--soundfont") {
            if (value.empty()) {
                usageError(textTakes(name, takesFile));
                return false;
            }
            (name == "--play" ? o->play : o->soundFont) = value;
        } else if (name == "--seconds") {
            if (!parseSeconds(name, value, &o->seconds)) return false;
        } else if (name == "--wait") {
            if (!parseSeconds(name, value, &o->wait)) return false;
        } else if (name == "--force") {
            o->answers.overwrite = true;
        } else if (name == "--replace-duplicates") {
            o->answers.replaceDuplicates = true;
        } else if (name == "--partial") {
            o->answers.takePartial = true;
        } else if (name == "--all") {
            o->all = true;
        } else if (name == "--inputs") {
            o->inputs = true;
        } else if (name == "--json") {
            o->json = true;
        }
    }
    switch (line.problem) {
    case cmdline::Problem::none:
        return true;
    case cmdline::Problem::unknownOption:
        usageError(textUnknownOption(line.name));
        break;
    case cmdline::Problem::missingValue:
        usageError(textValueMissing(line.name));
        break;
    case cmdline::Problem::unexpectedValue:
        usageError(textTakes(line.name, takesNoValue));
        break;
    }
    return false;
}

void applySynthOptions(const Options& o) {
    if (!o.soundFont.empty()) win::OverrideProfileString("synth", "soundfont", o.soundFont.c_str());
    if (!o.audio.empty()) win::OverrideProfileString("synth", "audio", o.audio.c_str());
}

} // namespace orvtool
