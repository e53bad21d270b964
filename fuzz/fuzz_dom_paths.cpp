// Fuzzes the DOM parser's fast paths against its general one: the same
// document is built by a parser as applications use it and by one that
// builds every node the general way (node factories, names as the scanner
// gives them, attributes placed one at a time). The two trees must be the
// same, node for node, on every input, errors and partial trees included.
//
// Input: one option byte (bit 0 off: namespaces; bit 1: go on after a fatal
// error), then the document.
#include "FuzzSupport.hpp"
#include "../tests/support/DOMTreeDiff.hpp"

#include <tarkelc/dom/DOMDocument.hpp>
#include <tarkelc/framework/MemBufInputSource.hpp>
#include <tarkelc/parsers/TarkelDOMParser.hpp>
#include <tarkelc/sax/ErrorHandler.hpp>
#include <tarkelc/sax/SAXException.hpp>
#include <tarkelc/sax/SAXParseException.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>
#include <tarkelc/util/XMLException.hpp>
#include <tarkelc/util/XMLUni.hpp>

#include <string>

using namespace tarkelc;
using tarkelc_fuzz::Input;

namespace {

class IgnoreErrors : public ErrorHandler {
public:
    void warning(const SAXParseException&) override {}
    void error(const SAXParseException&) override {}
    void fatalError(const SAXParseException&) override {}
    void resetErrors() override {}
};

class GeneralPathParser : public TarkelDOMParser {
public:
    GeneralPathParser() { setGeneralPathOnly(true); }
};

// Parses, and tells whether an exception other than running out of memory
// ended the parse (the trees are then not compared).
bool build(TarkelDOMParser& parser, const std::string& doc, std::uint8_t opts, IgnoreErrors& errors)
{
    parser.useScanner(XMLUni::fgWFXMLScanner);
    parser.setDoNamespaces(!(opts & 1));
    parser.setExitOnFirstFatalError(!(opts & 2));
    parser.setErrorHandler(&errors);
    MemBufInputSource src(reinterpret_cast<const XMLByte*>(doc.data()), doc.size(), "fuzz-input");
    try {
        parser.parse(src);
    } catch (const OutOfMemoryException&) {
        throw;
    } catch (const XMLException&) {
        return false;
    } catch (const SAXException&) {
        return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tarkelc_fuzz::initOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tarkelc_fuzz::initOnce();
    Input in(data, size);
    const std::uint8_t opts = in.byte();
    const std::string doc = in.all();

    IgnoreErrors errors;
    TarkelDOMParser fast;
    GeneralPathParser general;
    const bool fastEnded = build(fast, doc, opts, errors);
    const bool generalEnded = build(general, doc, opts, errors);
    FUZZ_CHECK(fastEnded == generalEnded);
    if (!fastEnded)
        return 0;
    FUZZ_CHECK((fast.getDocument() == nullptr) == (general.getDocument() == nullptr));
    if (!fast.getDocument())
        return 0;
    const std::string diff = tarkelc_tests::treeDifference(fast.getDocument(), general.getDocument());
    if (!diff.empty())
        tarkelc_fuzz::fail(("the fast paths built another tree: " + diff).c_str(), __FILE__, __LINE__);
    return 0;
}
