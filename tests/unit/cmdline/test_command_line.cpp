// The long options orvtool and orvklang read: both forms of a value, the problems, and "--".
#include "cmdline/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace cmdline;

namespace {

const std::vector<OptionSpec> known = {
    {"--device", true}, {"--wait", true}, {"--force", false}, {"-h", false}};

// "--device=X file=a --force" for what was read, then "! problem NAME ARGUMENT".
std::string shown(const ParsedLine& line) {
    std::string out;
    for (const Argument& a : line.arguments) {
        if (!out.empty()) out += ' ';
        out += a.option ? a.name + (a.value.empty() ? "" : "=" + a.value) : "file=" + a.value;
    }
    const char* problem = line.problem == Problem::unknownOption     ? "unknown"
                          : line.problem == Problem::missingValue    ? "missing"
                          : line.problem == Problem::unexpectedValue ? "unexpected"
                                                                     : nullptr;
    if (problem)
        out += std::string(out.empty() ? "" : " ") + "! " + problem + ' ' + line.name + ' ' +
               line.argument;
    return out;
}

TEST(CommandLine, reads_options_values_operands_and_stops_at_the_first_problem) {
    struct Case {
        std::vector<const char*> args;
        const char* read;
    } const cases[] = {
        // Both forms of a value, which may begin with "-" or be empty.
        {{"--device", "MIDI 1", "in.orv"}, "--device=MIDI 1 file=in.orv"},
        {{"--device=MIDI 1", "in.orv"}, "--device=MIDI 1 file=in.orv"},
        {{"--device", "-x"}, "--device=-x"},
        {{"--device", "--force"}, "--device=--force"},
        {{"--device=-"}, "--device=-"},
        {{"--device", "--"}, "--device=--"},
        {{"--device=a=b"}, "--device=a=b"},
        {{"--device="}, "--device"},
        // Operands wherever they stand, "-" and the empty argument among them.
        {{"a", "--force", "-", ""}, "file=a --force file=- file="},
        {{"-h", "b"}, "-h file=b"},
        // "--" ends the options, once.
        {{"--force", "--", "--wait", "-h", "--"}, "--force file=--wait file=-h file=--"},
        {{"--"}, ""},
        // The problems, with what was read before them and nothing after.
        {{"--force", "--bogus", "--wait"}, "--force ! unknown --bogus --bogus"},
        {{"--bogus=1"}, "! unknown --bogus --bogus=1"},
        {{"-x"}, "! unknown -x -x"},
        {{"--Force"}, "! unknown --Force --Force"},
        {{"--dev", "X"}, "! unknown --dev --dev"},
        {{"a", "--wait"}, "file=a ! missing --wait --wait"},
        {{"--force=yes", "--bogus"}, "! unexpected --force --force=yes"},
        {{"-h="}, "! unexpected -h -h="},
    };
    for (const Case& c : cases) {
        std::string args;
        for (const char* a : c.args)
            args += std::string("[") + a + "]";
        SCOPED_TRACE(args);
        EXPECT_EQ(shown(parseCommandLine(static_cast<int>(c.args.size()), c.args.data(), known)),
                  c.read);
    }
}

TEST(CommandLine, a_program_that_knows_no_option_takes_only_operands) {
    const char* const args[] = {"a", "--", "-b"};
    EXPECT_EQ(shown(parseCommandLine(3, args, {})), "file=a file=-b");
    const char* const help[] = {"--help"};
    EXPECT_EQ(shown(parseCommandLine(1, help, {})), "! unknown --help --help");
}

} // namespace
