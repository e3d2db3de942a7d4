// Parsing the options of orvtool's commands.
#include "options.h"

#include "boxes.h"
#include "setting_entry.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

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
            usageError("Ungültige Eintragsart \"" + item + "\" (erlaubt sind 100 bis 105).");
            return false;
        }
        *bits |= static_cast<std::uint8_t>(1u << (kind - kindChannel));
        at = comma + 1;
    }
    return true;
}

bool parseOptions(int argc, char** argv, const std::vector<std::string>& allowed, Options* o) {
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        auto takes = [&](const char* name) {
            return a == name && std::find(allowed.begin(), allowed.end(), name) != allowed.end();
        };
        auto value = [&](std::string* out) {
            if (i + 1 >= argc) {
                usageError("Zu " + a + " fehlt der Wert.");
                return false;
            }
            *out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o->help = true;
        } else if (takes("--messages")) {
            if (!value(&o->messages)) return false;
            if (o->messages != "both" && o->messages != "sysex" && o->messages != "controllers") {
                usageError("--messages erwartet both, sysex oder controllers.");
                return false;
            }
        } else if (takes("--kinds")) {
            if (!value(&v) || !parseKinds(v, &o->kinds)) return false;
        } else if (takes("--device")) {
            if (!value(&o->device)) return false;
        } else if (takes("--force")) {
            policy.overwrite = true;
        } else if (takes("--replace-duplicates")) {
            policy.replaceDuplicates = true;
        } else if (a.size() > 1 && a[0] == '-') {
            usageError("Unbekannte Option " + a + ".");
            return false;
        } else {
            o->files.push_back(a);
        }
    }
    return true;
}
