/*
 * Exercises a growable text buffer and the pool that lends such buffers. The plain buffer tests
 * compare it with a string model or with a table of expected capacities. With a handler installed,
 * an append that would pass the full size first offers the content to the handler, here a
 * Collector that either takes it and empties the buffer or refuses, which makes the append throw.
 * The pool tests borrow buffers directly or through a scope guard and watch the count of available
 * ones.
 */
#include "../util/ContainerTestSupport.hpp"

#include <tarkelc/framework/XMLBuffer.hpp>
#include <tarkelc/framework/XMLBufferMgr.hpp>
#include <tarkelc/util/RuntimeException.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <string>

using namespace tarkelc;

namespace {

class XMLBufferTest : public InitializedSuite {};

// Takes the content it is handed (and empties the buffer) when told to.
class Collector : public XMLBufferFullHandler {
public:
    explicit Collector(bool consume) : fConsume(consume) {}
    bool bufferFull(XMLBuffer& toSend) override
    {
        // Counted before the refusal check, so fCalls also includes calls that took nothing.
        ++fCalls;
        if (!fConsume)
            return false;
        // The text has to be copied before reset, which empties the buffer it is read from.
        fTaken.append(toSend.getRawBuffer(), toSend.getLen());
        toSend.reset();
        return true;
    }
    bool fConsume;
    int fCalls = 0;
    std::u16string fTaken;
};

TEST_F(XMLBufferTest, AppendsGrowAndKeepContent)
{
    // A capacity of 4 makes the hundred single appends below outgrow the buffer several times.
    XMLBuffer buf(4);
    EXPECT_TRUE(buf.isEmpty());
    std::u16string model;
    for (int i = 0; i < 100; ++i) {
        buf.append(static_cast<XMLCh>(u'a' + i % 26));
        model += static_cast<char16_t>(u'a' + i % 26);
    }
    buf.append(u"-tail");
    model += u"-tail";
    // The length wins over the terminator: three of the six units are added. Length zero, null and
    // empty text add nothing and must not fail.
    buf.append(u"xyz123", 3);
    model += u"xyz";
    buf.append(u"ignored", 0);
    buf.append(nullptr);
    buf.append(u"");
    EXPECT_EQ(buf.getLen(), model.size());
    // This string is built from the bare pointer, so it also proves that the content ends in a
    // zero unit.
    EXPECT_EQ(std::u16string(buf.getRawBuffer()), model);
    EXPECT_GE(buf.getCapacity(), buf.getLen());

    buf.set(u"new");
    EXPECT_EQ(std::u16string(buf.getRawBuffer()), u"new");
    buf.set(u"abcdef", 2);
    EXPECT_EQ(std::u16string(buf.getRawBuffer()), u"ab");
    const XMLSize_t capacity = buf.getCapacity();
    buf.reset();
    EXPECT_TRUE(buf.isEmpty());
    EXPECT_EQ(buf.getCapacity(), capacity); // reset frees nothing
    // Even an emptied buffer must read as a valid empty string through its raw pointer.
    EXPECT_EQ(buf.getRawBuffer()[0], 0);
}

// Appended text grows the buffer as soon as old length plus new length reaches the capacity, and
// the new capacity is twice that sum: 10 + 1 gives 22. A single unit grows it only when it is
// already full, so ten of them fit into 10, while one unit in a buffer of 0 gives (0 + 1) * 2 = 2.
TEST_F(XMLBufferTest, GrowthDoublesWhatIsNeeded)
{
    struct Case {
        XMLSize_t capacity;
        XMLSize_t firstLen;  // appended one unit at a time
        XMLSize_t secondLen; // appended as one text
        XMLSize_t expected;
    };
    const Case cases[] = {
        {10, 5, 4, 10},  // 9 < 10: fits
        {10, 5, 5, 20},  // 10 >= 10: grows to (5 + 5) * 2
        {10, 10, 0, 10}, // exactly full by single units
        {10, 10, 1, 22},
        {0, 1, 0, 2},
    };
    for (const Case& c : cases) {
        XMLBuffer buf(c.capacity);
        for (XMLSize_t i = 0; i < c.firstLen; ++i)
            buf.append(u'x');
        const std::u16string text(c.secondLen, u'y');
        buf.append(text.c_str(), text.size());
        EXPECT_EQ(buf.getCapacity(), c.expected) << c.capacity << " " << c.firstLen << " "
                                                 << c.secondLen;
        EXPECT_EQ(buf.getLen(), c.firstLen + c.secondLen);
    }
}

// The full size acts as a hard limit. With 8 units held and a limit of 10, four more force a
// handover, and a refusal or a text larger than the limit ends in an exception.
TEST_F(XMLBufferTest, FullHandlerReceivesContentAtTheFullSize)
{
    struct Case {
        bool consume;
        XMLSize_t appended;
        bool expectThrow;
    };
    const Case cases[] = {
        {true, 4, false},  // handler empties 8 units, the 4 fit
        {false, 4, true},  // handler refuses
        {true, 12, true},  // 12 never fit into 10
        {true, 2, false},  // 8 + 2 fits: no call at all
    };
    for (const Case& c : cases) {
        Collector handler(c.consume);
        XMLBuffer buf(1023);
        buf.setFullHandler(&handler, 10);
        // Installing the handler brings the capacity down from 1023 to the full size.
        EXPECT_EQ(buf.getCapacity(), 10u);
        buf.append(u"12345678");
        const std::u16string more(c.appended, u'z');
        if (c.expectThrow) {
            const std::u16string msg = expectThrowCode<RuntimeException>(
                [&] { buf.append(more.c_str()); }, XMLExcepts::NewArraySizeIsLessThan);
            EXPECT_EQ(msg, u"new array size is less than the old");
            continue;
        }
        buf.append(more.c_str());
        EXPECT_EQ(buf.getCapacity(), 10u);
        // With a handler, reaching the limit exactly is still a fit: 8 + 2 = 10 makes no call and
        // no growth, whereas a buffer without one would have doubled.
        if (c.appended + 8 <= 10) {
            EXPECT_EQ(handler.fCalls, 0);
            EXPECT_EQ(buf.getLen(), 8 + c.appended);
        } else {
            EXPECT_EQ(handler.fCalls, 1);
            EXPECT_EQ(handler.fTaken, u"12345678");
            // After the handover the buffer holds the new text alone, as the first eight units
            // went to the handler.
            EXPECT_EQ(std::u16string(buf.getRawBuffer()), more);
        }
    }
}

TEST_F(XMLBufferTest, FullHandlerWithSingleUnitsStreamsEverything)
{
    Collector handler(true);
    XMLBuffer buf(64);
    buf.setFullHandler(&handler, 16);
    std::u16string model;
    for (int i = 0; i < 1000; ++i) {
        const XMLCh c = static_cast<XMLCh>(u'A' + i % 26);
        buf.append(c);
        model += c;
    }
    EXPECT_LE(buf.getCapacity(), 16u);
    // What the handler took plus what is left must equal the whole input, so no unit is lost,
    // repeated or out of order at a handover.
    EXPECT_EQ(handler.fTaken + buf.getRawBuffer(), model);
}

// The limit applies from the moment of installation: 16 units against a full size of 8 are handed
// over without waiting for an append.
TEST_F(XMLBufferTest, InstallingHandlerOnFullerBufferFlushesAtOnce)
{
    Collector handler(true);
    XMLBuffer buf(64);
    buf.append(u"0123456789ABCDEF");
    buf.setFullHandler(&handler, 8);
    EXPECT_EQ(handler.fCalls, 1);
    EXPECT_EQ(handler.fTaken, u"0123456789ABCDEF");
    EXPECT_TRUE(buf.isEmpty());

    // Exactly at the size: nothing to hand over yet.
    Collector idle(true);
    XMLBuffer exact(64);
    exact.append(u"01234567");
    exact.setFullHandler(&idle, 8);
    EXPECT_EQ(idle.fCalls, 0);

    // A refusing handler makes the install throw; the buffer stays usable.
    Collector refusing(false);
    XMLBuffer over(64);
    over.append(u"0123456789");
    expectThrowCode<RuntimeException>([&] { over.setFullHandler(&refusing, 4); },
                                      XMLExcepts::NewArraySizeIsLessThan);
    EXPECT_EQ(std::u16string(over.getRawBuffer()), u"0123456789");
    over.setFullHandler(nullptr, 0); // removed: grows freely again
    over.append(u"more");
    EXPECT_EQ(std::u16string(over.getRawBuffer()), u"0123456789more");
}

TEST_F(XMLBufferTest, FailedGrowthKeepsContent)
{
    TrackingMemoryManager mm;
    {
        // The inner scope destroys the buffer before the live blocks are counted.
        XMLBuffer buf(2, &mm);
        buf.append(u"ab");
        // Makes the next allocation fail; -1 below lets them succeed again. Appending four units
        // to two needs a larger block, so this append must throw and leave "ab" in the old one.
        mm.failAfter(0);
        EXPECT_THROW(buf.append(u"cdef"), OutOfMemoryException);
        mm.failAfter(-1);
        EXPECT_EQ(std::u16string(buf.getRawBuffer()), u"ab");
        buf.append(u"cd");
        EXPECT_EQ(std::u16string(buf.getRawBuffer()), u"abcd");
    }
    EXPECT_EQ(mm.liveBlocks(), 0u);
}

class XMLBufferMgrTest : public InitializedSuite {};

TEST_F(XMLBufferMgrTest, LendsUpToThirtyTwoBuffers)
{
    XMLBufferMgr mgr;
    EXPECT_EQ(mgr.getBufferCount(), 32u);
    EXPECT_EQ(mgr.getAvailableBufferCount(), 32u);
    XMLBuffer* taken[32];
    for (int i = 0; i < 32; ++i) {
        taken[i] = &mgr.bidOnBuffer();
        EXPECT_TRUE(taken[i]->getInUse());
        // No buffer may be lent to two borrowers, so the new one is compared with all those taken
        // before.
        for (int j = 0; j < i; ++j)
            ASSERT_NE(taken[i], taken[j]);
    }
    EXPECT_EQ(mgr.getAvailableBufferCount(), 0u);
    const std::u16string msg = expectThrowCode<RuntimeException>(
        [&] { mgr.bidOnBuffer(); }, XMLExcepts::NoMoreBuffersAvailable);
    EXPECT_EQ(msg, u"no more buffers available");

    // A released buffer is the next one lent, reset.
    taken[5]->append(u"left over");
    mgr.releaseBuffer(*taken[5]);
    mgr.releaseBuffer(*taken[5]); // twice is harmless
    // One buffer is available and not two, so the second release was not counted.
    EXPECT_EQ(mgr.getAvailableBufferCount(), 1u);
    XMLBuffer& again = mgr.bidOnBuffer();
    EXPECT_EQ(&again, taken[5]);
    EXPECT_TRUE(again.isEmpty());

    // A buffer made outside the pool must be refused, not taken in.
    XMLBuffer foreign;
    const std::u16string msg2 = expectThrowCode<RuntimeException>(
        [&] { mgr.releaseBuffer(foreign); }, XMLExcepts::BufferIsNotFoundInThe);
    EXPECT_EQ(msg2, u"buffer is not found in the manager's pool");
}

// The guard borrows on construction and gives back on destruction, so the available count runs
// from 32 to 31 and 30, then back to 31 and 32 as the scopes close.
TEST_F(XMLBufferMgrTest, BidGuardReturnsBufferAtScopeEnd)
{
    TrackingMemoryManager mm;
    {
        XMLBufferMgr mgr(&mm);
        {
            XMLBufBid outer(&mgr);
            outer.append(u"outer");
            {
                XMLBufBid inner(&mgr);
                EXPECT_NE(&inner.getBuffer(), &outer.getBuffer());
                EXPECT_EQ(mgr.getAvailableBufferCount(), 30u);
            }
            EXPECT_EQ(mgr.getAvailableBufferCount(), 31u);
            EXPECT_EQ(std::u16string(outer.getRawBuffer()), u"outer");
        }
        EXPECT_EQ(mgr.getAvailableBufferCount(), 32u);
    }
    EXPECT_EQ(mm.liveBlocks(), 0u);
}

} // namespace
