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
    ExitUsage = 2
};

struct Command {
    const char* name;
    const char* summary;
    const char* usage;  // printed by "tarkel NAME --help"
    int (*run)(const std::vector<std::string>& args);
};

std::vector<Command>& commandTable();

// Adds a command to the table from a static initialiser.
struct CommandRegistrar {
    explicit CommandRegistrar(const Command& cmd) { commandTable().push_back(cmd); }
};

} // namespace tarkel

#endif
