/*
 * Pins down what code catching a SAX exception can rely on: the exception holds its own copies of
 * its texts, and a parse exception also keeps the position it was built with. Allocation counts
 * from a test memory manager show that those copies are released, even when construction fails
 * halfway. The last test drives the default handlers through their warning, error, fatal error and
 * entity callbacks.
 */
#include <tarkelc/sax/DefaultHandler.hpp>
#include <tarkelc/sax/HandlerBase.hpp>
#include <tarkelc/sax/Locator.hpp>
#include <tarkelc/sax/SAXException.hpp>
#include <tarkelc/sax/SAXParseException.hpp>

#include "support/CountingMemoryManager.hpp"
#include "support/PlatformTest.hpp"
#include "support/TextHelpers.hpp"

using namespace tarkelc;
using tarkelc_tests::u16;

namespace {

class SAXExceptionTest : public tarkelc_tests::PlatformTest {};

// The fields are public so that a test can move the position after an exception has been built
// from it.
class MovingLocator : public Locator {
public:
    const XMLCh* getPublicId() const override { return fPublic; }
    const XMLCh* getSystemId() const override { return fSystem; }
    XMLFileLoc getLineNumber() const override { return fLine; }
    XMLFileLoc getColumnNumber() const override { return fColumn; }

    const XMLCh* fPublic = u"-//P//EN";
    const XMLCh* fSystem = u"file:///doc.xml";
    XMLFileLoc fLine = 3;
    XMLFileLoc fColumn = 14;
};

TEST_F(SAXExceptionTest, MessagesAreOwnedCopiesAndNeverNull)
{
    // A writable array, because the next steps overwrite its first letter; an exception that kept
    // only the pointer would then report "Xad thing".
    XMLCh text[] = u"bad thing";
    SAXException wide(text);
    text[0] = u'X';
    EXPECT_EQ(u"bad thing", u16(wide.getMessage()));

    EXPECT_EQ(u"", u16(SAXException().getMessage()));
    // The cast selects the XMLCh constructor, since narrow text is accepted too and a bare nullptr
    // fits both.
    EXPECT_EQ(u"", u16(SAXException(static_cast<const XMLCh*>(nullptr)).getMessage()));
    EXPECT_EQ(u"narrow text", u16(SAXNotSupportedException("narrow text").getMessage()));

    SAXNotRecognizedException copied(wide);
    EXPECT_EQ(u"bad thing", u16(copied.getMessage()));
    SAXException assigned("other");
    assigned = wide;
    EXPECT_EQ(u"bad thing", u16(assigned.getMessage()));
}

TEST_F(SAXExceptionTest, ParseExceptionTakesTheLocatorValuesAtConstruction)
{
    MovingLocator where;
    SAXParseException exc(u"msg", where);
    where.fLine = 99;
    where.fColumn = 98;
    where.fSystem = u"elsewhere";
    EXPECT_EQ(3u, exc.getLineNumber());
    EXPECT_EQ(14u, exc.getColumnNumber());
    EXPECT_EQ(u"-//P//EN", u16(exc.getPublicId()));
    EXPECT_EQ(u"file:///doc.xml", u16(exc.getSystemId()));

    SAXParseException other(u"second", nullptr, u"sys", 1, 2);
    // Unlike a null message, which reads back as empty, a null id stays null. The assignment below
    // must then replace it with a real one.
    EXPECT_EQ(nullptr, other.getPublicId());
    other = exc;
    EXPECT_EQ(u"msg", u16(other.getMessage()));
    EXPECT_EQ(u"file:///doc.xml", u16(other.getSystemId()));
    EXPECT_EQ(3u, other.getLineNumber());
    SAXParseException copy(other);
    EXPECT_EQ(u"-//P//EN", u16(copy.getPublicId()));
    EXPECT_EQ(14u, copy.getColumnNumber());
}

TEST_F(SAXExceptionTest, TextsComeFromTheGivenManagerAndAreReturned)
{
    tarkelc_tests::CountingMemoryManager mm;
    {
        SAXParseException exc(u"m", u"p", u"s", 1, 1, &mm);
        SAXParseException copy(exc);
        // Message, public id and system id take one block each, so two exceptions hold 2 * 3 = 6.
        // The copy draws on its source's manager.
        EXPECT_EQ(6u, mm.liveBlocks());
    }
    EXPECT_EQ(0u, mm.liveBlocks());

    // A failing copy of the ids leaks nothing.
    for (long n = 0; n < 3; ++n) {
        // With n = 2, two allocations succeed and the third throws. No destructor runs for an
        // object whose constructor threw, so the blocks already obtained must be released during
        // unwinding.
        mm.failAfter(n);
        EXPECT_THROW(SAXParseException(u"m", u"p", u"s", 1, 1, &mm), OutOfMemoryException);
        EXPECT_EQ(0u, mm.liveBlocks()) << n;
    }
    mm.failAfter(-1);
}

TEST_F(SAXExceptionTest, DefaultHandlersThrowFatalErrorsOnAndIgnoreTheRest)
{
    const SAXParseException exc(u"boom", u"p", u"s", 5, 6);
    DefaultHandler sax2;
    HandlerBase sax1;
    ErrorHandler* handlers[] = {&sax2, &sax1};
    for (ErrorHandler* h : handlers) {
        EXPECT_NO_THROW(h->warning(exc));
        EXPECT_NO_THROW(h->error(exc));
        try {
            h->fatalError(exc);
            ADD_FAILURE() << "fatalError returned";
        } catch (const SAXParseException& thrown) {
            // Throwing by value makes a new object, so the addresses differ while the contents
            // match.
            EXPECT_NE(&exc, &thrown);
            EXPECT_EQ(u"boom", u16(thrown.getMessage()));
            EXPECT_EQ(5u, thrown.getLineNumber());
        }
    }
    // In SAX, a null result tells the parser to open the system id itself.
    EXPECT_EQ(nullptr, sax2.resolveEntity(u"p", u"s"));
    EXPECT_EQ(nullptr, sax1.resolveEntity(u"p", u"s"));
}

} // namespace
