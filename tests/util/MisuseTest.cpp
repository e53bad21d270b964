// Misuse of the library throws the matching exception instead of crashing:
// objects made before Initialize or after Terminate, null managers and
// buffers, comparisons with no node.
#include <tarkelc/dom/DOMDocument.hpp>
#include <tarkelc/dom/DOMElement.hpp>
#include <tarkelc/dom/DOMException.hpp>
#include <tarkelc/dom/DOMImplementation.hpp>
#include <tarkelc/framework/MemBufInputSource.hpp>
#include <tarkelc/sax/XMLReaderFactory.hpp>
#include <tarkelc/sax/SAX2XMLReader.hpp>
#include <tarkelc/util/NullPointerException.hpp>
#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMLPlatformUtilsException.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace tarkelc;

namespace {

const XMLByte kDoc[] = "<r/>";

// What f threw: the exception's type name and message, or "" when nothing.
std::u16string thrown(const std::function<void()>& f)
{
    try {
        f();
    } catch (const XMLException& e) {
        return std::u16string(e.getType()) + u": " + e.getMessage();
    }
    return u"";
}

void makeReader(MemoryManager* manager)
{
    std::unique_ptr<SAX2XMLReader> reader(XMLReaderFactory::createXMLReader(manager));
}

TEST(Misuse, ObjectsMadeOutsideInitializeAndTerminateThrow)
{
    ASSERT_FALSE(XMLPlatformUtils::isInitialized());
    const std::u16string kNotInit =
        u"XMLPlatformException: the library is not initialized: call "
        u"XMLPlatformUtils::Initialize first";
    const std::function<void()> uses[] = {
        [] { MemBufInputSource in(kDoc, 4, "doc"); },
        [] { makeReader(XMLPlatformUtils::fgMemoryManager); },
    };
    for (const auto& use : uses)
        EXPECT_EQ(thrown(use), kNotInit);

    // After the last Terminate, the same.
    XMLPlatformUtils::Initialize();
    XMLPlatformUtils::Terminate();
    for (const auto& use : uses)
        EXPECT_EQ(thrown(use), kNotInit);

    // And once initialised the same calls work.
    XMLPlatformUtils::Initialize();
    for (const auto& use : uses)
        EXPECT_EQ(thrown(use), u"");
    XMLPlatformUtils::Terminate();
}

TEST(Misuse, NullArgumentsThrowNullPointerException)
{
    XMLPlatformUtils::Initialize();
    EXPECT_EQ(thrown([] { MemBufInputSource in(nullptr, 100, "doc"); }),
              u"NullPointerException: NULL pointer");
    EXPECT_EQ(thrown([] {
                  MemBufInputSource in(kDoc, 4, "doc");
                  in.resetMemBufInputSource(nullptr, 10);
              }),
              u"NullPointerException: NULL pointer");
    // No bytes at all is an empty document, not a misuse.
    EXPECT_EQ(thrown([] { MemBufInputSource in(nullptr, 0, "doc"); }), u"");
    EXPECT_EQ(thrown([] { makeReader(nullptr); }), u"NullPointerException: NULL pointer");
    XMLPlatformUtils::Terminate();
}

TEST(Misuse, ComparingAPositionWithNoNodeThrows)
{
    XMLPlatformUtils::Initialize();
    DOMDocument* doc = DOMImplementation::getImplementation()->createDocument();
    DOMElement* e = doc->createElement(u"e");
    doc->appendChild(e);
    short code = 0;
    try {
        e->compareDocumentPosition(nullptr);
    } catch (const DOMException& ex) {
        code = ex.code;
    }
    EXPECT_EQ(code, DOMException::NOT_SUPPORTED_ERR);
    doc->release();
    XMLPlatformUtils::Terminate();
}

} // namespace
