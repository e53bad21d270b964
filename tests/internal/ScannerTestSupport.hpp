// A recording document handler and error reporter for scanner tests: every
// event becomes one line of text, adjacent character data is merged, and
// errors keep their code, type and location.
#ifndef TARKELC_TESTS_SCANNERTESTSUPPORT_HPP
#define TARKELC_TESTS_SCANNERTESTSUPPORT_HPP

#include <tarkelc/framework/MemBufInputSource.hpp>
#include <tarkelc/framework/XMLDocumentHandler.hpp>
#include <tarkelc/framework/XMLErrorReporter.hpp>
#include <tarkelc/framework/XMLElementDecl.hpp>
#include <tarkelc/internal/WFXMLScanner.hpp>
#include <tarkelc/util/XMLStringPool.hpp>

#include "support/PlatformTest.hpp"

#include <cstdio>
#include <string>
#include <vector>

namespace tarkelc_tests {

// ASCII stays as it is; anything else shows as \uXXXX.
inline std::string show(const tarkelc::XMLCh* s, tarkelc::XMLSize_t len)
{
    std::string out;
    for (tarkelc::XMLSize_t i = 0; i < len; ++i) {
        const char16_t c = s[i];
        // Printable ASCII is 0x20 to 0x7E, so DEL and the controls other than line feed take the
        // escape. A backslash passes unchanged, so one in the input can look like the start of an
        // escape.
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else if (c == u'\n') {
            out += "\\n";
        } else {
            // An escape is 6 characters plus the terminator. A char16_t never needs more than 4
            // hex digits, and a surrogate pair comes out as two escapes.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\u%04X", static_cast<unsigned>(c));
            out += hex;
        }
    }
    return out;
}

inline std::string show(const tarkelc::XMLCh* s)
{
    return s ? show(s, tarkelc::XMLString::stringLen(s)) : std::string("<null>");
}

// Little-endian UTF-16 bytes, with a byte order mark unless told otherwise.
inline std::string utf16le(const std::u16string& s, bool bom = true)
{
    std::string out = bom ? "\xFF\xFE" : "";
    for (char16_t c : s) {
        // Low byte first: U+20AC becomes AC 20.
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

// Owns copies of the strings, so it stays valid after the callback returns.
struct RecordedError {
    // An XMLErrs or an XMLExcepts number; domain tells which of the two.
    unsigned int code;
    tarkelc::XMLErrorReporter::ErrTypes type;
    std::u16string domain;
    std::string text;
    std::string systemId;
    tarkelc::XMLFileLoc line;
    tarkelc::XMLFileLoc column;
};

// One object serves as both handler and reporter. The lists are emptied through separate
// callbacks, resetDocument() for events and resetErrors() for errors.
class RecordingHandler : public tarkelc::XMLDocumentHandler, public tarkelc::XMLErrorReporter {
public:
    // With a scanner, element and attribute names are shown with the text
    // of their URI id: {uri}qname.
    void showURIs(const tarkelc::XMLScanner* scanner) { fScanner = scanner; }

    std::vector<std::string> events;
    std::vector<RecordedError> errors;
    // Counts the calls before merging, so a test can see how often text was delivered even though
    // the events hide it.
    std::size_t charCalls = 0;

    void docCharacters(const tarkelc::XMLCh* chars, tarkelc::XMLSize_t length, bool cdata) override
    {
        ++charCalls;
        const std::string kind = cdata ? "cdata:" : "text:";
        // Text joins the last event only if that is text too: ab then c gives text:abc. A CDATA
        // call adds an event of its own, and text after it does not run into it. rfind() with
        // position 0 is a prefix test.
        if (!cdata && !events.empty() && events.back().rfind("text:", 0) == 0 && !fBreakText)
            events.back() += show(chars, length);
        else
            events.push_back(kind + show(chars, length));
        // Set after CDATA, so following text opens a new event, and cleared again by that text or
        // by add().
        fBreakText = cdata;
    }
    void docComment(const tarkelc::XMLCh* comment) override { add("comment:" + show(comment)); }
    void docPI(const tarkelc::XMLCh* target, const tarkelc::XMLCh* data) override
    {
        add("pi:" + show(target) + "|" + show(data));
    }
    void endDocument() override { add("enddoc"); }
    void endElement(const tarkelc::XMLElementDecl& elemDecl, unsigned int uriId, bool,
                    const tarkelc::XMLCh*) override
    {
        add("</" + name(uriId, elemDecl.getFullName()) + ">");
    }
    void endEntityReference(const tarkelc::XMLEntityDecl&) override { add("endent"); }
    void ignorableWhitespace(const tarkelc::XMLCh* chars, tarkelc::XMLSize_t length,
                             bool) override
    {
        add("ws:" + show(chars, length));
    }
    void resetDocument() override
    {
        events.clear();
        charCalls = 0;
    }
    void startDocument() override { add("startdoc"); }
    void startElement(const tarkelc::XMLElementDecl& elemDecl, unsigned int uriId,
                      const tarkelc::XMLCh*,
                      const tarkelc::RefVectorOf<tarkelc::XMLAttr>& attrList,
                      tarkelc::XMLSize_t attrCount, bool isEmpty, bool) override
    {
        std::string line = "<" + name(uriId, elemDecl.getFullName());
        // attrCount is the limit, not the size of the list.
        for (tarkelc::XMLSize_t i = 0; i < attrCount; ++i) {
            const tarkelc::XMLAttr* attr = attrList.elementAt(i);
            line += " " + name(attr->getURIId(), attr->getQName()) + "=" + show(attr->getValue());
        }
        // An empty element is marked here by its closing slash; the expected event lists have no
        // end event for it.
        line += isEmpty ? "/>" : ">";
        add(line);
    }
    void startEntityReference(const tarkelc::XMLEntityDecl&) override { add("startent"); }
    void XMLDecl(const tarkelc::XMLCh* version, const tarkelc::XMLCh* encoding,
                 const tarkelc::XMLCh* standalone, const tarkelc::XMLCh* actualEncoding) override
    {
        add("xmldecl:" + show(version) + "|" + show(encoding) + "|" + show(standalone) + "|"
            + show(actualEncoding));
    }

    void error(unsigned int errCode, const tarkelc::XMLCh* errDomain, ErrTypes type,
               const tarkelc::XMLCh* errorText, const tarkelc::XMLCh* systemId,
               const tarkelc::XMLCh*, tarkelc::XMLFileLoc lineNum,
               tarkelc::XMLFileLoc colNum) override
    {
        errors.push_back(
            { errCode, type, errDomain, show(errorText), show(systemId), lineNum, colNum });
    }
    void resetErrors() override { errors.clear(); }

    std::vector<unsigned int> codes() const
    {
        std::vector<unsigned int> out;
        for (const RecordedError& e : errors)
            out.push_back(e.code);
        return out;
    }

private:
    void add(const std::string& event)
    {
        events.push_back(event);
        fBreakText = false;
    }
    std::string name(unsigned int uriId, const tarkelc::XMLCh* qName) const
    {
        // Without a scanner the URI id is dropped and the qualified name stands alone.
        if (!fScanner)
            return show(qName);
        return "{" + show(fScanner->getURIText(uriId)) + "}" + show(qName);
    }

    // Borrowed, not owned; it has to stay alive as long as events arrive.
    const tarkelc::XMLScanner* fScanner = nullptr;
    bool fBreakText = false;
};

// A well-formedness scanner wired to a recorder, with its own URI pool.
class ScannerTest : public PlatformTest {
protected:
    void SetUp() override
    {
        // The pool is made first and deleted last, because the scanner is given a pointer to it.
        uriPool = new tarkelc::XMLStringPool(109);
        scanner = new tarkelc::WFXMLScanner(nullptr, nullptr);
        scanner->setDocHandler(&rec);
        scanner->setErrorReporter(&rec);
        scanner->setURIStringPool(uriPool);
    }
    void TearDown() override
    {
        delete scanner;
        delete uriPool;
    }

    // Bytes as given (UTF-8 unless the test says otherwise).
    void parseBytes(const std::string& bytes)
    {
        // The source lives on the stack and is given a pointer to the caller's bytes, which is
        // enough as scanDocument() finishes before returning. A progressive scan would need a
        // source that outlives this call.
        tarkelc::MemBufInputSource src(reinterpret_cast<const tarkelc::XMLByte*>(bytes.data()),
                                       bytes.size(), "test.xml");
        scanner->scanDocument(src);
    }
    void parse(const std::string& doc) { parseBytes(doc); }

    // 0 stands for no error, so a test can compare without checking for an empty list.
    unsigned int firstCode() const { return rec.errors.empty() ? 0 : rec.errors.front().code; }

    // As a member it outlives the scanner, which TearDown() deletes before the fixture's members
    // are destroyed.
    RecordingHandler rec;
    tarkelc::XMLStringPool* uriPool = nullptr;
    tarkelc::WFXMLScanner* scanner = nullptr;
};

} // namespace tarkelc_tests

#endif
