/*
 * Checks two pools that number the elements put into them, together with their enumerators. A
 * successful put() returns an id counted from 1 and leaves the same number in the element's fId;
 * the tests then look elements up by key and by id to see that both routes lead to the same
 * object. The static count Counted::sLive shows which elements a pool has deleted, and so who owns
 * them. Error cases check the exception type together with its code.
 */
#include "ContainerTestSupport.hpp"

#include <tarkelc/util/IllegalArgumentException.hpp>
#include <tarkelc/util/NameIdPool.hpp>
#include <tarkelc/util/NoSuchElementException.hpp>
#include <tarkelc/util/NullPointerException.hpp>
#include <tarkelc/util/RefHash3KeysIdPool.hpp>

#include <string>
#include <vector>

using namespace tarkelc;

namespace {

class PoolTest : public InitializedSuite {};

// Gives a distinct key for each number, such as u"e12" for 12. std::to_string() yields narrow
// text, so the digits are widened one at a time. Distinct keys matter because NameIdPool refuses a
// second element with a key it already holds.
std::u16string poolName(int n)
{
    std::u16string text = u"e";
    for (char c : std::to_string(n))
        text += static_cast<char16_t>(c);
    return text;
}

TEST_F(PoolTest, NameIdPoolIdsAreDenseAndStable)
{
    struct Case {
        XMLSize_t initSize;
        int count;
    };
    // Sizes that force the id array to grow, from the smallest up.
    const Case cases[] = {{1, 40}, {2, 40}, {0, 300}, {128, 1000}};
    for (const Case& c : cases) {
        // With a modulus of 7 and at least 40 names, some names must share a bucket, so lookups by
        // key also have to tell colliding names apart.
        NameIdPool<Counted> pool(7, c.initSize);
        std::vector<Counted*> elems;
        for (int i = 0; i < c.count; ++i) {
            Counted* elem = new Counted(poolName(i).c_str(), i);
            EXPECT_EQ(pool.put(elem), static_cast<XMLSize_t>(i + 1));
            EXPECT_EQ(elem->fId, static_cast<XMLSize_t>(i + 1));
            // These are plain pointers for comparing addresses. The pool owns the elements, so
            // they are good only until the end of this round.
            elems.push_back(elem);
        }
        EXPECT_EQ(pool.getIdCount(), static_cast<XMLSize_t>(c.count));
        // Looks everything up again after the last put(), so an element lost or moved to another
        // id while the array grew would be noticed.
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(pool.getById(i + 1), elems[i]);
            EXPECT_EQ(pool.getByKey(poolName(i).c_str()), elems[i]);
        }
        EXPECT_TRUE(pool.containsKey(u"e0"));
        EXPECT_EQ(pool.getByKey(u"absent"), nullptr);
    }
    EXPECT_EQ(Counted::sLive, 0); // the pools deleted their elements
}

TEST_F(PoolTest, NameIdPoolErrors)
{
    NameIdPool<Counted> pool(11, 4);
    pool.put(new Counted(u"dup"));
    // Lives on the stack: a refused element has to stay with the caller, since a pool that kept it
    // would later delete an object that was never allocated with new.
    Counted second(u"dup");
    const std::u16string msg = expectThrowCode<IllegalArgumentException>(
        [&] { pool.put(&second); }, XMLExcepts::ElementIsAlreadyInPool);
    EXPECT_EQ(msg, u"element 'dup' is already in pool");
    EXPECT_EQ(pool.getIdCount(), 1u);
    EXPECT_EQ(second.fId, 0u);

    // With one element in the pool only id 1 is valid. These are the value below it, the first one
    // past it and one far outside.
    for (XMLSize_t badId : {XMLSize_t(0), XMLSize_t(2), XMLSize_t(1000)}) {
        const std::u16string idMsg = expectThrowCode<IllegalArgumentException>(
            [&] { pool.getById(badId); }, XMLExcepts::InvalidPoolElementId);
        EXPECT_EQ(idMsg, u"invalid pool element id");
    }
    expectThrowCode<IllegalArgumentException>([] { NameIdPool<Counted> p(0); },
                                              XMLExcepts::ZeroHashModulus_59);

    pool.removeAll();
    EXPECT_EQ(pool.getIdCount(), 0u);
    EXPECT_FALSE(pool.containsKey(u"dup"));
    EXPECT_EQ(pool.put(new Counted(u"dup")), 1u); // ids start over
}

TEST_F(PoolTest, ThreeKeyPoolMatchesAllKeys)
{
    RefHash3KeysIdPool<Counted> pool(3, true, 2);
    // One name in many scopes and URIs, as local element declarations are.
    std::vector<Counted*> elems;
    for (int uri = 0; uri < 5; ++uri) {
        for (int scope = 0; scope < 20; ++scope) {
            // The value encodes the key, so URI 3 and scope 17 give 317. Scopes stay below 100,
            // which keeps the values of different pairs apart.
            Counted* elem = new Counted(u"item", uri * 100 + scope);
            const XMLSize_t id = pool.put(u"item", uri, scope, elem);
            EXPECT_EQ(id, elems.size() + 1);
            EXPECT_EQ(elem->fId, id);
            elems.push_back(elem);
        }
    }
    EXPECT_EQ(pool.getIdCount(), 100u);
    for (int uri = 0; uri < 5; ++uri) {
        for (int scope = 0; scope < 20; ++scope) {
            const Counted* found = pool.getByKey(u"item", uri, scope);
            // Must be an ASSERT, because the next lines dereference the pointer.
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->fValue, uri * 100 + scope);
            EXPECT_EQ(pool.getById(found->fId), found);
        }
    }
    // Each of these lookups misses in just one key: URIs end at 4, the only name is "item" and
    // scopes end at 19.
    EXPECT_EQ(pool.getByKey(u"item", 5, 0), nullptr);
    EXPECT_EQ(pool.getByKey(u"other", 0, 0), nullptr);
    EXPECT_FALSE(pool.containsKey(u"item", 0, 20));
}

TEST_F(PoolTest, ThreeKeyPoolReplacementKeepsTheId)
{
    for (bool adopt : {true, false}) {
        Counted* first = new Counted(u"a", 1);
        Counted* second = new Counted(u"a", 2);
        {
            RefHash3KeysIdPool<Counted> pool(29, adopt, 4);
            pool.put(u"b", 0, 0, new Counted(u"b"));
            EXPECT_EQ(pool.put(u"a", 1, 2, first), 2u);
            EXPECT_EQ(pool.put(u"a", 1, 2, first), 2u); // same object: kept
            EXPECT_EQ(pool.put(u"a", 1, 2, second), 2u);
            EXPECT_EQ(second->fId, 2u);
            EXPECT_EQ(pool.getById(2), second);
            EXPECT_EQ(pool.getIdCount(), 2u);
            // Three elements were made. An adopting pool deletes the first when the second takes
            // its place, leaving two; otherwise all three live on. Putting the same object again
            // must not count as a replacement, or it would be deleted while still in the pool.
            EXPECT_EQ(Counted::sLive, adopt ? 2 : 3);
            // Without adoption nobody else frees "b", and the pool holds the only pointer to it,
            // so it has to be fetched before the pool goes out of scope.
            if (!adopt)
                delete pool.getById(1);
        }
        if (!adopt) {
            delete first;
            delete second;
        }
        EXPECT_EQ(Counted::sLive, 0);
    }
}

TEST_F(PoolTest, ThreeKeyPoolErrorsAndRemoveAll)
{
    expectThrowCode<IllegalArgumentException>([] { RefHash3KeysIdPool<Counted> p(0, true); },
                                              XMLExcepts::ZeroHashModulus_59);
    RefHash3KeysIdPool<Counted> pool(5, true, 0);
    pool.put(u"x", 0, 0, new Counted);
    expectThrowCode<IllegalArgumentException>([&] { pool.getById(0); },
                                              XMLExcepts::InvalidPoolElementId);
    expectThrowCode<IllegalArgumentException>([&] { pool.getById(2); },
                                              XMLExcepts::InvalidPoolElementId);
    pool.removeAll();
    // Checked while the pool still exists, so it is removeAll() that deletes the element and not
    // the destructor.
    EXPECT_EQ(Counted::sLive, 0);
    EXPECT_EQ(pool.getIdCount(), 0u);
    EXPECT_EQ(pool.getByKey(u"x", 0, 0), nullptr);
    EXPECT_EQ(pool.put(u"y", 0, 0, new Counted), 1u);
}

TEST_F(PoolTest, EnumeratorsWalkIdsInOrder)
{
    NameIdPool<Counted> names(3, 2);
    RefHash3KeysIdPool<Counted> keyed(3, true, 2);
    for (int i = 0; i < 10; ++i) {
        names.put(new Counted(poolName(i).c_str(), i));
        // All names are equal here; the pairs (0, 0), (1, -1), (2, -2) and so on keep the keys
        // distinct, otherwise a put() would replace the element before it.
        keyed.put(u"k", i, -i, new Counted(u"k", i));
    }
    NameIdPoolEnumerator<Counted> namesEnum(&names);
    RefHash3KeysIdPoolEnumerator<Counted> keyedEnum(&keyed);
    EXPECT_EQ(namesEnum.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(namesEnum.hasMoreElements());
        EXPECT_EQ(namesEnum.nextElement().fValue, i);
        EXPECT_EQ(keyedEnum.nextElement().fValue, i);
    }
    EXPECT_FALSE(keyedEnum.hasMoreElements());
    // All ten elements have been taken, so the eleventh request throws. The enumerator stays
    // usable: Reset() takes it back to id 1.
    expectThrowCode<NoSuchElementException>([&] { namesEnum.nextElement(); },
                                            XMLExcepts::NoMoreElementsInEnumerator);
    namesEnum.Reset();
    EXPECT_EQ(namesEnum.nextElement().fId, 1u);
    expectThrowCode<NullPointerException>([] { NameIdPoolEnumerator<Counted> e(nullptr); },
                                          XMLExcepts::NULLPointer);
}

} // namespace
