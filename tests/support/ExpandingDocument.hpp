// A small document whose entities expand it a lot, for the amplification
// bound's settings.
#ifndef TARKELC_TESTS_EXPANDINGDOCUMENT_HPP
#define TARKELC_TESTS_EXPANDINGDOCUMENT_HPP

#include <string>

namespace tarkelc_tests {

// About 400 bytes that expand to 50,000 characters: 125 times the input.
inline std::string expandingDocument()
{
    std::string doc = "<!DOCTYPE d [<!ENTITY a '" + std::string(100, 'x') + "'><!ENTITY b '";
    for (int i = 0; i < 25; ++i)
        doc += "&a;";
    doc += "'>]><d>";
    for (int i = 0; i < 20; ++i)
        doc += "&b;";
    return doc + "</d>\n";
}

} // namespace tarkelc_tests

#endif
