// The reader manager's cheap entity ends: an end returned under
// return-at-entity-end stops exactly where EndOfEntityException would have
// been thrown, and the readers of internal entities reuse the storage of
// readers gone instead of allocating one per expansion.
#include "ReaderTestSupport.hpp"
#include "support/CountingMemoryManager.hpp"
#include "support/PlatformTest.hpp"

#include <tarkelc/framework/InputSource.hpp>
#include <tarkelc/framework/XMLBuffer.hpp>
#include <tarkelc/framework/XMLEntityDecl.hpp>
#include <tarkelc/internal/EndOfEntityException.hpp>
#include <tarkelc/internal/ReaderMgr.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <optional>
#include <string>

using namespace tarkelc;
using namespace tarkelc_tests;

namespace {

class TextSource : public InputSource {
public:
    explicit TextSource(const char* text) : InputSource(u"primary.xml"), fData(ascii(text)) {}
    BinInputStream* makeStream() const override { return new ChunkedStream(fData, {}); }

private:
    Bytes fData;
};

class Entity : public XMLEntityDecl {
public:
    Entity(const XMLCh* name, const XMLCh* value, MemoryManager* mm = XMLPlatformUtils::fgMemoryManager)
        : XMLEntityDecl(name, value, mm)
    {
    }
};

// Counts the allocations large enough to hold a reader.
class ReaderSizedCounter : public MemoryManager {
public:
    MemoryManager* getExceptionMemoryManager() override { return this; }
    void* allocate(XMLSize_t size) override
    {
        if (size >= sizeof(XMLReader))
            ++fReaderBlocks;
        ++fLive;
        return ::operator new(size);
    }
    void deallocate(void* p) override
    {
        if (p) {
            --fLive;
            ::operator delete(p);
        }
    }
    int fReaderBlocks = 0;
    long fLive = 0;
};

class ReaderMgrEntityEndTest : public PlatformTest {
protected:
    void pushPrimary(ReaderMgr& mgr, const char* text)
    {
        TextSource src(text);
        XMLReader* reader = mgr.createReader(src, true, XMLReader::NonLiteral, XMLReader::GeneralEntity,
                                             XMLReader::External);
        ASSERT_NE(reader, nullptr);
        ASSERT_TRUE(mgr.pushReader(reader, nullptr));
    }

    XMLReader* pushInternal(ReaderMgr& mgr, Entity& entity, XMLReader::Types type = XMLReader::GeneralEntity)
    {
        XMLReader* reader = mgr.createIntEntReader(entity.getName(), XMLReader::NonLiteral, type,
                                                   entity.getValue(), entity.getValueLen(), false);
        EXPECT_TRUE(mgr.pushReader(reader, &entity));
        return reader;
    }

    // Reads everything as a scanner would, a run of spaces at a time (in
    // brackets) or one other character, writing each signalled end as
    // |name|, either caught as the exception or taken after the operation
    // that it stopped.
    static std::u16string readAll(ReaderMgr& mgr, const bool returnAtEnd)
    {
        std::u16string out;
        for (int step = 0; step < 200; ++step) {
            XMLBuffer spaces;
            XMLCh ch = 0;
            XMLEntityDecl* ended = nullptr;
            try {
                std::optional<ReaderMgr::ReturnAtEndJanitor> janitor;
                if (returnAtEnd)
                    janitor.emplace(mgr);
                ch = mgr.peekNextChar();
                XMLSize_t readerNum;
                ended = mgr.takeEndedEntity(readerNum);
                if (!ended && ch == u' ') {
                    mgr.getSpaces(spaces);
                    ended = mgr.takeEndedEntity(readerNum);
                } else if (!ended && ch) {
                    mgr.getNextChar();
                }
            } catch (const EndOfEntityException& e) {
                EXPECT_FALSE(returnAtEnd) << "thrown under return-at-entity-end";
                ended = e.getEntity();
            }
            if (!spaces.isEmpty())
                out += u"[" + std::u16string(spaces.getRawBuffer()) + u"]";
            if (ended)
                out += u"|" + std::u16string(ended->getName()) + u"|";
            else if (!ch)
                return out;
            else if (ch != u' ')
                out += ch;
        }
        ADD_FAILURE() << "no end of input";
        return out;
    }
};

} // namespace

TEST_F(ReaderMgrEntityEndTest, ReturnedEndsStopWhereTheExceptionWould)
{
    // The primary "x y" holds A (" a  ") after its x, and A holds B
    // ("  b ") before its text; B may be a parameter entity, whose text
    // gets a space before and after.
    const struct {
        const char* what;
        bool throwEOE;
        bool bThrowsAtEnd;
        bool bParameter;
        const char16_t* expected;
    } cases[] = {
        { "no signals: spaces run on across the ends", false, false, false, u"x[  ]b[  ]a[   ]y" },
        { "every end signalled", true, false, false, u"x[  ]b[ ]|B|[ ]a[  ]|A|[ ]y" },
        { "only B signals", false, true, false, u"x[  ]b[ ]|B|[ ]a[   ]y" },
        { "a parameter entity's padding", false, true, true, u"x[   ]b[  ]|B|[ ]a[   ]y" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool returnAtEnd : { false, true }) {
            ReaderMgr mgr;
            mgr.setThrowEOE(c.throwEOE);
            pushPrimary(mgr, "x y");
            EXPECT_EQ(mgr.getNextChar(), u'x');
            Entity a(u"A", u" a  ");
            Entity b(u"B", u"  b ");
            pushInternal(mgr, a);
            XMLReader* bReader =
                pushInternal(mgr, b, c.bParameter ? XMLReader::ParameterEntity : XMLReader::GeneralEntity);
            bReader->setThrowAtEnd(c.bThrowsAtEnd);
            EXPECT_EQ(u"x" + readAll(mgr, returnAtEnd), c.expected) << "return at end: " << returnAtEnd;
            EXPECT_TRUE(mgr.atEOF());
            // The mode does not outlive its janitor.
            EXPECT_FALSE(mgr.getReturnAtEntityEnd());
        }
    }
}

TEST_F(ReaderMgrEntityEndTest, PeekOrEndReportsEachEndOnceWithItsReader)
{
    ReaderMgr mgr;
    mgr.setThrowEOE(true);
    pushPrimary(mgr, "z");
    Entity outer(u"outer", u"o");
    Entity inner(u"inner", u"i");
    const XMLSize_t outerNum = pushInternal(mgr, outer)->getReaderNum();
    EXPECT_EQ(mgr.getNextChar(), u'o');
    // A reference that is the last thing in outer: both end at one place.
    const XMLSize_t innerNum = pushInternal(mgr, inner)->getReaderNum();
    EXPECT_EQ(mgr.getNextChar(), u'i');

    XMLCh ch = u'?';
    XMLSize_t num = 0;
    EXPECT_EQ(mgr.peekNextCharOrEnd(ch, &num), &inner);
    EXPECT_EQ(ch, 0);
    EXPECT_EQ(num, innerNum);
    EXPECT_EQ(mgr.peekNextCharOrEnd(ch, &num), &outer);
    EXPECT_EQ(num, outerNum);
    EXPECT_EQ(mgr.peekNextCharOrEnd(ch, &num), nullptr);
    EXPECT_EQ(ch, u'z');
    EXPECT_EQ(mgr.takeEndedEntity(num), nullptr);
    // Outside the call, ends are thrown again.
    EXPECT_TRUE(mgr.getThrowEOE());
    EXPECT_FALSE(mgr.getReturnAtEntityEnd());
}

TEST_F(ReaderMgrEntityEndTest, ExpansionsReuseTheStorageOfReadersGone)
{
    ReaderSizedCounter counter;
    {
        ReaderMgr mgr(&counter);
        pushPrimary(mgr, "d");
        const int afterPrimary = counter.fReaderBlocks;
        Entity outer(u"outer", u"ab", &counter);
        Entity inner(u"inner", u"c\nd", &counter);
        XMLSize_t lastNum = 0;
        // A thousand references of two levels: two readers, made once.
        for (int i = 0; i < 1000; ++i) {
            XMLReader* o = pushInternal(mgr, outer);
            EXPECT_GT(o->getReaderNum(), lastNum);
            EXPECT_EQ(mgr.getNextChar(), u'a');
            XMLReader* in = pushInternal(mgr, inner);
            // A reused reader starts as a new one.
            EXPECT_EQ(in->getLineNumber(), 1u);
            EXPECT_EQ(in->getColumnNumber(), 1u);
            EXPECT_EQ(mgr.getNextChar(), u'c');
            EXPECT_EQ(mgr.getNextChar(), u'\n');
            EXPECT_EQ(in->getLineNumber(), 2u);
            EXPECT_EQ(mgr.getNextChar(), u'd');
            lastNum = in->getReaderNum();
            EXPECT_EQ(mgr.getNextChar(), u'b');
            EXPECT_EQ(mgr.getReaderDepth(), 2u);
            // Past the end of outer, back in the primary.
            EXPECT_EQ(mgr.peekNextChar(), u'd');
            EXPECT_EQ(mgr.getReaderDepth(), 1u);
            if (::testing::Test::HasFailure())
                break;
        }
        EXPECT_EQ(counter.fReaderBlocks - afterPrimary, 2);
        // A parse's spares go with its reset.
        const long liveWithSpares = counter.fLive;
        mgr.reset();
        EXPECT_LT(counter.fLive, liveWithSpares);
    }
    EXPECT_EQ(counter.fLive, 0);
}

TEST_F(ReaderMgrEntityEndTest, AFailedExpansionKeepsItsSpare)
{
    CountingMemoryManager mm;
    {
        ReaderMgr mgr(&mm);
        pushPrimary(mgr, "p");
        const XMLSize_t primary = mgr.getCurrentReaderNum();
        Entity e(u"e", u"text", &mm);
        pushInternal(mgr, e);
        EXPECT_EQ(mgr.peekNextChar(), u't');
        mgr.cleanStackBackTo(primary);  // one spare now
        bool failedOnce = false;
        for (long failAt = 0; failAt < 40; ++failAt) {
            const std::size_t before = mm.liveBlocks();
            mm.failAfter(failAt);
            XMLReader* reader = nullptr;
            try {
                reader = mgr.createIntEntReader(u"e", XMLReader::NonLiteral, XMLReader::GeneralEntity,
                                                e.getValue(), e.getValueLen(), false);
            } catch (const OutOfMemoryException&) {
                failedOnce = true;
                EXPECT_EQ(mm.liveBlocks(), before) << "failure at " << failAt;
                continue;
            }
            mm.failAfter(-1);
            ASSERT_TRUE(mgr.pushReader(reader, &e));
            EXPECT_EQ(mgr.getNextChar(), u't');
            mgr.cleanStackBackTo(primary);
            break;
        }
        mm.failAfter(-1);
        EXPECT_TRUE(failedOnce);
    }
    EXPECT_EQ(mm.liveBlocks(), 0u);
}
