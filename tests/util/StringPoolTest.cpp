/*
 * Covers string pools and qualified names. The pool tests pass texts through addOrFind() and read
 * them back by id; ids count from 1, and getId() answers 0 for a text that is not there. The
 * synchronized pool is layered over a constant one: texts known there keep their ids, and new ones
 * are numbered on from its count. The QName tests change a name part by part and compare the raw
 * name that results. A tracking memory manager is declared outside the scope of the object that
 * uses it, so its counts can be read after the destructor has run.
 */
#include "ContainerTestSupport.hpp"

#include <tarkelc/util/IllegalArgumentException.hpp>
#include <tarkelc/util/QName.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLStringPool.hpp>
#include <tarkelc/util/XMLSynchronizedStringPool.hpp>

#include <string>
#include <thread>
#include <vector>

using namespace tarkelc;

namespace {

// Appends the decimal digits of n to the stem, so u"name" and 7 give u"name7". The result is often
// passed on as numbered(...).c_str(); that pointer dies at the end of the full expression, which
// is enough because the pool copies the text.
std::u16string numbered(const char16_t* stem, int n)
{
    std::u16string text = stem;
    for (char c : std::to_string(n))
        text += static_cast<char16_t>(c);
    return text;
}

class StringPoolTest : public InitializedSuite {};

TEST_F(StringPoolTest, IdsAreDenseStableAndStartAtOne)
{
    XMLStringPool pool(3); // small modulus: rehashing happens under the pool
    EXPECT_EQ(pool.getStringCount(), 0u);
    std::vector<std::u16string> texts;
    for (int i = 0; i < 300; ++i)
        texts.push_back(numbered(u"name", i));
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(pool.addOrFind(texts[i].c_str()), i + 1);
    // Asking again, in another order, gives the same ids.
    for (std::size_t i = texts.size(); i-- > 0;) {
        // Going backwards, the first text asked for is "name299", which must still give 300.
        // Finding a known text adds nothing, so the count checked after the loop stays at 300.
        EXPECT_EQ(pool.addOrFind(texts[i].c_str()), i + 1);
        EXPECT_EQ(pool.getId(texts[i].c_str()), i + 1);
        EXPECT_EQ(std::u16string(pool.getValueForId(static_cast<unsigned int>(i + 1))), texts[i]);
    }
    EXPECT_EQ(pool.getStringCount(), 300u);
    EXPECT_EQ(pool.getId(u"absent"), 0u);
    EXPECT_FALSE(pool.exists(u"absent"));
    EXPECT_TRUE(pool.exists(u"name7"));

    // The pool keeps its own copy.
    std::u16string scratch = u"scratch";
    const unsigned int id = pool.addOrFind(scratch.c_str());
    scratch[0] = u'X';
    EXPECT_EQ(std::u16string(pool.getValueForId(id)), u"scratch");
    // The names took ids 1 to 300 and "scratch" took 301.
    EXPECT_EQ(pool.addOrFind(u""), 302u); // the empty text is a string like any other
}

TEST_F(StringPoolTest, IdChecks)
{
    XMLStringPool pool;
    pool.addOrFind(u"one");
    struct Case {
        unsigned int id;
        bool exists;
    };
    const Case cases[] = {{0, false}, {1, true}, {2, false}, {1000, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(pool.exists(c.id), c.exists) << c.id;
        // A valid id has no exception to look for.
        if (c.exists)
            continue;
        const std::u16string msg = expectThrowCode<IllegalArgumentException>(
            [&] { pool.getValueForId(c.id); }, XMLExcepts::IllegalStringPoolId);
        EXPECT_EQ(msg, u"illegal string pool id");
    }
}

TEST_F(StringPoolTest, FlushAllStartsOverAndReleasesMemory)
{
    TrackingMemoryManager mm;
    {
        XMLStringPool pool(109, &mm);
        // Adds the same 500 texts in the same order on each call, which is what makes the block
        // counts of two fills comparable.
        auto fill = [&] {
            for (int i = 0; i < 500; ++i)
                pool.addOrFind(numbered(u"long-enough-element-name-", i).c_str());
        };
        fill();
        const std::size_t filled = mm.liveBlocks();
        pool.flushAll();
        // Less, but not zero: the pool is still alive and may hold memory of its own. Zero is
        // expected only after its destructor.
        EXPECT_LT(mm.liveBlocks(), filled); // the texts went back
        EXPECT_EQ(pool.getStringCount(), 0u);
        EXPECT_FALSE(pool.exists(u"long-enough-element-name-1"));
        // The unsigned argument selects the overload that takes an id; the line before asks by
        // text.
        EXPECT_FALSE(pool.exists(1u));
        // This text had id 8 in the first fill. Getting 1 now shows that numbering starts over and
        // that no old entry is found.
        EXPECT_EQ(pool.addOrFind(u"long-enough-element-name-7"), 1u);
        // Drops that single text again, so the second fill starts from an empty pool as the first
        // one did.
        pool.flushAll();
        // Refilling comes back to the same footprint: nothing was lost.
        fill();
        EXPECT_EQ(mm.liveBlocks(), filled);
    }
    EXPECT_EQ(mm.liveBlocks(), 0u);
    EXPECT_EQ(mm.badFrees(), 0u);
}

class SynchronizedStringPoolTest : public InitializedSuite {};

TEST_F(SynchronizedStringPoolTest, OwnIdsContinueAfterConstantPool)
{
    XMLStringPool constant;
    constant.addOrFind(u"a");
    constant.addOrFind(u"b");
    XMLSynchronizedStringPool pool(&constant);

    // "b" is found in the constant pool and keeps id 2. "c" is new and gets 2 + 1 = 3, "d" gets 4,
    // and asking for "c" again gives 3 without adding anything.
    EXPECT_EQ(pool.addOrFind(u"b"), 2u);
    EXPECT_EQ(pool.addOrFind(u"c"), 3u);
    EXPECT_EQ(pool.addOrFind(u"d"), 4u);
    EXPECT_EQ(pool.addOrFind(u"c"), 3u);
    EXPECT_EQ(constant.getStringCount(), 2u); // the constant pool is left alone
    // The count covers both layers, two constant texts and two of its own.
    EXPECT_EQ(pool.getStringCount(), 4u);
    EXPECT_EQ(pool.getId(u"a"), 1u);
    EXPECT_EQ(pool.getId(u"d"), 4u);
    EXPECT_EQ(pool.getId(u"absent"), 0u);
    EXPECT_EQ(std::u16string(pool.getValueForId(1)), u"a");
    EXPECT_EQ(std::u16string(pool.getValueForId(3)), u"c");

    struct Case {
        unsigned int id;
        bool exists;
    };
    // Valid ids run from 1 to 4 across both layers. 2 is the last constant id and 4 the last own
    // one; 0 and 5 lie just outside.
    for (const Case& c : {Case{0, false}, Case{2, true}, Case{4, true}, Case{5, false}})
        EXPECT_EQ(pool.exists(c.id), c.exists) << c.id;
    EXPECT_TRUE(pool.exists(u"a"));
    EXPECT_TRUE(pool.exists(u"c"));
    EXPECT_FALSE(pool.exists(u"e"));
    expectThrowCode<IllegalArgumentException>([&] { pool.getValueForId(0); },
                                               XMLExcepts::IllegalStringPoolId);
    expectThrowCode<IllegalArgumentException>([&] { pool.getValueForId(5); },
                                               XMLExcepts::IllegalStringPoolId);

    // Only the pool's own texts go; the constant ones keep their ids. Id 3 stood for "c" before
    // and stands for "e" afterwards, so ids above the constant range must not be kept across a
    // flush.
    pool.flushAll();
    EXPECT_EQ(pool.getStringCount(), 2u);
    EXPECT_EQ(pool.getId(u"a"), 1u);
    EXPECT_EQ(pool.getId(u"c"), 0u);
    EXPECT_EQ(pool.addOrFind(u"e"), 3u);
}

TEST_F(SynchronizedStringPoolTest, ConcurrentAddersAgreeOnIds)
{
    XMLStringPool constant;
    constant.addOrFind(u"shared");
    XMLSynchronizedStringPool pool(&constant);

    const int kThreads = 4;
    const int kNames = 400;
    // Sized in full before any thread starts. Each thread writes only its own row and nothing is
    // resized, so the results need no lock.
    std::vector<std::vector<unsigned int>> seen(kThreads, std::vector<unsigned int>(kNames));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it. The references stay valid
        // because the threads are joined before this function ends.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kNames; ++i) {
                // Each thread walks the names from a different start.
                const int n = (i + t * 97) % kNames;
                // The starts are 0, 97, 194 and 291. Thread 1 wraps from 399 to 0 at i = 303, so
                // each thread still visits each name once and fills its whole row.
                seen[t][n] = pool.addOrFind(numbered(u"n", n).c_str());
                // The result is not needed; the call makes lookups by id run while other threads
                // are adding.
                pool.getValueForId(seen[t][n]);
            }
        });
    }
    for (std::thread& th : threads)
        th.join();

    EXPECT_EQ(pool.getStringCount(), static_cast<unsigned int>(kNames + 1));
    // "shared" holds id 1, so the names get 2 to 401. Index 401 needs 402 entries.
    std::vector<bool> used(kNames + 2, false);
    for (int n = 0; n < kNames; ++n) {
        const unsigned int id = seen[0][n];
        for (int t = 1; t < kThreads; ++t)
            EXPECT_EQ(seen[t][n], id);
        // The bounds are ASSERTs because id is used as an index just below. 400 distinct ids
        // within 400 possible values also prove that there are no gaps.
        ASSERT_GE(id, 2u);
        ASSERT_LE(id, static_cast<unsigned int>(kNames + 1));
        EXPECT_FALSE(used[id]);
        used[id] = true;
        EXPECT_EQ(std::u16string(pool.getValueForId(id)), numbered(u"n", n));
    }
}

class QNameTest : public InitializedSuite {};

TEST_F(QNameTest, RawNameSplitsAtFirstColon)
{
    struct Case {
        const XMLCh* raw;
        const XMLCh* prefix;
        const XMLCh* local;
    };
    // A colon at either end leaves an empty part and is no error. Colons after the first stay in
    // the local part, as in "p:q:r".
    const Case cases[] = {
        {u"a:b", u"a", u"b"},
        {u"b", u"", u"b"},
        {u"p:q:r", u"p", u"q:r"},
        {u":x", u"", u"x"},
        {u"x:", u"x", u""},
    };
    for (const Case& c : cases) {
        QName name(c.raw, 5);
        EXPECT_TRUE(XMLString::equals(name.getPrefix(), c.prefix)) << std::u16string(c.raw).size();
        EXPECT_TRUE(XMLString::equals(name.getLocalPart(), c.local));
        EXPECT_TRUE(XMLString::equals(name.getRawName(), c.raw));
        EXPECT_EQ(name.getURI(), 5u);
    }
}

TEST_F(QNameTest, RawNameFollowsEveryChange)
{
    QName name(u"p", u"local", 0);
    // Reading the raw name between the changes matters: a raw name kept from before a setter call
    // would show up as a mismatch at the next check.
    EXPECT_TRUE(XMLString::equals(name.getRawName(), u"p:local"));
    name.setLocalPart(u"a-much-longer-local-part");
    EXPECT_TRUE(XMLString::equals(name.getRawName(), u"p:a-much-longer-local-part"));
    // An empty prefix takes the colon away as well.
    name.setPrefix(u"");
    EXPECT_TRUE(XMLString::equals(name.getRawName(), u"a-much-longer-local-part"));
    // Only the first two units of "xyz" are used.
    name.setNPrefix(u"xyz", 2);
    EXPECT_TRUE(XMLString::equals(name.getRawName(), u"xy:a-much-longer-local-part"));
    name.setName(u"q:r", 3);
    EXPECT_TRUE(XMLString::equals(name.getRawName(), u"q:r"));
    name.setName(u"pre", u"loc", 4);
    EXPECT_TRUE(XMLString::equals(name.getRawName(), u"pre:loc"));
    EXPECT_EQ(name.getURI(), 4u);
    name.setNLocalPart(u"abcdef", 3);
    EXPECT_TRUE(XMLString::equals(name.getLocalPart(), u"abc"));

    // Setting a name from its own texts.
    name.setName(name.getRawName(), 4);
    // The text passed in was the name's own raw name, "pre:abc" by then. A setter that overwrote
    // its buffers before reading the argument would garble it; the same goes for the prefix passed
    // below.
    EXPECT_TRUE(XMLString::equals(name.getRawName(), u"pre:abc"));
    name.setLocalPart(name.getPrefix());
    EXPECT_TRUE(XMLString::equals(name.getRawName(), u"pre:pre"));

    QName copy(name);
    EXPECT_TRUE(XMLString::equals(copy.getRawName(), u"pre:pre"));
    EXPECT_EQ(copy.getURI(), 4u);
    QName other;
    other.setValues(name);
    EXPECT_TRUE(XMLString::equals(other.getLocalPart(), u"pre"));
}

TEST_F(QNameTest, Equality)
{
    struct Case {
        const XMLCh* raw1;
        unsigned int uri1;
        const XMLCh* raw2;
        unsigned int uri2;
        bool equal;
    };
    const Case cases[] = {
        {u"a:x", 7, u"b:x", 7, true},   // same URI and local part: prefixes ignored
        {u"a:x", 7, u"a:x", 8, false},  // URIs differ
        {u"a:x", 7, u"a:y", 7, false},
        {u"a:x", 0, u"a:x", 0, true},   // no URI: raw names
        {u"a:x", 0, u"b:x", 0, false},
        {u"x", 0, u"x", 0, true},
    };
    for (const Case& c : cases) {
        QName n1(c.raw1, c.uri1), n2(c.raw2, c.uri2);
        EXPECT_EQ(n1 == n2, c.equal) << c.uri1 << " " << c.uri2;
    }
    // Default-made names have a null prefix and URI 0, so the comparison has to cope with texts
    // that were never set.
    QName empty1, empty2;
    EXPECT_TRUE(empty1 == empty2);
    EXPECT_EQ(empty1.getURI(), 0u);
    EXPECT_EQ(empty1.getPrefix(), nullptr);
}

TEST_F(QNameTest, BuffersGrowOnlyForLongerTexts)
{
    TrackingMemoryManager mm;
    {
        QName name(u"p", u"l", 1, &mm);
        // Builds the raw name once before the baseline is taken, so that memory for this first one
        // is not counted below.
        name.getRawName();
        const std::size_t before = mm.allocations();
        for (int i = 0; i < 100; ++i) {
            name.setName(u"pp:short", 1); // fits the buffers of the first round
            name.getRawName();
        }
        // Three leaves room for one growth each of prefix, local part and raw name. Allocating on
        // every setName() would cost at least 100.
        EXPECT_LE(mm.allocations() - before, 3u);
        name.setLocalPart(u"a-local-part-longer-than-any-before");
        EXPECT_TRUE(XMLString::equals(name.getRawName(), u"pp:a-local-part-longer-than-any-before"));
    }
    EXPECT_EQ(mm.liveBlocks(), 0u);
    EXPECT_EQ(mm.badFrees(), 0u);
}

} // namespace
