#include "ContainerTestSupport.hpp"

#include <tarkelc/util/IllegalArgumentException.hpp>
#include <tarkelc/util/NoSuchElementException.hpp>
#include <tarkelc/util/NullPointerException.hpp>
#include <tarkelc/util/RefHashTableOf.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <algorithm>
#include <string>
#include <vector>

using namespace tarkelc;

namespace {

class RefHashTableTest : public InitializedSuite {};

// Keys "k0", "k1", ... kept alive by the test.
std::vector<std::u16string> makeKeys(int count)
{
    std::vector<std::u16string> keys;
    for (int i = 0; i < count; ++i) {
        std::u16string key = u"k";
        for (char c : std::to_string(i))
            key += static_cast<char16_t>(c);
        keys.push_back(key);
    }
    return keys;
}

TEST_F(RefHashTableTest, GrowthFollowsThreeQuarterRule)
{
    struct Case {
        XMLSize_t modulus;
        int puts;
        XMLSize_t expectedModulus;
    };
    const Case cases[] = {
        {3, 2, 3},  // 2 elements: no growth yet
        {3, 3, 7},  // count 2 reaches 3*3/4 before the third put
        {3, 6, 15}, // count 5 reaches 7*3/4 before the sixth
        {1, 1, 3},  // 1*3/4 is 0: the first put already grows
        {1, 3, 7},
        {29, 21, 29},
        {29, 22, 59},
    };
    for (const Case& c : cases) {
        const std::vector<std::u16string> keys = makeKeys(c.puts);
        RefHashTableOf<Counted> table(c.modulus, true);
        for (const std::u16string& key : keys) {
            Counted* value = new Counted(key.c_str());
            table.put(value->getKey(), value);
        }
        EXPECT_EQ(table.getHashModulus(), c.expectedModulus) << c.modulus << "/" << c.puts;
        EXPECT_EQ(table.getCount(), static_cast<XMLSize_t>(c.puts));
        // Every element is still found after rehashing.
        for (const std::u16string& key : keys)
            ASSERT_NE(table.get(key.c_str()), nullptr);
    }
    EXPECT_EQ(Counted::sLive, 0);
}

TEST_F(RefHashTableTest, PutOnExistingKeyReplaces)
{
    for (bool adopt : {true, false}) {
        Counted* v1 = new Counted(u"a", 1);
        Counted* v2 = new Counted(u"a", 2);
        {
            RefHashTableOf<Counted> table(7, adopt);
            table.put(v1->getKey(), v1);
            table.put(v1->getKey(), v1); // the same object again stays alive
            EXPECT_EQ(Counted::sLive, 2);
            table.put(v2->getKey(), v2);
            EXPECT_EQ(Counted::sLive, adopt ? 1 : 2) << adopt;
            EXPECT_EQ(table.getCount(), 1u);
            EXPECT_EQ(table.get(u"a"), v2);
        }
        if (!adopt) {
            EXPECT_EQ(Counted::sLive, 2);
            delete v1;
            delete v2;
        }
        EXPECT_EQ(Counted::sLive, 0);
    }
}

TEST_F(RefHashTableTest, RemovalAndOrphaning)
{
    RefHashTableOf<Counted> table(5, true);
    for (const char16_t* key : {u"x", u"y", u"z"}) {
        Counted* value = new Counted(key);
        table.put(value->getKey(), value);
    }
    table.removeKey(u"y");
    EXPECT_EQ(Counted::sLive, 2);
    EXPECT_FALSE(table.containsKey(u"y"));
    EXPECT_EQ(table.getCount(), 2u);

    Counted* orphan = table.orphanKey(u"x");
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(orphan->fKey, u"x");
    EXPECT_EQ(Counted::sLive, 2); // not deleted
    delete orphan;

    delete table.orphanKey(u"z");
    EXPECT_TRUE(table.isEmpty());
    EXPECT_EQ(Counted::sLive, 0);

    const std::u16string msg1 = expectThrowCode<NoSuchElementException>(
        [&] { table.removeKey(u"none"); }, XMLExcepts::NoSuchKeyInHashTable);
    EXPECT_EQ(msg1, u"no such key in hash table");
    expectThrowCode<NoSuchElementException>([&] { table.orphanKey(u"none"); },
                                            XMLExcepts::NoSuchKeyInHashTable);
}

TEST_F(RefHashTableTest, ZeroModulusIsRejected)
{
    const std::u16string msg = expectThrowCode<IllegalArgumentException>(
        [] { RefHashTableOf<Counted> table(0); }, XMLExcepts::ZeroHashModulus);
    EXPECT_EQ(msg, u"zero hash modulus");
}

TEST_F(RefHashTableTest, RemoveAllKeepsModulusAndReusesElements)
{
    TrackingMemoryManager mm;
    const std::vector<std::u16string> keys = makeKeys(40);
    RefHashTableOf<Counted> table(3, true, &mm);
    auto fill = [&] {
        for (const std::u16string& key : keys) {
            Counted* value = new (&mm) Counted(key.c_str());
            table.put(value->getKey(), value);
        }
    };
    fill();
    const XMLSize_t modulus = table.getHashModulus();
    table.removeAll();
    EXPECT_TRUE(table.isEmpty());
    EXPECT_EQ(table.getHashModulus(), modulus);
    EXPECT_EQ(Counted::sLive, 0);
    EXPECT_FALSE(table.containsKey(keys[0].c_str()));

    // Refilling to the same size needs only the values themselves.
    const std::size_t before = mm.allocations();
    fill();
    EXPECT_EQ(mm.allocations() - before, keys.size());
    table.removeAll();
    EXPECT_EQ(mm.badFrees(), 0u);
}

TEST_F(RefHashTableTest, TransferElementMovesValueToNewKey)
{
    Counted a(u"a", 1), b(u"b", 2);
    RefHashTableOf<Counted> table(7, false);
    table.put(u"a", &a);
    table.put(u"b", &b);
    table.transferElement(u"a", u"c");
    EXPECT_FALSE(table.containsKey(u"a"));
    EXPECT_EQ(table.get(u"c"), &a);
    EXPECT_EQ(table.getCount(), 2u);
    table.transferElement(u"c", u"b"); // replaces what "b" held
    EXPECT_EQ(table.get(u"b"), &a);
    EXPECT_EQ(table.getCount(), 1u);
    table.transferElement(u"missing", u"d");
    EXPECT_EQ(table.getCount(), 1u);
}

TEST_F(RefHashTableTest, GrowthFailureLeavesTableUnchanged)
{
    TrackingMemoryManager mm;
    const std::vector<std::u16string> keys = makeKeys(3);
    Counted values[3];
    RefHashTableOf<Counted> table(3, false, &mm);
    table.put(keys[0].c_str(), &values[0]);
    table.put(keys[1].c_str(), &values[1]);
    mm.failAfter(0);
    EXPECT_THROW(table.put(keys[2].c_str(), &values[2]), OutOfMemoryException);
    mm.failAfter(-1);
    EXPECT_EQ(table.getHashModulus(), 3u);
    EXPECT_EQ(table.getCount(), 2u);
    EXPECT_EQ(table.get(keys[0].c_str()), &values[0]);
    EXPECT_EQ(table.get(keys[1].c_str()), &values[1]);
    EXPECT_FALSE(table.containsKey(keys[2].c_str()));
}

TEST_F(RefHashTableTest, EnumeratorWalksBucketsInIndexOrderHeadFirst)
{
    const std::vector<std::u16string> keys = makeKeys(6);
    Counted values[6];
    RefHashTableOf<Counted> table(11, false); // 6 < 11*3/4: no rehash
    for (int i = 0; i < 6; ++i)
        table.put(keys[i].c_str(), &values[i]);

    // Expected: by bucket, and inside a bucket the latest put first.
    std::vector<int> expected(6);
    for (int i = 0; i < 6; ++i)
        expected[i] = i;
    std::stable_sort(expected.begin(), expected.end(), [&](int l, int r) {
        const XMLSize_t bl = XMLString::hash(keys[l].c_str(), 11);
        const XMLSize_t br = XMLString::hash(keys[r].c_str(), 11);
        return bl != br ? bl < br : l > r;
    });

    RefHashTableOfEnumerator<Counted> keysEnum(&table);
    RefHashTableOfEnumerator<Counted> valuesEnum(&table);
    for (int index : expected) {
        ASSERT_TRUE(keysEnum.hasMoreElements());
        EXPECT_EQ(static_cast<const XMLCh*>(keysEnum.nextElementKey()), keys[index].c_str());
        EXPECT_EQ(&valuesEnum.nextElement(), &values[index]);
    }
    EXPECT_FALSE(keysEnum.hasMoreElements());
    const std::u16string msg = expectThrowCode<NoSuchElementException>(
        [&] { valuesEnum.nextElement(); }, XMLExcepts::NoMoreElementsInEnumerator);
    EXPECT_EQ(msg, u"no more elements in enumerator");

    valuesEnum.Reset();
    EXPECT_EQ(&valuesEnum.nextElement(), &values[expected[0]]);
}

TEST_F(RefHashTableTest, EnumeratorErrorsAndOwnership)
{
    const std::u16string msg = expectThrowCode<NullPointerException>(
        [] { RefHashTableOfEnumerator<Counted> e(nullptr); }, XMLExcepts::NULLPointer);
    EXPECT_EQ(msg, u"NULL pointer");

    {
        RefHashTableOf<Counted> empty(3);
        RefHashTableOfEnumerator<Counted> e(&empty);
        EXPECT_FALSE(e.hasMoreElements());
        expectThrowCode<NoSuchElementException>([&] { e.nextElementKey(); },
                                                XMLExcepts::NoMoreElementsInEnumerator);
    }

    // An owning enumerator deletes the table, and the table its values.
    RefHashTableOf<Counted>* table = new RefHashTableOf<Counted>(3, true);
    Counted* value = new Counted(u"v");
    table->put(value->getKey(), value);
    {
        RefHashTableOfEnumerator<Counted> owner(table, true);
        RefHashTableOfEnumerator<Counted> copy(owner); // a copy does not own
        EXPECT_EQ(copy.nextElement().fKey, u"v");
    }
    EXPECT_EQ(Counted::sLive, 0);
}

} // namespace
