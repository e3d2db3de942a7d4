// The long options of a program's command line, as orvtool and orvklang take them: "--name VALUE"
// and "--name=VALUE", "--" ending the options.
#pragma once

#include <string>
#include <vector>

namespace cmdline {

// An option the program knows; one that takes a value takes the next argument whatever it is
// ("--device -" names the device "-"), or what follows its "=".
struct OptionSpec {
    const char* name; // "--name", or a short "-h"
    bool takesValue;
};

// One argument as it was read: an option with its value, or an operand (anything that does not
// begin with "-", "-" itself, the empty argument, and every argument after "--").
struct Argument {
    bool option;
    std::string name;  // the option's name; empty for an operand
    std::string value; // the option's value or the operand
};

enum class Problem {
    none,
    unknownOption,   // an option the program does not know
    missingValue,    // an option that takes a value is the last argument
    unexpectedValue, // "--name=VALUE" for an option that takes none
};

struct ParsedLine {
    std::vector<Argument> arguments; // in the order given, up to the problem
    Problem problem = Problem::none;
    std::string name;     // the option the problem is with, without its "=VALUE"
    std::string argument; // the whole argument it was found in
};

// Reads the arguments (without the program's name) in order and stops at the first problem;
// the texts of the problems are the program's own.
ParsedLine parseCommandLine(int argc, const char* const* argv,
                            const std::vector<OptionSpec>& known);

} // namespace cmdline
