// The document heap: block sizes, large requests, pooled strings, recycled
// nodes and character buffers.
#include "DOMTestSupport.hpp"
#include "support/CountingMemoryManager.hpp"

#include <tarkelc/dom/impl/DOMBuffer.hpp>
#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>
#include <tarkelc/dom/impl/DOMHeapBlockCache.hpp>
#include <tarkelc/util/XMLInitializer.hpp>

#include <vector>

namespace domtest {

namespace {
// Remembers the size of every request, so block sizes can be read back.
class RecordingMemoryManager : public tarkelc_tests::CountingMemoryManager {
public:
    // Sizes are noted before forwarding, and creating a document makes requests too, so tests take
    // the length of sizes first and look only at what comes after it.
    void* allocate(XMLSize_t size) override
    {
        sizes.push_back(size);
        return CountingMemoryManager::allocate(size);
    }
    std::vector<XMLSize_t> sizes;
};

DOMDocumentImpl* implOf(DOMDocument* d)
{
    return static_cast<DOMDocumentImpl*>(d);
}
} // namespace

class DOMHeapTest : public DOMTest {
protected:
    // Every test that calls this must release the document itself, while mm is still alive; mm
    // goes away with the fixture.
    DOMDocumentImpl* newDoc() { return implOf(impl->createDocument(&mm)); }
    RecordingMemoryManager mm;
};

TEST_F(DOMHeapTest, BlocksDoubleFrom16KTo512K)
{
    DOMDocumentImpl* d = newDoc();
    // Leaves out what creating the document requested, so the first entry of blocks is the first
    // block the loop caused.
    const std::size_t before = mm.sizes.size();
    // 256-byte requests are carved from blocks; count the blocks requested.
    while (mm.sizes.size() < before + 8)
        d->allocate(256);
    const std::vector<XMLSize_t> blocks(mm.sizes.begin() + before, mm.sizes.end());
    // Six sizes double from 16 KB up to 512 KB, and the last two entries show that growth stops
    // there instead of going on to 0x100000.
    const std::vector<XMLSize_t> expected = {0x4000, 0x8000, 0x10000, 0x20000,
                                             0x40000, 0x80000, 0x80000, 0x80000};
    EXPECT_EQ(blocks, expected);
    d->release();
    EXPECT_EQ(mm.liveBlocks(), 0u);
}

// Blocks of a released document made with the process-wide manager serve
// the next document; blocks of an application's manager always go back to it.
TEST_F(DOMHeapTest, ReleasedBlocksOfTheProcessManagerServeTheNextDocument)
{
    // The count is kept for the whole process, so the test compares against a starting value
    // rather than zero.
    const XMLSize_t keptBefore = DOMHeapBlockCache::keptBytes();
    DOMDocumentImpl* first = implOf(impl->createDocument());
    for (int i = 0; i < 200; ++i)
        first->allocate(256);   // 50 KB: blocks of 16, 32 and 64 KB
    first->release();
    const XMLSize_t kept = DOMHeapBlockCache::keptBytes();
    // Asks only for the first two blocks, 16384 + 32768 = 49152 bytes, as a lower bound.
    EXPECT_GE(kept, keptBefore + 0x4000 + 0x8000);

    DOMDocumentImpl* second = implOf(impl->createDocument());
    for (int i = 0; i < 200; ++i)
        second->allocate(256);
    // This must be read while the second document is alive, because releasing it can hand its
    // blocks back and raise the count again.
    EXPECT_LT(DOMHeapBlockCache::keptBytes(), kept) << "the second document reuses kept blocks";
    second->release();

    DOMDocumentImpl* own = newDoc();
    for (int i = 0; i < 200; ++i)
        own->allocate(256);
    // Read after the allocations and just before the release, so the release alone could change
    // it.
    const XMLSize_t keptNow = DOMHeapBlockCache::keptBytes();
    own->release();
    EXPECT_EQ(mm.liveBlocks(), 0u);
    EXPECT_EQ(DOMHeapBlockCache::keptBytes(), keptNow);
}

TEST_F(DOMHeapTest, LargeRequestGetsOwnBlockAndKeepsFreePointer)
{
    DOMDocumentImpl* d = newDoc();
    // Makes sure there is a current block, so the addresses of later small requests can be
    // compared with this one.
    char* a = static_cast<char*>(d->allocate(8));
    const std::size_t requests = mm.sizes.size();
    void* big = d->allocate(300);
    char* b = static_cast<char*>(d->allocate(8));
    // One more request in total: the big one went to the manager, while the 8 bytes after it came
    // from the block already open.
    ASSERT_EQ(mm.sizes.size(), requests + 1);
    // 300 rounds up to 304, the next multiple of 8, and the 16-byte header makes 320.
    EXPECT_EQ(mm.sizes.back(), 304u + 16u) << "the request and the block header";
    EXPECT_EQ(b, a + 8) << "the current block's free pointer must not move";
    EXPECT_NE(big, nullptr);
    // Sizes are rounded to 8.
    char* c = static_cast<char*>(d->allocate(3));
    char* e = static_cast<char*>(d->allocate(1));
    EXPECT_EQ(e, c + 8);
    d->release();
    EXPECT_EQ(mm.liveBlocks(), 0u);
}

TEST_F(DOMHeapTest, SetBlockSizeIgnoresValuesBelowSubAllocationLimit)
{
    DOMDocumentImpl* d = newDoc();
    d->allocate(8);
    const XMLSize_t next = d->getMemoryAllocationBlockSize();
    // 200 is below the default sub-allocation limit of 256, so the call changes nothing and raises
    // no error.
    d->setMemoryAllocationBlockSize(200);
    EXPECT_EQ(d->getMemoryAllocationBlockSize(), next);
    d->setMemoryAllocationBlockSize(65536);
    const std::size_t requests = mm.sizes.size();
    // A new block size has no effect on the block in use. Requests of 200 bytes stay under the
    // limit, so they use up that block until the next one is needed.
    while (mm.sizes.size() == requests)
        d->allocate(200);
    EXPECT_EQ(mm.sizes.back(), 65536u);
    d->release();
}

TEST_F(DOMHeapTest, PooledStringsShareStorage)
{
    DOMDocumentImpl* d = implOf(doc);
    const XMLCh* a = d->getPooledString(u"name");
    // A local array has its own address, so a match proves that the characters were compared and
    // not the pointers.
    const XMLCh buf[] = u"name";
    EXPECT_EQ(d->getPooledString(buf), a);
    // Only the first 4 characters count, which makes this the same entry as the plain name.
    EXPECT_EQ(d->getPooledNString(u"namespace", 4), a);
    EXPECT_NE(d->getPooledString(u"names"), a);
    EXPECT_EQ(d->getPooledString(nullptr), nullptr);
    EXPECT_EQ(d->findPooledString(u"never-pooled"), nullptr);
    EXPECT_EQ(d->findPooledString(u"name"), a);
    // Elements with equal names share the pooled name.
    EXPECT_EQ(doc->createElement(u"name")->getTagName(), a);

    EXPECT_EQ(d->cloneString(nullptr), nullptr);
    XMLCh* copy = d->cloneString(u"copy me");
    EXPECT_EQ(str(copy), u"copy me");
}

TEST_F(DOMHeapTest, ReleasedNodesAreReusedByKind)
{
    DOMElement* e = doc->createElement(u"a");
    // After this, e is only an address to compare; nothing may read through it.
    e->release();
    DOMElement* again = doc->createElement(u"b");
    EXPECT_EQ(static_cast<void*>(again), static_cast<void*>(e));
    // Another kind does not take that storage.
    DOMElement* ns = doc->createElementNS(u"urn:x", u"c");
    EXPECT_NE(static_cast<void*>(ns), static_cast<void*>(e));
    DOMText* t = doc->createTextNode(u"text");
    // Keeps the address of the characters, since the buffer is recycled separately from the node
    // that used it.
    const XMLCh* data = t->getData();
    t->release();
    // The buffer comes back with the next character-data node.
    DOMComment* c = doc->createComment(u"note");
    EXPECT_EQ(c->getData(), data);
    EXPECT_EQ(str(c->getData()), u"note");
}

TEST_F(DOMHeapTest, PopBufferPrefersNewestBigEnoughButNeverScansOldest)
{
    DOMDocumentImpl* d = implOf(doc);
    EXPECT_EQ(d->popBuffer(1), nullptr);
    // Placement new puts the buffers on the document heap, so the test doesn't delete them.
    DOMBuffer* b10 = new (d) DOMBuffer(d, 10);
    DOMBuffer* b50 = new (d) DOMBuffer(d, 50);
    DOMBuffer* b20 = new (d) DOMBuffer(d, 20);
    // The order of release sets the ages: 10 is the oldest and 20 the newest.
    d->releaseBuffer(b10);
    d->releaseBuffer(b50);
    d->releaseBuffer(b20);
    // The newest holds only 20, so the search goes on to 50.
    EXPECT_EQ(d->popBuffer(30), b50);
    // Neither the newest (20) nor anything above the oldest fits: the newest.
    EXPECT_EQ(d->popBuffer(100), b20);
    // Only the oldest is left, and it is handed out although 10 is far below 1000. A caller must
    // therefore check the capacity of what it gets.
    EXPECT_EQ(d->popBuffer(1000), b10);
    EXPECT_EQ(d->popBuffer(1), nullptr);
}

TEST_F(DOMHeapTest, BufferGrowthAndOwnTextEdits)
{
    DOMDocumentImpl* d = implOf(doc);
    DOMBuffer* b = new (d) DOMBuffer(d, u"abc");
    // Three characters get 15 places to spare.
    EXPECT_EQ(b->getCapacity(), 18u);
    // Sixteen characters bring the length to 19, one more than fits, which forces growth.
    b->append(d, u"0123456789012345");
    EXPECT_EQ(b->getLen(), 19u);
    EXPECT_EQ(b->getCapacity(), 23u); // (16 + 3) * 1.25, truncated
    b->set(d, u"xy");
    // The source is the buffer's own text, which moves as room is made. The original "xy" must go
    // in after the first x, giving x + xy + y.
    b->insert(d, 1, b->getRawBuffer(), 2);
    EXPECT_EQ(str(b->getRawBuffer()), u"xxyy");
    b->erase(1, 2);
    EXPECT_EQ(str(b->getRawBuffer()), u"xy");
}

TEST_F(DOMHeapTest, ParsedTextHasExactRoomAndGrowsWhereItLies)
{
    DOMDocumentImpl* d = implOf(doc);
    // Takes 3 of the 6 characters and, unlike the buffer in the test above, leaves no spare room.
    DOMBuffer* b = new (d) DOMBuffer(d, u"abcdef", 3);
    EXPECT_EQ(b->getCapacity(), 3u);
    EXPECT_EQ(str(b->getRawBuffer()), u"abc");
    const XMLCh* before = b->getRawBuffer();
    b->appendParsed(d, u"&", 1);
    b->appendParsed(d, u"defgh", 5);
    EXPECT_EQ(b->getRawBuffer(), before) << "the last allocation grows in place";
    // Growth in place adds just what is needed: 3 + 1 + 5 = 9.
    EXPECT_EQ(b->getCapacity(), 9u);
    EXPECT_EQ(str(b->getRawBuffer()), u"abc&defgh");
    // With something allocated behind it, the text moves.
    d->allocate(8);
    b->appendParsed(d, u"ij", 2);
    EXPECT_NE(b->getRawBuffer(), before);
    EXPECT_EQ(str(b->getRawBuffer()), u"abc&defghij");
    EXPECT_GE(b->getCapacity(), 11u);
}

// Uses plain TEST without the fixture, because the sizes are taken only by the call that really
// starts the library.
TEST(DOMHeapInit, SevenArgumentInitializeSetsHeapSizesOnFirstCallOnly)
{
    XMLPlatformUtils::Initialize(0x1000, 0x2000, 0x80);
    XMLPlatformUtils::Initialize(0x8000, 0x9000, 0x90);
    EXPECT_EQ(XMLInitializer::fgDOMHeapInitialAllocSize, 0x1000u);
    EXPECT_EQ(XMLInitializer::fgDOMHeapMaxAllocSize, 0x2000u);
    EXPECT_EQ(XMLInitializer::fgDOMHeapMaxSubAllocSize, 0x80u);
    {
        // The inner scope ends the manager's life before Terminate, after the document has given
        // everything back.
        RecordingMemoryManager mm;
        DOMDocumentImpl* d =
            static_cast<DOMDocumentImpl*>(DOMImplementation::getImplementation()->createDocument(&mm));
        const std::size_t before = mm.sizes.size();
        // 0x80 equals the limit and is still carved from a block, so the manager sees 0x1000. The
        // next request, 8 bytes larger, gets its own block.
        d->allocate(0x80);
        d->allocate(0x88);
        ASSERT_EQ(mm.sizes.size(), before + 2);
        EXPECT_EQ(mm.sizes[before], 0x1000u);
        EXPECT_EQ(mm.sizes[before + 1], 0x88u + 16u) << "above the sub-allocation limit";
        d->release();
        EXPECT_EQ(mm.liveBlocks(), 0u);
    }
    // Two calls to match the two Initialize calls; the library shuts down only at the last one.
    XMLPlatformUtils::Terminate();
    XMLPlatformUtils::Terminate();
    // A fresh start brings back the default sizes, so the small values above don't carry over.
    XMLPlatformUtils::Initialize();
    EXPECT_EQ(XMLInitializer::fgDOMHeapInitialAllocSize, 0x4000u);
    XMLPlatformUtils::Terminate();
}

} // namespace domtest
