// How the tool's parsers read a document's DTD and external resources: the
// external subset and entities (--load-dtd), validation (--valid), and the
// untrusted-input mode rooted at the document's directory (--untrusted,
// --allow DIR).
#ifndef TARKEL_READINGPOLICY_HPP
#define TARKEL_READINGPOLICY_HPP

#include "Options.hpp"

#include <string>

namespace tarkelc_3_1 {
class SAX2XMLReader;
class AbstractDOMParser;
} // namespace tarkelc_3_1

namespace tarkel {

// Set once per parser.
void applyReading(tarkelc_3_1::SAX2XMLReader& reader, const InputSettings& settings);
void applyReading(tarkelc_3_1::AbstractDOMParser& parser, const InputSettings& settings);

// Set before each document: the allowed roots of untrusted input, the
// document's own directory first. `document` is the name as given ("-" for
// standard input, whose root is the current directory).
void applyRoots(tarkelc_3_1::SAX2XMLReader& reader, const InputSettings& settings, const std::string& document);
void applyRoots(tarkelc_3_1::AbstractDOMParser& parser, const InputSettings& settings,
                const std::string& document);

} // namespace tarkel

#endif
