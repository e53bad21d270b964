// Command-line options of the subcommands: each command lists its options in
// a table, shared groups of options add their rows to it, and one parser
// handles them all ("--name VALUE", "--name=VALUE", "-xVALUE", "--" and "-").
#ifndef TARKEL_OPTIONS_HPP
#define TARKEL_OPTIONS_HPP

#include "Command.hpp"

#include <functional>
#include <string>
#include <vector>

namespace tarkel {

struct Option {
    const char* name;       // "--summary"
    const char* shortName;  // "-q", or nullptr
    const char* valueName;  // "N" for an option that takes a value, nullptr for a flag
    const char* help;
    // Applies the option; a false return refuses its value with `error` set.
    std::function<bool(const std::string& value, std::string& error)> apply;
};

using OptionTable = std::vector<Option>;

// A flag that sets `target` to `value`.
Option flag(const char* name, const char* shortName, const char* help, bool& target, bool value = true);

// An option whose value is kept as given in `target`.
Option text(const char* name, const char* shortName, const char* valueName, const char* help, std::string& target);

// Options of every command that reads documents.
struct InputSettings {
    bool namespaces = true;
    bool net = false;  // http URLs as documents and for the resources they name
    bool loadDTD = false;   // read the external DTD subset and external entities
    bool validate = false;  // validate against the DTD (reads it)
    bool untrusted = false; // regular files under the allowed roots only, no network
    std::vector<std::string> allow;  // more roots for untrusted input
    // The entity amplification bound; -1 keeps the library's default.
    long long amplificationFactor = -1;
    long long amplificationAllowance = -1;
    // Whether external resources (subset, entities) are read at all.
    bool readsExternal() const { return loadDTD || validate; }
};
void addInputOptions(OptionTable& table, InputSettings& settings);

// How problems in documents are shown.
struct DiagnosticSettings {
    int source = -1;        // source line and caret: 1 on, 0 off, -1 when stderr is a terminal
    int progress = -1;      // progress line: 1 on, 0 off, -1 when stderr is a terminal
    bool quiet = false;     // nothing printed, exit status only
    bool timing = false;    // time of each phase on standard error
};
void addDiagnosticOptions(OptionTable& table, DiagnosticSettings& settings);

// Parses `args` against `table`; non-options go to `operands`. Returns false
// when the command should stop with `exitCode` (after --help, or a usage
// error reported on standard error).
bool parseArguments(const Command& cmd, const OptionTable& table, const std::vector<std::string>& args,
                    std::vector<std::string>& operands, int& exitCode);

// The same for commands that need at least one file.
bool parseFileArguments(const Command& cmd, const OptionTable& table, const std::vector<std::string>& args,
                        std::vector<std::string>& files, int& exitCode);

// Whether the progress line may show under these settings.
bool showProgress(const DiagnosticSettings& settings);

} // namespace tarkel

#endif
