// Helpers shared by the tarkel subcommands.
#ifndef TARKEL_TOOLSUPPORT_HPP
#define TARKEL_TOOLSUPPORT_HPP

#include <tarkelc/util/TarkelDefs.hpp>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tarkel {

class Input;

// Initialises the library for the lifetime of the object.
class PlatformScope {
public:
    PlatformScope();
    ~PlatformScope();
    PlatformScope(const PlatformScope&) = delete;
    PlatformScope& operator=(const PlatformScope&) = delete;
};

// UTF-8 copy of a library string; empty for null.
std::string narrow(const tarkelc::XMLCh* text);

// Runs `parse`. An exception escaping it (the input cannot be read, memory
// ran out) gives false with its text in `error`; document errors go to the
// parser's error handler and are not failures here.
bool runParse(const std::function<void()>& parse, const Input& input, std::string& error);

// "tarkel: NAME: TEXT\n", the form of input and output errors.
std::string ioErrorText(const std::string& name, const std::string& text);

// Phases of the work on one document and their times, for --timing:
// "NAME: read 1.2 ms, parse 3.4 ms, total 4.6 ms".
class PhaseTimes {
public:
    using Duration = std::chrono::steady_clock::duration;
    void add(const char* phase, Duration d) { fPhases.emplace_back(phase, d); }
    std::string format(const std::string& name, Duration total) const;

private:
    std::vector<std::pair<const char*, Duration>> fPhases;
};

} // namespace tarkel

#endif
