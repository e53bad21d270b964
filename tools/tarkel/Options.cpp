/*
 * Turns an argument list into settings by way of tables whose rows each carry a callback. The
 * group functions append rows bound by reference to a settings struct; parseArguments then matches
 * each argument to a row and runs its callback, and whatever is not an option is collected as an
 * operand. The settings must therefore outlive the table. Options take effect as they are read, so
 * for a single-valued setting the last one given wins, and a usage error leaves the earlier ones
 * applied.
 */
#include "Options.hpp"

#include "Input.hpp"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tarkel {

Option flag(const char* name, const char* shortName, const char* help, bool& target, bool value)
{
    // The callback holds a reference to `target` but a copy of `value`. Passing false, as
    // --no-namespaces does, makes a flag that turns off a setting which starts out true.
    return Option{name, shortName, nullptr, help, [&target, value](const std::string&, std::string&) {
                      target = value;
                      return true;
                  }};
}

Option text(const char* name, const char* shortName, const char* valueName, const char* help, std::string& target)
{
    return Option{name, shortName, valueName, help, [&target](const std::string& v, std::string&) {
                      target = v;
                      return true;
                  }};
}

namespace {

// An option whose value is a decimal count.
Option count(const char* name, const char* valueName, const char* help, long long& target)
{
    return Option{name, nullptr, valueName, help, [&target, name](const std::string& v, std::string& error) {
                      char* end = nullptr;
                      errno = 0;
                      // strtoull accepts a minus sign and wraps the number, so a leading '-' skips
                      // the call. `end` then stays null and the test below refuses the value, as
                      // it does an empty one.
                      const unsigned long long n = v.empty() || v[0] == '-' ? 0 : std::strtoull(v.c_str(), &end, 10);
                      // `*end` catches trailing text such as "12k", errno an overflow of the
                      // conversion, and the last test a number too large for the signed target,
                      // where a negative value would mean "not set". Zero is accepted.
                      if (!end || *end || errno || n > static_cast<unsigned long long>(LLONG_MAX)) {
                          error = std::string(name) + " needs a whole number, not '" + v + "'";
                          return false;
                      }
                      target = static_cast<long long>(n);
                      return true;
                  }};
}

// A row for an int that starts at -1, meaning no choice was made. Storing 1 or 0 lets later code
// tell an explicit choice from none.
Option tristate(const char* name, const char* help, int& target, int value)
{
    return Option{name, nullptr, nullptr, help, [&target, value](const std::string&, std::string&) {
                      target = value;
                      return true;
                  }};
}

void printHelp(const Command& cmd, const OptionTable& table)
{
    std::fputs(cmd.usage, stdout);
    std::printf("\nOptions:\n");
    for (const Option& o : table) {
        // The four spaces take the place of "-q, ", so long names line up with or without a short
        // one. A left part wider than 24 characters pushes its help text to the right.
        std::string left = o.shortName ? std::string(o.shortName) + ", " + o.name : std::string("    ") + o.name;
        if (o.valueName)
            left += std::string(" ") + o.valueName;
        std::printf("  %-24s %s\n", left.c_str(), o.help);
    }
    // These two are handled inside parseArguments and have no row in the table, so they are
    // printed by hand.
    std::printf("  %-24s %s\n", "-h, --help", "show this help");
    std::printf("  %-24s %s\n", "    --", "end of options: every later argument is a file");
}

} // namespace

// The order of the rows here is the order in which --help lists them.
void addInputOptions(OptionTable& table, InputSettings& s)
{
    table.push_back(flag("--no-namespaces", nullptr, "parse without namespace processing", s.namespaces, false));
    table.push_back(flag("--net", nullptr,
                         "allow http URLs as documents and for what they refer to (off: no connection is made)",
                         s.net));
    table.push_back(flag("--load-dtd", nullptr,
                         "also read the external DTD subset and external entities (off: the internal subset"
                         " only; an external entity is left out with a warning)",
                         s.loadDTD));
    table.push_back(flag("--valid", nullptr,
                         "validate against the DTD, reading it (validity errors exit with 1)", s.validate));
    table.push_back(flag("--untrusted", nullptr,
                         "untrusted input: read only regular files under the document's directory (and"
                         " --allow roots), never the network, with the entity guards on",
                         s.untrusted));
    table.push_back(Option{"--allow", nullptr, "DIR",
                           "with --untrusted, also read files under DIR (may be given more than once)",
                           [&s](const std::string& v, std::string& error) {
                               // "--allow=" arrives here with an empty value. Valid values are
                               // appended, so repeated options add up instead of replacing each
                               // other.
                               if (v.empty()) {
                                   error = "--allow needs a directory";
                                   return false;
                               }
                               s.allow.push_back(v);
                               return true;
                           }});
    table.push_back(count("--amplification-factor", "N",
                          "entity expansion may produce at most N times the bytes read, past the allowance"
                          " (default 100)",
                          s.amplificationFactor));
    table.push_back(count("--amplification-allowance", "N",
                          "characters entity expansion may produce before the factor applies (default 8388608)",
                          s.amplificationAllowance));
}

// The two rows of an on/off pair write the same int: "--source --no-source" ends with 0, the
// reverse order with 1.
void addDiagnosticOptions(OptionTable& table, DiagnosticSettings& s)
{
    table.push_back(tristate("--source", "show the source line and a caret under each problem", s.source, 1));
    table.push_back(tristate("--no-source", "show the diagnostic line only", s.source, 0));
    table.push_back(tristate("--progress", "show a progress line for large or slow inputs", s.progress, 1));
    table.push_back(tristate("--no-progress", "never show a progress line", s.progress, 0));
    table.push_back(flag("--quiet", "-q", "print nothing; the exit status tells the outcome", s.quiet));
    table.push_back(flag("--timing", nullptr, "print the time of each phase on standard error", s.timing));
}

bool parseArguments(const Command& cmd, const OptionTable& table, const std::vector<std::string>& args,
                    std::vector<std::string>& operands, int& exitCode)
{
    // Returns false so that a caller can report the error and stop in one return statement.
    auto usageError = [&](const std::string& text) {
        std::fprintf(stderr, "tarkel %s: %s (see tarkel %s --help)\n", cmd.name, text.c_str(), cmd.name);
        exitCode = ExitUsage;
        return false;
    };
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An empty argument counts as an operand too. Parsing goes on after an operand, so options
        // and files may be mixed until "--" is met.
        if (optionsEnded || a.size() < 2 || a[0] != '-') {
            operands.push_back(a);  // "-" is standard input
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        // Acts at once: mistakes after --help go unreported, while one before it has already ended
        // the parse with a usage error.
        if (a == "--help" || a == "-h") {
            printHelp(cmd, table);
            exitCode = ExitOk;
            return false;
        }
        const Option* found = nullptr;
        std::string value;
        bool hasValue = false;
        if (a[1] == '-') {
            // Splits at the first '=': "--jobs=8" gives "--jobs" and "8", and "--allow=a=b" keeps
            // "a=b" as its value. Without '=' the position is npos and substr takes the whole
            // argument.
            const std::size_t eq = a.find('=');
            const std::string name = a.substr(0, eq);
            for (const Option& o : table) {
                if (name == o.name)
                    found = &o;
            }
            // "--jobs=" has a value, though an empty one, so the next argument is not consumed and
            // the callback decides.
            if (found && eq != std::string::npos) {
                value = a.substr(eq + 1);
                hasValue = true;
            }
        } else {
            // "-j8" as well as "-j 8"; single-letter flags stand alone.
            for (const Option& o : table) {
                // "-j8" matches the row of "-j" because that row takes a value. "-qx" matches no
                // row, since -q takes none, and is reported as unknown.
                if (o.shortName && a.compare(0, 2, o.shortName) == 0 && (a.size() == 2 || o.valueName))
                    found = &o;
            }
            if (found && a.size() > 2) {
                value = a.substr(2);
                hasValue = true;
            }
        }
        if (!found)
            return usageError("unknown option '" + a + "'");
        if (found->valueName && !hasValue) {
            if (i + 1 >= args.size())
                return usageError(std::string("option '") + a + "' needs a value " + found->valueName);
            // The next argument is taken as the value even if it starts with a dash. Advancing `i`
            // keeps the loop from handling it again.
            value = args[++i];
        } else if (!found->valueName && hasValue) {
            return usageError(std::string("option '") + found->name + "' takes no value");
        }
        std::string error;
        // Rules about the value itself live in the callback; this adds the option's name to its
        // reason.
        if (!found->apply(value, error))
            return usageError(std::string("option '") + found->name + "': " + error);
    }
    return true;
}

bool parseFileArguments(const Command& cmd, const OptionTable& table, const std::vector<std::string>& args,
                        std::vector<std::string>& files, int& exitCode)
{
    // `exitCode` is already set here, to ExitOk after --help. Testing for files afterwards lets
    // help work without one.
    if (!parseArguments(cmd, table, args, files, exitCode))
        return false;
    if (files.empty()) {
        std::fprintf(stderr, "tarkel %s: no input files (see tarkel %s --help)\n", cmd.name, cmd.name);
        exitCode = ExitUsage;
        return false;
    }
    return true;
}

bool showProgress(const DiagnosticSettings& settings)
{
    // --quiet wins over an explicit --progress. The terminal is consulted when neither progress
    // option was given.
    return !settings.quiet && (settings.progress == 1 || (settings.progress == -1 && stderrIsTerminal()));
}

} // namespace tarkel
