/*
 * Carries the reading settings over to a parser, with one overload for the SAX2 reader and one for
 * the DOM parser, whose setters differ. applyReading covers what stays the same for the life of a
 * parser. applyRoots depends on the document's name, so it has to run again before each document;
 * it gets its text from rootsText and leaves the parser untouched unless `untrusted` is set.
 */
#include "ReadingPolicy.hpp"

#include <tarkelc/internal/XMLScanner.hpp>
#include <tarkelc/parsers/AbstractDOMParser.hpp>
#include <tarkelc/sax/SAX2XMLReader.hpp>
#include <tarkelc/util/XMLUni.hpp>

#include <climits>
#include <cstdlib>

using namespace tarkelc;

namespace tarkel {

namespace {

// The roots, one directory per line, as UTF-16 for the property.
std::u16string rootsText(const InputSettings& settings, const std::string& document)
{
    // "docs/a.xml" gives "docs", "a.xml" and "-" give ".", and "/a.xml" gives "/", where cutting
    // at the slash would leave an empty string.
    std::string dir = ".";
    if (document != "-") {
        const std::string::size_type slash = document.rfind('/');
        if (slash != std::string::npos)
            dir = slash == 0 ? "/" : document.substr(0, slash);
    }
    std::string text;
    auto add = [&](const std::string& d) {
        char resolved[PATH_MAX];
        // A directory that realpath cannot resolve is passed on as it was given.
        text += ::realpath(d.c_str(), resolved) ? std::string(resolved) : d;
        text += '\n';
    };
    add(dir);
    for (const std::string& extra : settings.allow)
        add(extra);
    // Paths are passed on byte for byte: the library compares them so.
    return std::u16string(text.begin(), text.end());
}

} // namespace

void applyReading(SAX2XMLReader& reader, const InputSettings& settings)
{
    reader.setFeature(XMLUni::fgTarkelLoadExternalDTD, settings.readsExternal());
    reader.setFeature(XMLUni::fgSAX2CoreValidation, settings.validate);
    reader.setFeature(XMLUni::fgTarkelDynamic, false);
    reader.setFeature(XMLUni::fgTarkelUntrustedInput, settings.untrusted);
    // A negative number means the option was not given, and the parser's own bound is left alone.
    // Zero is passed on.
    if (settings.amplificationFactor >= 0) {
        XMLUInt64 factor = static_cast<XMLUInt64>(settings.amplificationFactor);
        reader.setProperty(XMLUni::fgTarkelEntityAmplificationFactor, &factor);
    }
    if (settings.amplificationAllowance >= 0) {
        XMLUInt64 allowance = static_cast<XMLUInt64>(settings.amplificationAllowance);
        reader.setProperty(XMLUni::fgTarkelEntityAmplificationAllowance, &allowance);
    }
}

void applyReading(AbstractDOMParser& parser, const InputSettings& settings)
{
    parser.setLoadExternalDTD(settings.readsExternal());
    parser.setValidationScheme(settings.validate ? AbstractDOMParser::ValAlways : AbstractDOMParser::ValNever);
    parser.setUntrustedInput(settings.untrusted);
    if (settings.amplificationFactor >= 0)
        parser.setEntityAmplificationFactor(static_cast<XMLUInt64>(settings.amplificationFactor));
    if (settings.amplificationAllowance >= 0)
        parser.setEntityAmplificationAllowance(static_cast<XMLUInt64>(settings.amplificationAllowance));
}

void applyRoots(SAX2XMLReader& reader, const InputSettings& settings, const std::string& document)
{
    if (!settings.untrusted)
        return;
    const std::u16string roots = rootsText(settings, document);
    // The text is held in a named local so that the pointer stays valid throughout the call; the
    // cast is there because the property is passed as non-const data.
    reader.setProperty(XMLUni::fgTarkelAllowedRoots, const_cast<char16_t*>(roots.c_str()));
}

void applyRoots(AbstractDOMParser& parser, const InputSettings& settings, const std::string& document)
{
    if (!settings.untrusted)
        return;
    const std::u16string roots = rootsText(settings, document);
    parser.setAllowedRoots(roots.c_str());
}

} // namespace tarkel
