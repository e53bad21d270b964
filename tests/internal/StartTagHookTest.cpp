// The start-tag hook: what a validating scanner plugs in around the one
// start-tag scan. Each document is read twice, from memory (tags taken in
// place) and a byte at a time (the general reading): the hook must see the
// same calls and the handler the same events either way.
#include "internal/ReaderTestSupport.hpp"
#include "internal/ScannerTestSupport.hpp"

#include <tarkelc/framework/MemBufInputSource.hpp>
#include <tarkelc/framework/XMLElementDecl.hpp>

using namespace tarkelc;
using namespace tarkelc_tests;

namespace {

// Upper-cases the values of attributes named "up", appends d='dflt' (and,
// on elements named "ns", xmlns:q='urn:q') to tags that lack it, and keeps
// elements named "g" off the in-place reading. Every call is logged.
class TestHook : public StartTagHook {
public:
    std::vector<std::string> calls;
    std::size_t plainAsked = 0;

    bool acceptsPlainTag(const XMLElementDecl& elemDecl) override
    {
        ++plainAsked;
        return show(elemDecl.getFullName()) != "g";
    }
    void attribute(const XMLElementDecl& elemDecl, XMLAttr& attr, XMLSize_t index) override
    {
        calls.push_back("attr " + show(elemDecl.getFullName()) + " " + show(attr.getQName()) + "#"
                        + std::to_string(index));
        if (show(attr.getName()) == "up") {
            std::u16string value(attr.getValue());
            for (char16_t& ch : value)
                if (ch >= u'a' && ch <= u'z')
                    ch = static_cast<char16_t>(ch - 32);
            attr.setValue(value.c_str());
        }
    }
    XMLSize_t tagEnd(const XMLElementDecl& elemDecl, RefVectorOf<XMLAttr>& attrs,
                     XMLSize_t attCount, bool isEmpty) override
    {
        calls.push_back("end " + show(elemDecl.getFullName()) + " " + std::to_string(attCount)
                        + (isEmpty ? "/" : ""));
        bool hasDefault = false;
        for (XMLSize_t index = 0; index < attCount; ++index)
            hasDefault |= show(attrs.elementAt(index)->getQName()) == "d";
        if (!hasDefault)
            append(attrs, attCount, u"d", u"dflt");
        if (show(elemDecl.getFullName()) == "ns")
            append(attrs, attCount, u"xmlns:q", u"urn:q");
        return attCount;
    }

private:
    static void append(RefVectorOf<XMLAttr>& attrs, XMLSize_t& attCount, const XMLCh* qName,
                       const XMLCh* value)
    {
        if (attCount == attrs.size())
            attrs.addElement(new XMLAttr());
        XMLAttr* attr = attrs.elementAt(attCount++);
        attr->set(0, qName, value);
        attr->setSpecified(false);
    }
};

class HookedScanner : public WFXMLScanner {
public:
    explicit HookedScanner(StartTagHook* hook) : WFXMLScanner(nullptr, nullptr)
    {
        setStartTagHook(hook);
    }
};

class OneByteSource : public InputSource {
public:
    explicit OneByteSource(const std::string& bytes) : InputSource("test.xml"), fBytes(bytes) {}
    BinInputStream* makeStream() const override
    {
        return new ChunkedStream(Bytes(fBytes.begin(), fBytes.end()), { 1 });
    }

private:
    std::string fBytes;
};

class StartTagHookTest : public PlatformTest {};

struct HookCase {
    const char* doc;
    bool namespaces;
    std::vector<std::string> events;
    std::vector<std::string> calls;
};

const HookCase kHookCases[] = {
    { "<r up='abc' k='v'><e/><g up='x'/></r>",
      false,
      { "<r up=ABC k=v d=dflt>", "<e d=dflt/>", "<g up=X d=dflt/>", "</r>" },
      { "attr r up#0", "attr r k#1", "end r 2", "end e 0/", "attr g up#0", "end g 1/" } },
    // A written d keeps its value; references and line ends are undone
    // before the hook sees the value.
    { "<r d='mine' up='a&amp;b\nc'/>",
      false,
      { "<r d=mine up=A&B C/>" },
      { "attr r d#0", "attr r up#1", "end r 2/" } },
    // A declaration appended at the tag's end binds the prefix of the tag's
    // own children, and the defaulted attribute is in no namespace.
    { "<ns xmlns='urn:d'><q:e q:up='z'/></ns>",
      true,
      { "<{urn:d}ns {}xmlns=urn:d {}d=dflt "
        "{http://www.w3.org/2000/xmlns/}xmlns:q=urn:q>",
        "<{urn:q}q:e {urn:q}q:up=Z {}d=dflt/>", "</{urn:d}ns>" },
      { "attr ns xmlns#0", "end ns 1", "attr q:e q:up#0", "end q:e 1/" } },
};

TEST_F(StartTagHookTest, HookSeesEveryTagTheSameOnBothPaths)
{
    for (const HookCase& c : kHookCases) {
        for (bool inPlace : { true, false }) {
            SCOPED_TRACE(testing::Message() << c.doc << (inPlace ? " in place" : " byte by byte"));
            TestHook hook;
            RecordingHandler rec;
            XMLStringPool pool(109);
            HookedScanner scanner(&hook);
            scanner.setDocHandler(&rec);
            scanner.setErrorReporter(&rec);
            scanner.setURIStringPool(&pool);
            scanner.setDoNamespaces(c.namespaces);
            if (c.namespaces)
                rec.showURIs(&scanner);
            // A comment keeps the tags out of the block the encoding is found in.
            const std::string doc = "<!--" + std::string(40, ' ') + "-->" + c.doc;
            if (inPlace) {
                MemBufInputSource src(reinterpret_cast<const XMLByte*>(doc.data()), doc.size(),
                                      "test.xml");
                scanner.scanDocument(src);
            } else {
                scanner.scanDocument(OneByteSource(doc));
            }
            EXPECT_TRUE(rec.errors.empty());
            std::vector<std::string> elements;
            for (const std::string& e : rec.events)
                if (e[0] == '<')
                    elements.push_back(e);
            EXPECT_EQ(c.events, elements);
            EXPECT_EQ(c.calls, hook.calls);
            // Only tags read in place are offered to the hook first.
            if (!inPlace)
                EXPECT_EQ(0u, hook.plainAsked);
            else
                EXPECT_GT(hook.plainAsked, 0u);
        }
    }
}

} // namespace
