/*
 * Exercises the library's hash containers: the one-key tables of references and of values, the
 * two-key table and set, their enumerators, and the string and pointer hashers. The fixtures keep
 * the library initialised around a suite, and most tests fill a container, change it, then compare
 * its contents, count and modulus with worked-out figures. Ownership is checked through the shared
 * counter Counted::sLive, so a test that uses it has to leave it at zero for the next one.
 * Allocation behaviour is checked through a TrackingMemoryManager passed to the container. The
 * containers hold the key pointers they are given, so the key text must outlive its entry.
 */
#include "ContainerTestSupport.hpp"

#include <tarkelc/util/IllegalArgumentException.hpp>
#include <tarkelc/util/NoSuchElementException.hpp>
#include <tarkelc/util/NullPointerException.hpp>
#include <tarkelc/util/Hash2KeysSetOf.hpp>
#include <tarkelc/util/RefHash2KeysTableOf.hpp>
#include <tarkelc/util/RefHashTableOf.hpp>
#include <tarkelc/util/SeededStringHasher.hpp>
#include <tarkelc/util/ValueHashTableOf.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <algorithm>
#include <string>
#include <vector>

using namespace tarkelc;

namespace {

// An empty fixture still gives these tests a suite of their own, so Initialize runs once before
// the first of them and Terminate once after the last.
class RefHashTableTest : public InitializedSuite {};

// Keys "k0", "k1", ... kept alive by the test.
std::vector<std::u16string> makeKeys(int count)
{
    std::vector<std::u16string> keys;
    for (int i = 0; i < count; ++i) {
        std::u16string key = u"k";
        // The decimal digits are plain ASCII, so widening them one by one gives the right UTF-16
        // units.
        for (char c : std::to_string(i))
            key += static_cast<char16_t>(c);
        keys.push_back(key);
    }
    // Tests pass c_str() of these elements to tables that hold on to the pointer. The vector must
    // therefore stay alive and unchanged while such a table is in use; short strings may keep
    // their text inside the element itself, so moving an element would move the text.
    return keys;
}

// The check comes before the insertion: when the count has reached modulus * 3 / 4 in integer
// arithmetic, the modulus m becomes 2 * m + 1 and the elements are rehashed.
TEST_F(RefHashTableTest, GrowthFollowsThreeQuarterRule)
{
    struct Case {
        XMLSize_t modulus;
        int puts;
        XMLSize_t expectedModulus;
    };
    // The row {1, 3, 7} grows twice: the first put sees 0 >= 0 and goes to 3, the second sees 1 <
    // 2, the third sees 2 >= 2 and goes to 7. For 29 the limit is 87 / 4 = 21, so the 21st put
    // sees a count of 20 and stays, while the 22nd sees 21 and goes to 59.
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
            // The key is taken from the value's own copy, so key and value share one lifetime once
            // the table owns the value.
            table.put(value->getKey(), value);
        }
        EXPECT_EQ(table.getHashModulus(), c.expectedModulus) << c.modulus << "/" << c.puts;
        EXPECT_EQ(table.getCount(), static_cast<XMLSize_t>(c.puts));
        // Every element is still found after rehashing.
        for (const std::u16string& key : keys)
            ASSERT_NE(table.get(key.c_str()), nullptr);
    }
    // The adopting tables went out of scope with each case, so a value lost in a rehash would show
    // here as still alive.
    EXPECT_EQ(Counted::sLive, 0);
}

// Names made of the blocks "bA" and "ag", which the plain string hash cannot
// tell apart, all hash alike there; the seeded hasher spreads them, and its
// table still finds each name.
TEST_F(RefHashTableTest, SeededHasherSpreadsNamesThatCollideInThePlainHash)
{
    std::vector<std::u16string> names;
    // Each of the eight bits picks one of two blocks, which gives 256 different names of 17 units.
    // For bits = 1 the first block is "bA" and the other seven are "ag".
    for (int bits = 0; bits < 256; ++bits) {
        std::u16string name = u"x";
        for (int i = 0; i < 8; ++i)
            name += (bits >> i) & 1 ? u"bA" : u"ag";
        names.push_back(name);
    }
    // This checks the premise first: without a full collision in the plain hash, the spread
    // measured below would prove nothing.
    const XMLSize_t plain = XMLString::hash(names[0].c_str(), 0);
    for (const std::u16string& n : names)
        ASSERT_EQ(XMLString::hash(n.c_str(), 0), plain) << "the fixture no longer collides";

    SeededStringHasher hasher;
    std::vector<XMLSize_t> buckets;
    for (const std::u16string& n : names) {
        // The copy has the same text at another address, so equal results show that the hash
        // depends on the content and not on the pointer.
        EXPECT_EQ(hasher.getHashVal(n.c_str(), 64), hasher.getHashVal(std::u16string(n).c_str(), 64));
        buckets.push_back(hasher.getHashVal(n.c_str(), 64));
    }
    // std::unique drops only neighbouring duplicates, so the bucket numbers must be sorted before
    // the distinct ones can be counted.
    std::sort(buckets.begin(), buckets.end());
    const auto distinct = std::unique(buckets.begin(), buckets.end()) - buckets.begin();
    // An even spread of 256 names would leave about 64 * (63/64)^256, roughly one, of the 64
    // buckets empty. Asking for more than 32 leaves wide room for chance, while a hash that
    // collides on these names would fill a single bucket.
    EXPECT_GT(distinct, 32) << "256 names in 64 buckets";

    RefHashTableOf<int, SeededStringHasher> table(17, false);
    // Sized in full before the puts, because the table stores the addresses of these elements and
    // a reallocation would invalidate them.
    std::vector<int> values(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        table.put(names[i].c_str(), &values[i]);
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(table.get(names[i].c_str()), &values[i]);
    // A shortened form of the first name, never put itself, must not match.
    EXPECT_FALSE(table.containsKey(u"xag"));
}

// Tables hash a name either as a terminated text or as counted units; both
// forms must give one value, or a name put one way is not found the other.
TEST(SeededHasher, TextAndCountedUnitsHashAlike)
{
    // One seed serves all the calls below, since values are comparable only under the same seed.
    const std::uint64_t seed = SeededStringHasher::seed();
    const std::u16string texts[] = {u"", u"a", u"ab", u"abc", u"abcd", u"p:local", u"\u00e9t\u00e9!"};
    for (const std::u16string& t : texts) {
        // No text here is 99 units long, so the length check passes only if hashText really writes
        // the length, including 0 for the empty text.
        XMLSize_t len = 99;
        const std::uint64_t h = SeededStringHasher::hashText(t.c_str(), len, seed);
        EXPECT_EQ(len, t.size());
        EXPECT_EQ(h, SeededStringHasher::hashUnits(t.data(), t.size(), seed)) << t.size();
    }
    // Lengths are part of the value: a prefix of a name is another key.
    XMLSize_t len;
    EXPECT_NE(SeededStringHasher::hashText(u"ab", len, seed), SeededStringHasher::hashText(u"a", len, seed));
}

TEST_F(RefHashTableTest, PutOnExistingKeyReplaces)
{
    // Both ownership modes run the same steps; only the moment at which the replaced value dies
    // differs.
    for (bool adopt : {true, false}) {
        Counted* v1 = new Counted(u"a", 1);
        Counted* v2 = new Counted(u"a", 2);
        {
            RefHashTableOf<Counted> table(7, adopt);
            table.put(v1->getKey(), v1);
            // An adopting table must notice that old and new value are the same object; deleting
            // the old one first would leave it holding a dead pointer.
            table.put(v1->getKey(), v1); // the same object again stays alive
            EXPECT_EQ(Counted::sLive, 2);
            // When the table adopts, v1 is deleted here together with the text its key pointed to.
            // The lookup of "a" below then relies on the entry having taken over v2's key as well
            // as its value.
            table.put(v2->getKey(), v2);
            EXPECT_EQ(Counted::sLive, adopt ? 1 : 2) << adopt;
            EXPECT_EQ(table.getCount(), 1u);
            EXPECT_EQ(table.get(u"a"), v2);
        }
        // A table that does not adopt leaves both values alive when it is destroyed, so the test
        // deletes them itself.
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
    // Removing a key from an adopting table also deletes its value, which takes the live count
    // from 3 to 2.
    table.removeKey(u"y");
    EXPECT_EQ(Counted::sLive, 2);
    EXPECT_FALSE(table.containsKey(u"y"));
    EXPECT_EQ(table.getCount(), 2u);

    // Orphaning takes the entry out but hands the value to the caller, who must delete it from
    // then on.
    Counted* orphan = table.orphanKey(u"x");
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(orphan->fKey, u"x");
    EXPECT_EQ(Counted::sLive, 2); // not deleted
    delete orphan;

    delete table.orphanKey(u"z");
    EXPECT_TRUE(table.isEmpty());
    EXPECT_EQ(Counted::sLive, 0);

    // Removing or orphaning an absent key throws, whereas get answers with null. The message is
    // compared too, so the text behind the code is pinned down along with the code.
    const std::u16string msg1 = expectThrowCode<NoSuchElementException>(
        [&] { table.removeKey(u"none"); }, XMLExcepts::NoSuchKeyInHashTable);
    EXPECT_EQ(msg1, u"no such key in hash table");
    expectThrowCode<NoSuchElementException>([&] { table.orphanKey(u"none"); },
                                            XMLExcepts::NoSuchKeyInHashTable);
}

TEST_F(RefHashTableTest, ZeroModulusIsRejected)
{
    // The constructor itself throws, so no table ever exists with a modulus that bucket numbers
    // could not be reduced by.
    const std::u16string msg = expectThrowCode<IllegalArgumentException>(
        [] { RefHashTableOf<Counted> table(0); }, XMLExcepts::ZeroHashModulus);
    EXPECT_EQ(msg, u"zero hash modulus");
}

TEST_F(RefHashTableTest, RemoveAllKeepsModulusAndReusesElements)
{
    // Declared before the table so that it is destroyed after it: the table's destructor still
    // returns its storage to this manager.
    TrackingMemoryManager mm;
    const std::vector<std::u16string> keys = makeKeys(40);
    RefHashTableOf<Counted> table(3, true, &mm);
    auto fill = [&] {
        for (const std::u16string& key : keys) {
            // The value comes from the same manager as the table, so it shows up in the allocation
            // count, and deleting it gives the block back there.
            Counted* value = new (&mm) Counted(key.c_str());
            table.put(value->getKey(), value);
        }
    };
    fill();
    // Forty puts take the modulus from 3 through 7, 15 and 31 to 63, whose limit of 47 is not
    // reached. The refill therefore has no reason to grow the table again.
    const XMLSize_t modulus = table.getHashModulus();
    table.removeAll();
    EXPECT_TRUE(table.isEmpty());
    EXPECT_EQ(table.getHashModulus(), modulus);
    EXPECT_EQ(Counted::sLive, 0);
    EXPECT_FALSE(table.containsKey(keys[0].c_str()));

    // Refilling to the same size needs only the values themselves.
    const std::size_t before = mm.allocations();
    fill();
    // Forty values cost exactly forty allocations, so the bucket array and the entries of the
    // first filling were kept by removeAll and used again. The strings inside the values use the
    // standard allocator and are not counted.
    EXPECT_EQ(mm.allocations() - before, keys.size());
    table.removeAll();
    EXPECT_EQ(mm.badFrees(), 0u);
}

TEST_F(RefHashTableTest, TransferElementMovesValueToNewKey)
{
    // The values live on the stack, so the table below must not adopt them.
    Counted a(u"a", 1), b(u"b", 2);
    RefHashTableOf<Counted> table(7, false);
    table.put(u"a", &a);
    table.put(u"b", &b);
    table.transferElement(u"a", u"c");
    EXPECT_FALSE(table.containsKey(u"a"));
    EXPECT_EQ(table.get(u"c"), &a);
    EXPECT_EQ(table.getCount(), 2u);
    // Moving onto an occupied key drops the entry that was there, so the count falls from 2 to 1.
    table.transferElement(u"c", u"b"); // replaces what "b" held
    EXPECT_EQ(table.get(u"b"), &a);
    EXPECT_EQ(table.getCount(), 1u);
    // Unlike removeKey and orphanKey, a transfer from an absent key does nothing and does not
    // throw.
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
    // With modulus 3 and two elements the next put has to grow first. Failing the very next
    // allocation hits that growth, which must not have touched the old buckets, the count or the
    // modulus by then.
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
    // The order wanted is by ascending bucket, then by descending put index, since a new entry
    // goes to the head of its bucket's chain. If k1 and k4 shared a bucket, k4 would come first.
    std::stable_sort(expected.begin(), expected.end(), [&](int l, int r) {
        const XMLSize_t bl = XMLString::hash(keys[l].c_str(), 11);
        const XMLSize_t br = XMLString::hash(keys[r].c_str(), 11);
        return bl != br ? bl < br : l > r;
    });

    // Two independent enumerators over the unchanged table walk in the same order, so one can
    // supply the keys and the other the values.
    RefHashTableOfEnumerator<Counted> keysEnum(&table);
    RefHashTableOfEnumerator<Counted> valuesEnum(&table);
    for (int index : expected) {
        ASSERT_TRUE(keysEnum.hasMoreElements());
        // This compares addresses, not text: the enumerator hands back the very pointer that was
        // put.
        EXPECT_EQ(static_cast<const XMLCh*>(keysEnum.nextElementKey()), keys[index].c_str());
        EXPECT_EQ(&valuesEnum.nextElement(), &values[index]);
    }
    EXPECT_FALSE(keysEnum.hasMoreElements());
    // valuesEnum took one step for each step of keysEnum, so it too stands at the end, and a
    // further step must throw.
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
        // Both enumerators refer to the same table. The copy is destroyed first and must leave the
        // table alone, since the owner deletes it right afterwards.
        RefHashTableOfEnumerator<Counted> copy(owner); // a copy does not own
        EXPECT_EQ(copy.nextElement().fKey, u"v");
    }
    EXPECT_EQ(Counted::sLive, 0);
}

} // namespace

namespace {

class TwoKeyTableTest : public InitializedSuite {};

// The two-key containers grow when the count has reached four times the modulus m, checked before
// the insertion, and m then becomes 8 * m + 1. From 1 the fifth put gives 9, and from 9 the 37th
// put, which sees 36 elements, gives 73.
TEST_F(TwoKeyTableTest, GrowthAtFourPerBucket)
{
    struct Case {
        XMLSize_t modulus;
        int puts;
        XMLSize_t expected;
    };
    const Case cases[] = {{1, 4, 1}, {1, 5, 9}, {9, 36, 9}, {9, 37, 73}};
    for (const Case& c : cases) {
        RefHash2KeysTableOf<Counted> table(c.modulus, true);
        // The set gets the same pairs as the table, so both are held to the same growth rule.
        Hash2KeysSetOf<StringHasher> set(c.modulus);
        for (int i = 0; i < c.puts; ++i) {
            // One first key with many second keys: matches need both.
            table.put(u"same", i, new Counted(u"same", i));
            set.put(u"same", i);
        }
        EXPECT_EQ(table.getHashModulus(), c.expected) << c.modulus << "/" << c.puts;
        EXPECT_EQ(set.getHashModulus(), c.expected);
        EXPECT_EQ(table.getCount(), static_cast<XMLSize_t>(c.puts));
        EXPECT_EQ(set.getCount(), static_cast<XMLSize_t>(c.puts));
        for (int i = 0; i < c.puts; ++i) {
            ASSERT_NE(table.get(u"same", i), nullptr);
            EXPECT_EQ(table.get(u"same", i)->fValue, i);
            EXPECT_TRUE(set.containsKey(u"same", i));
        }
        // The second keys run from 0 to puts - 1, so this asks for a pair whose first key exists
        // but whose second does not.
        EXPECT_EQ(table.get(u"same", c.puts), nullptr);
        EXPECT_FALSE(set.containsKey(u"other", 0));
    }
    EXPECT_EQ(Counted::sLive, 0);
}

TEST_F(TwoKeyTableTest, ReplaceRemoveOrphanAndTransfer)
{
    RefHash2KeysTableOf<Counted> table(5, true);
    table.put(u"a", 1, new Counted(u"a", 10));
    table.put(u"a", 2, new Counted(u"a", 20));
    table.put(u"b", 1, new Counted(u"b", 30));
    table.put(u"a", 1, new Counted(u"a", 11)); // replaces and deletes the first
    // Four values were created and one replaced, which leaves (a, 1), (a, 2) and (b, 1).
    EXPECT_EQ(Counted::sLive, 3);
    EXPECT_EQ(table.get(u"a", 1)->fValue, 11);

    Counted* orphan = table.orphanKey(u"a", 2);
    EXPECT_EQ(orphan->fValue, 20);
    delete orphan;
    table.removeKey(u"b", 1);
    EXPECT_EQ(Counted::sLive, 1);
    expectThrowCode<NoSuchElementException>([&] { table.removeKey(u"b", 1); },
                                            XMLExcepts::NoSuchKeyInHashTable);
    // The first key "a" is still present with second key 1, so this shows that a match needs both
    // keys.
    expectThrowCode<NoSuchElementException>([&] { table.orphanKey(u"a", 3); },
                                            XMLExcepts::NoSuchKeyInHashTable);

    // Every element under "x" moves to "y" with its second key; (y, 1)
    // already there is replaced.
    table.put(u"x", 1, new Counted(u"x", 1));
    table.put(u"x", 2, new Counted(u"x", 2));
    table.put(u"y", 1, new Counted(u"y", 99));
    // Before the move there are four entries: (a, 1), (x, 1), (x, 2) and (y, 1). The value 99
    // under (y, 1) is deleted when (x, 1) lands on it, so both the count and the live objects end
    // at three.
    table.transferElement(u"x", u"y");
    EXPECT_FALSE(table.containsKey(u"x", 1));
    EXPECT_FALSE(table.containsKey(u"x", 2));
    EXPECT_EQ(table.get(u"y", 1)->fValue, 1);
    EXPECT_EQ(table.get(u"y", 2)->fValue, 2);
    EXPECT_EQ(table.getCount(), 3u);
    EXPECT_EQ(Counted::sLive, 3);
    table.removeAll();
    EXPECT_TRUE(table.isEmpty());
    EXPECT_EQ(Counted::sLive, 0);
}

TEST_F(TwoKeyTableTest, EnumeratorsGiveBothKeys)
{
    RefHash2KeysTableOf<Counted> table(3, true);
    Hash2KeysSetOf<StringHasher> set(3);
    const XMLCh* names[] = {u"p", u"q", u"r"};
    // The second key is the index of the first key's name, so each pair an enumerator returns can
    // be checked against itself, whatever the order of the walk.
    for (int i = 0; i < 3; ++i) {
        table.put(names[i], i, new Counted(names[i], i));
        set.put(names[i], i);
    }
    RefHash2KeysTableOfEnumerator<Counted> tableKeys(&table);
    RefHash2KeysTableOfEnumerator<Counted> tableValues(&table);
    Hash2KeysSetOfEnumerator<StringHasher> setKeys(&set);
    int seen = 0;
    while (tableKeys.hasMoreElements()) {
        const void* key1 = nullptr;
        int key2 = -1;
        tableKeys.nextElementKey(key1, key2);
        const Counted& value = tableValues.nextElement();
        // The first key comes back as the pointer that was put, so comparing addresses is enough.
        EXPECT_EQ(key1, names[key2]);
        EXPECT_EQ(value.fValue, key2);

        const void* setKey1 = nullptr;
        int setKey2 = -1;
        setKeys.nextElementKey(setKey1, setKey2);
        EXPECT_EQ(setKey1, names[setKey2]);
        // One bit is set for each second key met; 1 + 2 + 4 = 7 means that all three entries were
        // visited.
        seen |= 1 << key2;
    }
    EXPECT_EQ(seen, 7);
    // The set's enumerator took one step per table entry, so being at its end here shows that the
    // set holds no further pairs.
    EXPECT_FALSE(setKeys.hasMoreElements());
    const void* k1;
    int k2;
    expectThrowCode<NoSuchElementException>([&] { setKeys.nextElementKey(k1, k2); },
                                            XMLExcepts::NoMoreElementsInEnumerator);
    expectThrowCode<NullPointerException>(
        [] { Hash2KeysSetOfEnumerator<StringHasher> e(nullptr); }, XMLExcepts::NULLPointer);
    expectThrowCode<NullPointerException>(
        [] { RefHash2KeysTableOfEnumerator<Counted> e(nullptr); }, XMLExcepts::NULLPointer);
}

TEST_F(TwoKeyTableTest, SetAddsOnceAndRefillsWithoutAllocating)
{
    TrackingMemoryManager mm;
    Hash2KeysSetOf<StringHasher> set(7, &mm);
    // The result tells whether the pair was added: true for a new one, false when it was already
    // there. The same name with second key 1 counts as a new pair.
    EXPECT_TRUE(set.putIfNotPresent(u"name", 0));
    EXPECT_FALSE(set.putIfNotPresent(u"name", 0));
    EXPECT_TRUE(set.putIfNotPresent(u"name", 1));
    set.removeKey(u"name", 0);
    EXPECT_FALSE(set.containsKey(u"name", 0));
    expectThrowCode<NoSuchElementException>([&] { set.removeKey(u"name", 0); },
                                            XMLExcepts::NoSuchKeyInHashTable);

    // One tag's attributes after another: warm, the set allocates nothing.
    const std::vector<std::u16string> keys = makeKeys(20);
    // This filling brings the set to 21 pairs, counting the (name, 1) left from above, which is
    // below the growth limit of 4 * 7 = 28. The rounds below hold at most 20, so they need neither
    // more entries nor more buckets.
    for (const std::u16string& key : keys)
        set.put(key.c_str(), 3);
    set.removeAll();
    const std::size_t before = mm.allocations();
    // In round 3 the pairs equal those of the first filling. putIfNotPresent returns true for them
    // only if removeAll really emptied the set while keeping its entries for reuse.
    for (int round = 0; round < 10; ++round) {
        for (const std::u16string& key : keys)
            ASSERT_TRUE(set.putIfNotPresent(key.c_str(), round));
        set.removeAll();
    }
    EXPECT_EQ(mm.allocations(), before);
}

class ValueHashTableTest : public InitializedSuite {};

TEST_F(ValueHashTableTest, CopiesValuesAndRejectsMissingKeys)
{
    ValueHashTableOf<XMLCh> entities(11);
    const XMLCh* names[] = {u"amp", u"lt", u"gt", u"quot", u"apos"};
    const XMLCh chars[] = {u'&', u'<', u'>', u'"', u'\''};
    for (int i = 0; i < 5; ++i)
        entities.put(names[i], chars[i]);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(entities.get(names[i]), chars[i]);
    // Putting an existing key overwrites the stored value, and the count stays at five.
    entities.put(u"lt", u'L');
    EXPECT_EQ(entities.get(u"lt"), u'L');
    EXPECT_EQ(entities.getCount(), 5u);

    // A table of values has no null to return for an absent key, so get throws here where the
    // reference table returns null.
    const std::u16string msg = expectThrowCode<NoSuchElementException>(
        [&] { entities.get(u"nbsp"); }, XMLExcepts::NoSuchKeyInHashTable);
    EXPECT_EQ(msg, u"no such key in hash table");
    expectThrowCode<NoSuchElementException>([&] { entities.removeKey(u"nbsp"); },
                                            XMLExcepts::NoSuchKeyInHashTable);
    entities.removeKey(u"amp");
    EXPECT_FALSE(entities.containsKey(u"amp"));

    // Keys and values walked side by side match what was stored.
    const XMLCh expected[] = {0, u'L', u'>', u'"', u'\''};
    // expected[0] is only a filler, because "amp" was removed above; visited records which of the
    // names the walk met.
    int visited = 0;
    ValueHashTableOfEnumerator<XMLCh> keysEnum(&entities);
    ValueHashTableOfEnumerator<XMLCh> valuesEnum(&entities);
    while (keysEnum.hasMoreElements()) {
        const XMLCh* key = static_cast<const XMLCh*>(keysEnum.nextElementKey());
        const XMLCh value = valuesEnum.nextElement();
        int index = 0;
        // The key is looked up by its text. An unknown key leaves index at 5, and the assertion
        // after the loop then stops the test before expected is read past its end.
        while (index < 5 && !XMLString::equals(key, names[index]))
            ++index;
        ASSERT_LT(index, 5);
        EXPECT_EQ(value, expected[index]);
        visited |= 1 << index;
    }
    // 0x1E has bits 1 to 4 set, so the four remaining names were all met and the removed "amp" at
    // bit 0 was not.
    EXPECT_EQ(visited, 0x1E);
    expectThrowCode<IllegalArgumentException>([] { ValueHashTableOf<int> t(0); },
                                              XMLExcepts::ZeroHashModulus);
}

TEST_F(ValueHashTableTest, GrowsLikeTheReferenceTable)
{
    const std::vector<std::u16string> keys = makeKeys(6);
    ValueHashTableOf<int> table(3);
    for (int i = 0; i < 3; ++i)
        table.put(keys[i].c_str(), i);
    // The same figures as for the reference table: the third put sees 2 >= 9 / 4 and goes to 7,
    // and the sixth sees 5 >= 21 / 4 and goes to 15.
    EXPECT_EQ(table.getHashModulus(), 7u);
    for (int i = 3; i < 6; ++i)
        table.put(keys[i].c_str(), i);
    EXPECT_EQ(table.getHashModulus(), 15u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(table.get(keys[i].c_str()), i);
}

TEST_F(ValueHashTableTest, PointerKeysHashByAddress)
{
    // All cells hold the same number, so only their addresses can tell the keys apart.
    int cells[4] = {0, 0, 0, 0};
    RefHashTableOf<int, PtrHasher> byAddress(131, false);
    for (int& cell : cells)
        byAddress.put(&cell, &cell);
    // Equal contents, different addresses: four keys.
    EXPECT_EQ(byAddress.getCount(), 4u);
    EXPECT_EQ(byAddress.get(&cells[2]), &cells[2]);
    int other = 0;
    // This variable also holds 0, but its address was never put, so the lookup finds nothing.
    EXPECT_EQ(byAddress.get(&other), nullptr);
    // The bucket is the address modulo the table's modulus, so it can differ from one run to the
    // next and is computed here rather than written down.
    EXPECT_EQ(PtrHasher().getHashVal(&cells[1], 131),
              reinterpret_cast<std::uintptr_t>(&cells[1]) % 131);
}

} // namespace
