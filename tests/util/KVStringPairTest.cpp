/*
 * Checks that a key and value pair owns copies of its texts and that it reuses its buffers. The
 * first test follows one pair through null, counted and self-referring texts, each step starting
 * from what the last one stored. The second counts allocations through a tracking manager.
 */
#include "ContainerTestSupport.hpp"

#include <tarkelc/util/KVStringPair.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <string>

using namespace tarkelc;

namespace {

class KVStringPairTest : public InitializedSuite {};

TEST_F(KVStringPairTest, StoresCopiesAndCountedTexts)
{
    KVStringPair empty;
    EXPECT_EQ(empty.getKey(), nullptr);
    EXPECT_EQ(empty.getValue(), nullptr);

    std::u16string key = u"name", value = u"value";
    KVStringPair pair(key.c_str(), value.c_str());
    // Changing the source afterwards shows that the pair does not point into it.
    key[0] = u'X';
    EXPECT_TRUE(XMLString::equals(pair.getKey(), u"name"));
    EXPECT_TRUE(XMLString::equals(pair.getValue(), u"value"));

    // Counted texts need no terminator at the count.
    const XMLCh raw[] = {u'a', u't', u't', u'=', u'v'};
    // Three units from the start give "att", and one unit from index 4 gives "v"; the '=' between
    // them is skipped.
    pair.set(raw, 3, raw + 4, 1);
    EXPECT_TRUE(XMLString::equals(pair.getKey(), u"att"));
    EXPECT_TRUE(XMLString::equals(pair.getValue(), u"v"));
    pair.setValue(nullptr);
    EXPECT_TRUE(XMLString::equals(pair.getValue(), u""));

    KVStringPair copy(pair);
    pair.setKey(u"changed");
    EXPECT_TRUE(XMLString::equals(copy.getKey(), u"att"));

    // A text taken from the pair itself.
    pair.setValue(pair.getKey() + 2);
    EXPECT_TRUE(XMLString::equals(pair.getValue(), u"anged"));
    // Source and destination are the same key here, so "changed" must be cut to "cha" without
    // losing its first units.
    pair.setKey(pair.getKey(), 3);
    EXPECT_TRUE(XMLString::equals(pair.getKey(), u"cha"));
}

TEST_F(KVStringPairTest, BuffersAreReusedUntilALongerTextArrives)
{
    TrackingMemoryManager mm;
    {
        KVStringPair pair(u"a-long-attribute-name", u"a-long-attribute-value", &mm);
        // Taken after construction, so only allocations made by later sets can show up as a
        // difference.
        const std::size_t before = mm.allocations();
        for (int i = 0; i < 50; ++i)
            pair.set(u"short", u"val");
        EXPECT_EQ(mm.allocations(), before);
        // Length 21 fills the 22 units; one more needs a new buffer.
        pair.setKey(u"a-long-attribute-nam");
        EXPECT_EQ(mm.allocations(), before);
        pair.setKey(u"a-long-attribute-name!");
        EXPECT_EQ(mm.allocations(), before + 1);
        EXPECT_TRUE(XMLString::equals(pair.getKey(), u"a-long-attribute-name!"));
    }
    EXPECT_EQ(mm.liveBlocks(), 0u);
    EXPECT_EQ(mm.badFrees(), 0u);
}

} // namespace
