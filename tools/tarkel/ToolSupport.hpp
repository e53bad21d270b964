// Helpers shared by the tarkel subcommands.
#ifndef TARKEL_TOOLSUPPORT_HPP
#define TARKEL_TOOLSUPPORT_HPP

#include <tarkelc/util/TarkelDefs.hpp>

#include <memory>
#include <string>

namespace tarkelc_3_1 {
class InputSource;
class SAX2XMLReader;
}

namespace tarkel {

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

// The name problems in FILE are reported under.
std::string displayName(const std::string& file);

// An input source on FILE ('-' is standard input). A file that cannot be
// read is reported on standard error and gives null.
std::unique_ptr<tarkelc::InputSource> openInput(const std::string& file);

enum class ParseStatus { Parsed, IOError };

// Parses the source with the reader. An exception escaping the parse is
// reported on standard error and gives IOError; document errors go to the
// reader's error handler.
ParseStatus parseWith(tarkelc::SAX2XMLReader& reader, const tarkelc::InputSource& source,
                      const std::string& file);

} // namespace tarkel

#endif
