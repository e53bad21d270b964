// Round trips of the W3C XML conformance suite through the DOM parser and
// the serializer.
//
// Every test document the parser accepts is parsed into a DOM, written out
// with the serializer, parsed again, and the two trees are compared with
// isEqualNode. Where the suite gives a canonical output, the first tree is
// also written in that canonical form (below) and compared with it. Known
// mismatches are listed with a reason each ("ID" for the round trip,
// "ID:canonical" for the canonical form); the run fails when a test outside
// the list fails or a listed one passes.
#include "XmlConfManifest.hpp"

#include <tarkelc/dom/DOMAttr.hpp>
#include <tarkelc/dom/DOMDocument.hpp>
#include <tarkelc/dom/DOMDocumentType.hpp>
#include <tarkelc/dom/DOMElement.hpp>
#include <tarkelc/dom/DOMException.hpp>
#include <tarkelc/dom/DOMImplementation.hpp>
#include <tarkelc/dom/DOMLSOutput.hpp>
#include <tarkelc/dom/DOMLSSerializer.hpp>
#include <tarkelc/dom/DOMNamedNodeMap.hpp>
#include <tarkelc/dom/DOMNotation.hpp>
#include <tarkelc/dom/DOMProcessingInstruction.hpp>
#include <tarkelc/framework/MemBufFormatTarget.hpp>
#include <tarkelc/framework/MemBufInputSource.hpp>
#include <tarkelc/parsers/TarkelDOMParser.hpp>
#include <tarkelc/sax/ErrorHandler.hpp>
#include <tarkelc/sax/SAXParseException.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>
#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMLException.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLUni.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace tarkelc;

namespace {

// Copies the transcoded text into a std::string before releasing the buffer, so callers have
// nothing to free. A null pointer gives an empty string, which lets node values be passed in
// unchecked.
std::string narrow(const XMLCh* s)
{
    if (!s)
        return "";
    char* n = XMLString::transcode(s);
    std::string out = n ? n : "";
    XMLString::release(&n);
    return out;
}

// Decides acceptance by fatal errors alone. Validity errors and warnings are dropped, so invalid
// but well-formed documents still take part in the round trip.
class FatalCounter : public ErrorHandler {
public:
    void warning(const SAXParseException&) override {}
    void error(const SAXParseException&) override {}
    void fatalError(const SAXParseException& e) override
    {
        // Keeps the first message, since later ones are often consequences of it, while still
        // counting them all.
        if (fatals++ == 0)
            first = narrow(e.getMessage()) + " (line " + std::to_string(e.getLineNumber()) + ")";
    }
    void resetErrors() override {}

    int fatals = 0;
    std::string first;
};

// Parses the bytes; the document is the parser's. Empty detail: accepted.
std::string parseInto(TarkelDOMParser& parser, const std::string& bytes, const std::string& id)
{
    FatalCounter errors;
    parser.setErrorHandler(&errors);
    try {
        // Both parses in runTest pass the test's path here, so the original and the serialized
        // bytes are read under the same document name.
        MemBufInputSource src(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(),
                              id.c_str());
        parser.parse(src);
    } catch (const OutOfMemoryException&) {
        return "out of memory";
    } catch (const XMLException& e) {
        return "exception: " + narrow(e.getMessage());
    } catch (const SAXException& e) {
        return "exception: " + narrow(e.getMessage());
    } catch (const DOMException& e) {
        return "DOM exception " + std::to_string(e.code);
    }
    parser.setErrorHandler(nullptr);
    // A fatal error need not arrive as an exception, so the counter is checked even after a normal
    // return. It comes before the document check because its message says more than "no document".
    if (errors.fatals)
        return errors.first;
    if (!parser.getDocument())
        return "no document";
    return "";
}

// ---------------------------------------------------------------------------
// Canonical form of the suite: no XML declaration, comments left out,
// attributes sorted by name, end tags always written, and the characters
// & < > " tab line-feed carriage-return as references; a document type with
// notations is written as a DOCTYPE listing them (the "second" form).
// ---------------------------------------------------------------------------
// XML 1.1 documents write their control characters as decimal references.
bool gControlsAsRefs = false;

// Appends s to out and stops at the terminating zero; a null s adds nothing. Used for text and for
// attribute values alike, so quotes are escaped in both.
void canonicalText(std::u16string& out, const XMLCh* s)
{
    for (; s && *s; ++s) {
        const XMLCh c = *s;
        // Covers 0x01 to 0x1F and 0x7F to 0x9F: 0x85 is written as "&#133;". Tab, line feed and
        // carriage return are left out of the test because the switch below writes them as
        // references in either mode.
        if (gControlsAsRefs && ((c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D) ||
                                (c >= 0x7F && c <= 0x9F))) {
            const std::string digits = std::to_string(static_cast<unsigned>(c));
            out += u"&#";
            // The digits are plain chars, so they are appended through iterators, which widens
            // each one to a UTF-16 unit.
            out.append(digits.begin(), digits.end());
            out += u";";
            continue;
        }
        switch (c) {
        case u'&': out += u"&amp;"; break;
        case u'<': out += u"&lt;"; break;
        case u'>': out += u"&gt;"; break;
        case u'"': out += u"&quot;"; break;
        case 0x09: out += u"&#9;"; break;
        case 0x0A: out += u"&#10;"; break;
        case 0x0D: out += u"&#13;"; break;
        default: out += *s; break;
        }
    }
}

// Public ids are compared, and so written, with their white space runs as
// one space and none at either end.
std::u16string normalizedPublicId(const XMLCh* id)
{
    // The space is held back until another character follows. For " a  b ", the leading blank is
    // ignored because out is empty, the two in the middle become one when b arrives, and the last
    // is never written. The id must not be null.
    std::u16string out;
    bool pendingSpace = false;
    for (const XMLCh* p = id; *p; ++p) {
        if (*p == 0x20 || *p == 0x09 || *p == 0x0A || *p == 0x0D) {
            pendingSpace = !out.empty();
            continue;
        }
        if (pendingSpace)
            out += u' ';
        pendingSpace = false;
        out += *p;
    }
    return out;
}

// The suite's canonical form reports processing instructions of the DTD as
// they are read, before the DOCTYPE it writes at the root element. The DOM
// keeps those of the internal subset in its text only: they are taken from
// there (declarations' literals and comments skipped).
void canonicalSubsetPIs(std::u16string& out, const DOMDocumentType* dt)
{
    const std::u16string subset = dt->getInternalSubset() ? dt->getInternalSubset() : u"";
    std::size_t i = 0;
    // True from "<!" to the '>' that ends the declaration. While it is set, quoted literals are
    // jumped over whole, so a '>' or "<?" inside one has no effect: from <!ENTITY e "<?x?>"><?p
    // q?> only <?p q?> is copied.
    bool inDecl = false;
    while (i < subset.size()) {
        // Must be tested before the plain "<!" case, which a comment would match as well, and an
        // apostrophe in the comment would then be taken for the start of a literal.
        if (!inDecl && subset.compare(i, 4, u"<!--") == 0) {
            const std::size_t end = subset.find(u"-->", i + 4);
            i = end == std::u16string::npos ? subset.size() : end + 3;
        } else if (!inDecl && subset.compare(i, 2, u"<?") == 0) {
            // The instruction is copied exactly as it stands in the subset, delimiters included.
            // One that is not closed ends the scan.
            const std::size_t end = subset.find(u"?>", i + 2);
            if (end == std::u16string::npos)
                break;
            out += subset.substr(i, end + 2 - i);
            i = end + 2;
        } else if (!inDecl && subset.compare(i, 2, u"<!") == 0) {
            inDecl = true;
            i += 2;
        } else if (inDecl && (subset[i] == u'"' || subset[i] == u'\'')) {
            const std::size_t end = subset.find(subset[i], i + 1);
            i = end == std::u16string::npos ? subset.size() : end + 1;
        } else {
            if (subset[i] == u'>')
                inDecl = false;
            ++i;
        }
    }
}

// Writes the instructions of the subset first, and does so even when there are no notations; only
// the DOCTYPE itself depends on them.
void canonicalNotations(std::u16string& out, const DOMDocumentType* dt)
{
    canonicalSubsetPIs(out, dt);
    const DOMNamedNodeMap* notations = dt->getNotations();
    if (!notations || !notations->getLength())
        return;
    std::vector<const DOMNotation*> list;
    for (XMLSize_t i = 0; i < notations->getLength(); ++i)
        list.push_back(static_cast<const DOMNotation*>(notations->item(i)));
    // Orders by UTF-16 code units, so the result does not depend on the order of the map or on the
    // locale.
    std::sort(list.begin(), list.end(), [](const DOMNotation* a, const DOMNotation* b) {
        return std::u16string(a->getNodeName()) < std::u16string(b->getNodeName());
    });
    out += u"<!DOCTYPE ";
    out += dt->getName();
    out += u" [\n";
    for (const DOMNotation* n : list) {
        out += u"<!NOTATION ";
        out += n->getNodeName();
        const XMLCh* pub = n->getPublicId();
        const XMLCh* sys = n->getSystemId();
        // Three shapes can result: PUBLIC with one literal, PUBLIC with two, or SYSTEM. Only the
        // public id is normalized; the system id is written as the DOM gives it.
        if (pub && *pub) {
            out += u" PUBLIC '";
            out += normalizedPublicId(pub);
            out += u"'";
            if (sys && *sys) {
                out += u" '";
                out += sys;
                out += u"'";
            }
        } else {
            out += u" SYSTEM '";
            out += sys ? sys : u"";
            out += u"'";
        }
        out += u">\n";
    }
    out += u"]>\n";
}

void canonicalNode(std::u16string& out, const DOMNode* node)
{
    // An explicit stack keeps deep documents off the call stack.
    struct Item {
        const DOMNode* node;
        bool close;
    };
    // Last in, first out. For <a><b/>t</a>, visiting a writes "<a>" and pushes its close item,
    // then t, then b. So b is opened and closed next, t follows, and the close item writes "</a>"
    // once everything above it is gone.
    std::vector<Item> stack{{node, false}};
    while (!stack.empty()) {
        const Item it = stack.back();
        stack.pop_back();
        const DOMNode* n = it.node;
        if (it.close) {
            out += u"</";
            out += n->getNodeName();
            out += u">";
            continue;
        }
        // In this switch, break goes on to push the node's children, while continue returns to the
        // loop without them. A new node type has to choose between the two.
        switch (n->getNodeType()) {
        case DOMNode::ELEMENT_NODE: {
            out += u"<";
            out += n->getNodeName();
            const DOMNamedNodeMap* attrs = n->getAttributes();
            std::vector<const DOMNode*> sorted;
            for (XMLSize_t i = 0; attrs && i < attrs->getLength(); ++i)
                sorted.push_back(attrs->item(i));
            // The attributes are sorted in a separate list of pointers, so the tree itself stays
            // untouched.
            std::sort(sorted.begin(), sorted.end(), [](const DOMNode* a, const DOMNode* b) {
                return std::u16string(a->getNodeName()) < std::u16string(b->getNodeName());
            });
            for (const DOMNode* a : sorted) {
                out += u" ";
                out += a->getNodeName();
                out += u"=\"";
                canonicalText(out, a->getNodeValue());
                out += u"\"";
            }
            out += u">";
            // Pushed before the children so that it is popped after them. This also gives an empty
            // element its separate end tag.
            stack.push_back({n, true});
            break;
        }
        // CDATA sections lose their markers and come out as ordinary escaped text.
        case DOMNode::TEXT_NODE:
        case DOMNode::CDATA_SECTION_NODE:
            canonicalText(out, n->getNodeValue());
            continue;
        case DOMNode::PROCESSING_INSTRUCTION_NODE: {
            const DOMProcessingInstruction* pi = static_cast<const DOMProcessingInstruction*>(n);
            out += u"<?";
            out += pi->getTarget();
            // The space is written even when there is no data, so an instruction with only a
            // target x reads "<?x ?>".
            out += u" ";
            out += pi->getData() ? pi->getData() : u"";
            out += u"?>";
            continue;
        }
        case DOMNode::DOCUMENT_TYPE_NODE:
            canonicalNotations(out, static_cast<const DOMDocumentType*>(n));
            continue;
        // Neither node writes anything of its own. An entity reference is thus replaced by its
        // expanded children.
        case DOMNode::DOCUMENT_NODE:
        case DOMNode::ENTITY_REFERENCE_NODE:
            break;
        default:
            continue;  // comments
        }
        std::vector<const DOMNode*> kids;
        for (const DOMNode* c = n->getFirstChild(); c; c = c->getNextSibling())
            kids.push_back(c);
        for (auto k = kids.rbegin(); k != kids.rend(); ++k)
            stack.push_back({*k, false});
    }
}

// Converts the UTF-16 text to bytes so that it can be compared with the expected file as read from
// disk.
std::string toUTF8(const std::u16string& s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size()) {
            // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) +
            // 0x200 = 0x1F600, written as F0 9F 98 80. The extra ++i consumes the second unit.
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Where two trees first differ, as a path of node names.
std::string firstDifference(const DOMNode* a, const DOMNode* b)
{
    std::string path;
    while (a && b) {
        path += "/" + narrow(a->getNodeName());
        if (a->getNodeType() != b->getNodeType() ||
            !XMLString::equals(a->getNodeName(), b->getNodeName()) ||
            !XMLString::equals(a->getNodeValue(), b->getNodeValue()))
            return path + ": '" + narrow(a->getNodeValue()) + "' vs '" + narrow(b->getNodeValue()) + "'";
        const DOMNode* ca = a->getFirstChild();
        const DOMNode* cb = b->getFirstChild();
        while (ca && cb && ca->isEqualNode(cb)) {
            ca = ca->getNextSibling();
            cb = cb->getNextSibling();
        }
        // One list ended early: the child counts differ. Both ended together: all children are
        // equal, so the difference must lie in something not compared above, such as the
        // attributes.
        if (!ca || !cb)
            return path + (ca || cb ? ": different number of children" : ": attributes or names differ");
        a = ca;
        b = cb;
    }
    return path;
}

// Binary mode keeps line ends as they are, which the byte comparison relies on. A file that cannot
// be opened gives an empty string instead of an exception.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Outcome {
    // While this is false the other fields keep their defaults and mean nothing.
    bool accepted = false;
    std::string roundTrip;   // empty: the trees are equal
    // Needed because an empty canonical string stands both for a match and for a test without
    // expected output.
    bool hasCanonical = false;
    std::string canonical;   // empty: matches the suite's output
};

// Makes up to two independent comparisons for one document. The canonical one is made from the
// first tree even when the round trip has already failed. The serializer is shared by all tests
// and stays with the caller.
Outcome runTest(const xmlconf::TestCase& t, DOMLSSerializer* serializer)
{
    Outcome o;
    const std::string original = readFile(t.path);
    // Owns the tree behind doc, so it has to live until both comparisons are done.
    TarkelDOMParser first;
    first.setDoNamespaces(t.namespaces);
    if (!parseInto(first, original, t.path).empty())
        return o;
    o.accepted = true;
    DOMDocument* doc = first.getDocument();

    DOMImplementation* impl = DOMImplementation::getImplementation();
    MemBufFormatTarget target;
    DOMLSOutput* output = impl->createLSOutput();
    output->setByteStream(&target);
    // The serialized bytes collect in target, which is declared outside the output object and so
    // can still be read after output is released.
    const bool written = serializer->write(doc, output);
    output->release();
    if (!written) {
        o.roundTrip = "the serializer reported errors";
    } else {
        const std::string bytes(reinterpret_cast<const char*>(target.getRawBuffer()), target.getLen());
        TarkelDOMParser second;
        // Must match the first parser's setting; otherwise the two trees could differ in their
        // namespace information alone.
        second.setDoNamespaces(t.namespaces);
        const std::string detail = parseInto(second, bytes, t.path);
        if (!detail.empty())
            o.roundTrip = "serialized form rejected: " + detail;
        else if (!doc->isEqualNode(second.getDocument()))
            o.roundTrip = "trees differ at " + firstDifference(doc, second.getDocument());
    }

    if (!t.output.empty()) {
        o.hasCanonical = true;
        // XML 1.1 documents keep their version in the canonical form.
        const bool xml11 = XMLString::equals(doc->getXmlVersion(), XMLUni::fgVersion1_1);
        std::u16string canon = xml11 ? u"<?xml version=\"1.1\"?>" : u"";
        // Set for every test, before canonicalNode runs, because the flag is global and would
        // otherwise keep the value of the previous document.
        gControlsAsRefs = xml11;
        canonicalNode(canon, doc);
        const std::string mine = toUTF8(canon);
        const std::string expected = readFile(t.output);
        if (mine != expected) {
            // Finds the length of the common prefix: "<a></a>" against "<a>x</a>" differs at byte
            // 3. If one text is a prefix of the other, the offset equals its length and its quoted
            // excerpt is empty.
            std::size_t at = 0;
            while (at < mine.size() && at < expected.size() && mine[at] == expected[at])
                ++at;
            o.canonical = "differs at byte " + std::to_string(at) + ": '" +
                          mine.substr(at, 24) + "' vs '" + expected.substr(at, 24) + "'";
        }
    }
    return o;
}

} // namespace

int main(int argc, char** argv)
{
    xmlconf::RunnerSetup setup;
    // Covers wrong usage, a missing suite and unreadable manifests; setUpRunner has already
    // printed the reason.
    if (const int status = xmlconf::setUpRunner(argc, argv, setup); status >= 0)
        return status;
    const std::vector<xmlconf::TestCase>& tests = setup.tests;
    const std::map<std::string, std::string>& expected = setup.expected;
    const std::string& only = setup.only;
    const bool verbose = setup.verbose;

    XMLPlatformUtils::Initialize();
    int accepted = 0, notAccepted = 0, skipped = 0;
    int passed = 0, failed = 0, expectedFail = 0;
    std::vector<std::string> unexpectedFailures, unexpectedPasses;
    // Collects every key that was compared, whatever the result, so that unused list entries can
    // be found at the end.
    std::set<std::string> judged;
    {
        DOMLSSerializer* serializer = DOMImplementation::getImplementation()->createLSSerializer();
        // Sorts one comparison into four cases by result and by listing. A listed key that passes
        // adds to passed and is also noted as an unexpected pass, so the run can fail while the
        // failure count is 0. A document with canonical output comes through here twice, so the
        // totals count comparisons and not documents.
        auto judge = [&](const std::string& key, const std::string& failure, const std::string& path) {
            judged.insert(key);
            const bool listed = expected.count(key) != 0;
            const bool ok = failure.empty();
            if (ok && !listed)
                ++passed;
            else if (!ok && listed)
                ++expectedFail;
            else if (ok && listed) {
                ++passed;
                unexpectedPasses.push_back(key);
            } else {
                ++failed;
                unexpectedFailures.push_back(key + " (" + path + "): " + failure);
            }
            if (verbose)
                std::printf("%-6s %-34s %s\n", ok ? "ok" : "FAIL", key.c_str(), failure.c_str());
        };
        for (const xmlconf::TestCase& t : tests) {
            if (!only.empty() && t.id != only)
                continue;
            if (!xmlconf::appliesToThisLibrary(t)) {
                ++skipped;
                continue;
            }
            const Outcome o = runTest(t, serializer);
            // A rejected document is not a failure here. Its key is never judged, though, so a
            // list entry for it is reported after the loop.
            if (!o.accepted) {
                ++notAccepted;
                continue;
            }
            ++accepted;
            judge(t.id, o.roundTrip, t.path);
            if (o.hasCanonical)
                judge(t.id + ":canonical", o.canonical, t.output);
        }
        // Released while the library is still initialized; the parsers are local to runTest and
        // are gone by now as well.
        serializer->release();
    }
    XMLPlatformUtils::Terminate();

    std::printf("documents accepted: %d, not accepted (not compared): %d, skipped: %d\n", accepted,
                notAccepted, skipped);
    std::printf("comparisons: %d passed, %d expected failures, %d unexpected failures\n", passed,
                expectedFail, failed);
    // A listed entry that was not judged (its document is not accepted or
    // not in the suite) is stale too.
    for (const auto& [key, reason] : expected) {
        // With --only, the other entries are naturally not judged, so this check is made for full
        // runs alone.
        if (only.empty() && !judged.count(key))
            unexpectedPasses.push_back(key + " (not compared)");
    }
    for (const std::string& f : unexpectedFailures)
        std::printf("UNEXPECTED FAILURE %s\n", f.c_str());
    for (const std::string& p : unexpectedPasses)
        std::printf("UNEXPECTED PASS %s: remove it from the expected-failure list\n", p.c_str());
    const bool good = unexpectedFailures.empty() && unexpectedPasses.empty();
    std::printf("\n%s\n", good ? "round trip: as expected" : "round trip: MISMATCH");
    return good ? 0 : 1;
}
