// A document type read by the DOM parser, written by the serializer and read
// again keeps its internal subset, entities, notations and defaults: the
// rebuilt subset quotes values so that they read back the same, keeps empty
// system literals, and characters the output encoding cannot hold become
// character references inside entity values and attribute defaults.
#include "support/PlatformTest.hpp"
#include "support/TextHelpers.hpp"

#include <tarkelc/dom/DOMDocument.hpp>
#include <tarkelc/dom/DOMDocumentType.hpp>
#include <tarkelc/dom/DOMElement.hpp>
#include <tarkelc/dom/DOMEntity.hpp>
#include <tarkelc/dom/DOMImplementation.hpp>
#include <tarkelc/dom/DOMLSOutput.hpp>
#include <tarkelc/dom/DOMLSSerializer.hpp>
#include <tarkelc/dom/DOMNamedNodeMap.hpp>
#include <tarkelc/dom/DOMNotation.hpp>
#include <tarkelc/framework/MemBufFormatTarget.hpp>
#include <tarkelc/framework/MemBufInputSource.hpp>
#include <tarkelc/parsers/TarkelDOMParser.hpp>
#include <tarkelc/sax/HandlerBase.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace tarkelc;
using namespace tarkelc_tests;

namespace {

class DocumentTypeRoundTripTest : public PlatformTest {};

// Errors and fatal errors share one count and warnings are left out. Neither override throws, so a
// problem reaches the test as a number to assert on.
class CountingErrors : public HandlerBase {
public:
    void error(const SAXParseException&) override { ++errors; }
    void fatalError(const SAXParseException&) override { ++errors; }
    int errors = 0;
};

// The parser keeps the address of handler once parse has run, so a Parsed must stay where it is
// and not be moved or copied into another. Nothing here releases doc; it is used only while its
// Parsed is alive.
struct Parsed {
    std::unique_ptr<TarkelDOMParser> parser = std::make_unique<TarkelDOMParser>();
    CountingErrors handler;
    DOMDocument* doc = nullptr;
};

// Fills an object the caller already holds instead of returning one, because the handler
// registered here has to stay at the same address.
void parse(Parsed& into, const std::string& bytes)
{
    into.parser->setErrorHandler(&into.handler);
    MemBufInputSource src(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(), "doc");
    into.parser->parse(src);
    into.doc = into.parser->getDocument();
}

// The document written in the encoding; empty when the write failed.
std::string write(const DOMDocument* doc, const XMLCh* encoding)
{
    DOMImplementation* impl = DOMImplementation::getImplementation();
    DOMLSSerializer* serializer = impl->createLSSerializer();
    DOMLSOutput* output = impl->createLSOutput();
    MemBufFormatTarget target;
    // The target is a local that the output only points to, so it has to outlive the write.
    output->setByteStream(&target);
    output->setEncoding(encoding);
    const bool ok = serializer->write(doc, output);
    // Both objects are released by hand, whether the write succeeded or not, before the result is
    // built.
    output->release();
    serializer->release();
    // The bytes are copied out with their length, since the buffer goes away with target on
    // return.
    return ok ? std::string(reinterpret_cast<const char*>(target.getRawBuffer()), target.getLen())
              : std::string();
}

// One round trip: what labels the failure trace, doc is the source text and encoding is the one
// used for the first write.
struct Case {
    const char* what;
    const char* doc;
    const char16_t* encoding;
    const char* written;  // a part of the written document
};

// References are expanded on reading, so the writer has to put them back. In the first case
// &#38;#60; gives the value &#60;, and writing that plainly would read back as a bare less-than
// sign; hence &#38;#60; again. Markup and control characters come out in decimal (&#x1F; as
// &#31;), characters the encoding lacks in hexadecimal (&#160; as &#xA0;). An empty system literal
// is dropped after a notation's public identifier, where the grammar makes it optional, but kept
// for an entity, where it is required.
const Case kCases[] = {
    {"entity value: a carriage return, tab, line feed and markup characters from references",
     "<!DOCTYPE d [<!ELEMENT d ANY><!ENTITY e \"a&#13;b&#9;c&#10;d&#38;#60;&#37;&#34;'\">]>"
     "<d a='&e;'>&e;</d>",
     u"UTF-8", "<!ENTITY e \"a&#13;b&#9;c&#10;d&#38;#60;&#37;&#34;'\">"},
    {"attribute default: white space, '&', '<' and a quote from references stay as they were",
     "<!DOCTYPE d [<!ATTLIST d a CDATA 'x&#9;y&#10;z&#13;&#38;&#60;&#34;' b NMTOKENS ' p  q '>]><d/>",
     u"UTF-8", "a CDATA \"x&#9;y&#10;z&#13;&#38;&#60;&#34;\""},
    {"XML 1.1: control characters, NEL and LSEP from references in an entity value",
     "<?xml version='1.1'?><!DOCTYPE d [<!ENTITY e \"&#x1;&#x1F;&#x7F;&#x85;&#x2028;\">]><d/>",
     u"UTF-8", "<!ENTITY e \"&#1;&#31;&#127;&#133;&#8232;\">"},
    {"empty system literals of a notation and of external entities",
     "<!DOCTYPE d [<!NOTATION n SYSTEM ''><!NOTATION m PUBLIC 'p' ''>"
     "<!ENTITY x SYSTEM ''><!ENTITY y PUBLIC 'q' ''><!ENTITY u SYSTEM '' NDATA n>]><d/>",
     u"UTF-8",
     "<!NOTATION n SYSTEM \"\"><!NOTATION m PUBLIC \"p\"><!ENTITY x SYSTEM \"\">"
     "<!ENTITY y PUBLIC \"q\" \"\"><!ENTITY u SYSTEM \"\" NDATA n>"},
    {"a character the encoding lacks, in an entity value and a default, as a reference",
     "<!DOCTYPE d [<!-- SYSTEM 'x' --><?pi \"q\"?><!ENTITY nbsp \"&#160;\">"
     "<!ENTITY % pe \"&#xE9;\"><!ENTITY ext PUBLIC 'p' 's'>"
     "<!ATTLIST d a CDATA '&#xE9;t&#xE9;'>]><d>&nbsp;</d>",
     u"US-ASCII", "<!ENTITY nbsp \"&#xA0;\"><!ENTITY % pe \"&#xE9;\">"},
};

TEST_F(DocumentTypeRoundTripTest, TheDocumentTypeReadsBackTheSame)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Parsed first;
        parse(first, c.doc);
        // The source itself must parse without errors, so that an error in the second parse can
        // only come from the written text.
        ASSERT_EQ(0, first.handler.errors);
        ASSERT_NE(nullptr, first.doc);
        ASSERT_NE(nullptr, first.doc->getDoctype());

        const std::string bytes = write(first.doc, c.encoding);
        ASSERT_FALSE(bytes.empty());
        // Pins the exact spelling, which the comparisons further down cannot see: two spellings of
        // a value may read back alike.
        EXPECT_NE(std::string::npos, bytes.find(c.written)) << bytes;

        Parsed second;
        parse(second, bytes);
        // Does not stop the test, so the comparisons below still run and show what was lost; the
        // null checks do stop it, since the pointers are used next.
        EXPECT_EQ(0, second.handler.errors) << bytes;
        ASSERT_NE(nullptr, second.doc);
        const DOMDocumentType* before = first.doc->getDoctype();
        const DOMDocumentType* after = second.doc->getDoctype();
        ASSERT_NE(nullptr, after);
        // The subset text must match even when the write replaced characters with references, as
        // in the US-ASCII case.
        EXPECT_EQ(u16(before->getInternalSubset()), u16(after->getInternalSubset()));
        EXPECT_EQ(before->getEntities()->getLength(), after->getEntities()->getLength());
        EXPECT_EQ(before->getNotations()->getLength(), after->getNotations()->getLength());
        // Covers the content as well as the document type, such as attribute values and the
        // expansion of entities in the body.
        EXPECT_TRUE(first.doc->isEqualNode(second.doc)) << bytes;
    }
}

// Outside entity values and defaults a character reference would mean
// something else: there a character the encoding lacks still fails the write.
TEST_F(DocumentTypeRoundTripTest, ACharacterTheEncodingLacksElsewhereInTheSubsetFailsTheWrite)
{
    // The same letter, two bytes in UTF-8, stands in a comment, a system identifier, an element
    // name and a processing instruction. A hexadecimal escape takes in every hex digit that
    // follows it, so the character after \xA9 must not be one.
    const char* const docs[] = {
        "<!DOCTYPE d [<!-- caf\xC3\xA9 --><!ENTITY e 'v'>]><d/>",
        "<!DOCTYPE d [<!ENTITY e SYSTEM 'caf\xC3\xA9.ent'>]><d/>",
        "<!DOCTYPE d [<!ELEMENT caf\xC3\xA9 EMPTY>]><d/>",
        "<!DOCTYPE d [<?pi caf\xC3\xA9?>]><d/>",
    };
    for (const char* doc : docs) {
        SCOPED_TRACE(doc);
        Parsed parsed;
        parse(parsed, doc);
        ASSERT_EQ(0, parsed.handler.errors);
        // An empty string is how write reports failure.
        EXPECT_EQ("", write(parsed.doc, u"US-ASCII"));
        // Writing the same document in UTF-8 shows that the encoding alone caused the failure, and
        // that the failed write left the document usable.
        EXPECT_NE("", write(parsed.doc, u"UTF-8"));
    }
}

} // namespace
