// Subcommands of the tarkel tool. Each one registers itself in commandTable().
#ifndef TARKEL_COMMAND_HPP
#define TARKEL_COMMAND_HPP

#include <string>
#include <vector>

namespace tarkel {

// Exit statuses shared by every subcommand.
enum ExitCode {
    ExitOk = 0,
    ExitDocumentErrors = 1,
    ExitUsage = 2  // also input and output errors
};

struct Command {
    const char* name;
    const char* summary;
    // Printed by "tarkel NAME --help" above the generated list of options.
    const char* usage;
    int (*run)(const Command& self, const std::vector<std::string>& args);
};

std::vector<Command>& commandTable();

// Adds a command to the table from a static initialiser.
struct CommandRegistrar {
    explicit CommandRegistrar(const Command& cmd) { commandTable().push_back(cmd); }
};

} // namespace tarkel

#endif
