// tarkel: command-line front end of the library.
#include "Command.hpp"

#include <tarkelc/util/TarkelDefs.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace tarkel {

// The static is created on the first call. Registrars in other source files run before main in no
// fixed order, and this way the table exists for whichever comes first.
std::vector<Command>& commandTable()
{
    static std::vector<Command> table;
    return table;
}

} // namespace tarkel

using namespace tarkel;

namespace {

void printHelp(FILE* out)
{
    std::fprintf(out,
                 "usage: tarkel [--version] [--help] COMMAND [ARGS...]\n"
                 "\n"
                 "Commands:\n");
    // Sorts a copy, because registration order depends on how the program was linked; the shared
    // table keeps its order.
    std::vector<Command> cmds = commandTable();
    std::sort(cmds.begin(), cmds.end(),
              [](const Command& a, const Command& b) { return std::strcmp(a.name, b.name) < 0; });
    for (const Command& c : cmds)
        std::fprintf(out, "  %-10s %s\n", c.name, c.summary);
    std::fprintf(out,
                 "\n"
                 "\"tarkel COMMAND --help\" describes one command.\n"
                 "Exit status: 0 success, 1 the document had errors, 2 usage or I/O error.\n");
}

} // namespace

int main(int argc, char** argv)
{
    // Also covers an argc of 0, so argv[1] exists below.
    if (argc < 2) {
        printHelp(stderr);
        return ExitUsage;
    }
    const std::string first = argv[1];
    if (first == "--version" || first == "-V") {
        std::printf("tarkel %s\n", TARKELC_VERSION_STRING);
        return ExitOk;
    }
    if (first == "--help" || first == "-h" || first == "help") {
        // "tarkel help print" runs as "tarkel print --help". An unknown name falls through to the
        // general help and still returns ExitOk.
        if (first == "help" && argc > 2) {
            for (const Command& c : commandTable()) {
                if (std::strcmp(c.name, argv[2]) == 0)
                    return c.run(c, {"--help"});
            }
        }
        printHelp(stdout);
        return ExitOk;
    }
    for (const Command& c : commandTable()) {
        if (first != c.name)
            continue;
        // The command gets what follows its name; with argc 2 the range is empty.
        return c.run(c, std::vector<std::string>(argv + 2, argv + argc));
    }
    std::fprintf(stderr, "tarkel: unknown command '%s'\n\n", first.c_str());
    printHelp(stderr);
    return ExitUsage;
}
