// Reading a command line's long options.
#include "cmdline/command_line.h"

namespace cmdline {

namespace {

const OptionSpec* find(const std::vector<OptionSpec>& known, const std::string& name) {
    for (const OptionSpec& spec : known)
        if (name == spec.name) return &spec;
    return nullptr;
}

} // namespace

ParsedLine parseCommandLine(int argc, const char* const* argv,
                            const std::vector<OptionSpec>& known) {
    ParsedLine line;
    bool operandsOnly = false;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (operandsOnly || arg == "-" || arg.empty() || arg[0] != '-') {
            line.arguments.push_back({false, std::string(), arg});
            continue;
        }
        if (arg == "--") {
            operandsOnly = true;
            continue;
        }
        const std::size_t eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        const OptionSpec* spec = find(known, name);
        Problem problem = Problem::none;
        std::string value;
        if (!spec) {
            problem = Problem::unknownOption;
        } else if (spec->takesValue) {
            if (eq != std::string::npos)
                value = arg.substr(eq + 1);
            else if (i + 1 < argc)
                value = argv[++i];
            else
                problem = Problem::missingValue;
        } else if (eq != std::string::npos) {
            problem = Problem::unexpectedValue;
        }
        if (problem != Problem::none) {
            line.problem = problem;
            line.name = name;
            line.argument = arg;
            return line;
        }
        line.arguments.push_back({true, name, value});
    }
    return line;
}

} // namespace cmdline
