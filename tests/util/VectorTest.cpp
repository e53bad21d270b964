/*
 * Exercises the growable vectors, the stacks and the enumerators, in their pointer-holding and
 * value-holding forms. Growth is checked through exact capacities, and element order through a
 * std::vector that receives the same edits. Ownership is checked through Counted::sLive, a count
 * of living objects shared by the tests. It is compared with absolute numbers, so those tests rely
 * on no other Counted being alive when they start. Tracking memory managers add checks that blocks
 * are returned and that a failed allocation changes nothing.
 */
#include "ContainerTestSupport.hpp"

#include <tarkelc/util/ArrayIndexOutOfBoundsException.hpp>
#include <tarkelc/util/EmptyStackException.hpp>
#include <tarkelc/util/NoSuchElementException.hpp>
#include <tarkelc/util/NullPointerException.hpp>
#include <tarkelc/util/RefArrayVectorOf.hpp>
#include <tarkelc/util/RefStackOf.hpp>
#include <tarkelc/util/RefVectorOf.hpp>
#include <tarkelc/util/ValueStackOf.hpp>
#include <tarkelc/util/ValueVectorOf.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <functional>
#include <string>
#include <vector>

using namespace tarkelc;

namespace {

class VectorTest : public InitializedSuite {};

// A full vector grows to its capacity plus half, rounded down, but by at least one. From 8, the
// ninth add gives 8 + 4 = 12 and the thirteenth 12 + 6 = 18. From 0 the steps are 1, 2 and 3,
// since half of 0 or 1 adds nothing.
TEST_F(VectorTest, RefVectorGrowsByHalf)
{
    struct Case {
        XMLSize_t capacity;
        int adds;
        XMLSize_t expected;
    };
    const Case cases[] = {
        {8, 8, 8}, {8, 9, 12}, {8, 13, 18}, {1, 2, 2}, {0, 1, 1}, {0, 3, 3},
    };
    for (const Case& c : cases) {
        RefVectorOf<Counted> vec(c.capacity, false);
        // One object is added repeatedly, which works because the vector does not adopt; an
        // adopting one would delete the same address several times.
        Counted value;
        for (int i = 0; i < c.adds; ++i)
            vec.addElement(&value);
        EXPECT_EQ(vec.curCapacity(), c.expected) << c.capacity << "+" << c.adds;
        EXPECT_EQ(vec.size(), static_cast<XMLSize_t>(c.adds));
    }
}

// Growth here is slower than for the pointer vector: a quarter, rounded down, and at least one.
// From 8, the ninth add gives 8 + 2 = 10 and the eleventh 10 + 2 = 12.
TEST_F(VectorTest, ValueVectorGrowsByAQuarterOfTheCount)
{
    struct Case {
        XMLSize_t capacity;
        int adds;
        XMLSize_t expected;
    };
    const Case cases[] = {
        {8, 8, 8}, {8, 9, 10}, {8, 11, 12}, {1, 2, 2}, {0, 1, 1}, {16, 17, 20},
    };
    for (const Case& c : cases) {
        ValueVectorOf<int> vec(c.capacity);
        for (int i = 0; i < c.adds; ++i)
            vec.addElement(i * 3);
        EXPECT_EQ(vec.curCapacity(), c.expected) << c.capacity << "+" << c.adds;
        ASSERT_EQ(vec.size(), static_cast<XMLSize_t>(c.adds));
        for (int i = 0; i < c.adds; ++i)
            EXPECT_EQ(vec.elementAt(i), i * 3);
    }
    // Explicit room: the larger of what is asked and the growth rule.
    ValueVectorOf<int> vec(4);
    vec.addElement(1);
    // The request counts from the elements present, not from the capacity: 1 element + 10 = 11,
    // although 4 places already exist.
    vec.ensureExtraCapacity(10);
    EXPECT_EQ(vec.curCapacity(), 11u);
}

// The same editing script on both kinds of vector, checked against a model.
TEST_F(VectorTest, InsertRemoveAndOrphanKeepOrder)
{
    // Each item's value equals its index, so one int model describes both the pointers and the
    // plain values.
    Counted items[6];
    for (int i = 0; i < 6; ++i)
        items[i].fValue = i;
    // A starting capacity of 2 makes the script grow both vectors along the way, so shifting and
    // reallocation are tested together.
    RefVectorOf<Counted> refs(2, false);
    ValueVectorOf<int> values(2);
    std::vector<int> model;

    // A failed ASSERT leaves just this lambda, which prevents indexing past a shorter vector; the
    // test itself goes on.
    auto check = [&] {
        ASSERT_EQ(refs.size(), model.size());
        ASSERT_EQ(values.size(), model.size());
        for (std::size_t i = 0; i < model.size(); ++i) {
            EXPECT_EQ(refs.elementAt(i)->fValue, model[i]);
            EXPECT_EQ(values.elementAt(i), model[i]);
        }
    };
    auto insert = [&](int v, std::size_t at) {
        refs.insertElementAt(&items[v], at);
        values.insertElementAt(v, at);
        model.insert(model.begin() + at, v);
        check();
    };
    // The order becomes 0, then 0 1, then 2 0 1, then 2 0 3 1, and finally 2 0 3 1 4.
    insert(0, 0);
    insert(1, 1); // at the count: appends
    insert(2, 0);
    insert(3, 2);
    insert(4, 4);

    refs.removeElementAt(1);
    values.removeElementAt(1);
    model.erase(model.begin() + 1);
    check();

    // The expected pointer comes from the model, so this must run before the model drops its first
    // entry. The order is 2 3 1 4 here, so item 2 is handed back.
    EXPECT_EQ(refs.orphanElementAt(0), &items[model[0]]);
    values.removeElementAt(0);
    model.erase(model.begin());
    check();

    refs.removeLastElement();
    values.removeLastElement();
    model.pop_back();
    check();
    // The remaining order is 3 1. Item 5 was never inserted, so it serves as the absent element.
    EXPECT_TRUE(refs.containsElement(&items[model[0]]));
    EXPECT_FALSE(refs.containsElement(&items[5]));
    EXPECT_TRUE(values.containsElement(model[0]));
    EXPECT_FALSE(values.containsElement(5));
}

TEST_F(VectorTest, IndexChecks)
{
    RefVectorOf<Counted> refs(4, false);
    ValueVectorOf<int> values(4);
    Counted item;
    refs.addElement(&item);
    values.addElement(7);

    using Action = std::function<void()>;
    // Both vectors hold one element, so index 1 is the first bad one for access and removal.
    // Insertion at 1 would append, which is why the insert cases use 2.
    const Action actions[] = {
        [&] { refs.elementAt(1); },
        [&] { refs.setElementAt(&item, 1); },
        [&] { refs.removeElementAt(1); },
        [&] { refs.orphanElementAt(1); },
        [&] { refs.insertElementAt(&item, 2); },
        [&] { values.elementAt(1); },
        [&] { values.setElementAt(1, 1); },
        [&] { values.removeElementAt(1); },
        [&] { values.insertElementAt(1, 2); },
    };
    for (const Action& action : actions) {
        const std::u16string msg = expectThrowCode<ArrayIndexOutOfBoundsException>(
            action, XMLExcepts::IndexIsBeyondVectorBounds);
        EXPECT_EQ(msg, u"index is beyond vector bounds");
    }
    // A rejected call must leave no trace: the bounds check has to come before any shifting,
    // growth or change of the count.
    EXPECT_EQ(refs.size(), 1u);
    EXPECT_EQ(values.size(), 1u);
    EXPECT_EQ(refs.curCapacity(), 4u);
}

// The expected counts follow the five objects: two removals leave 3, a replacement creates one and
// deletes one, and an orphaned object stays alive until the caller deletes it. The two still in
// the vector then go with removeAllElements.
TEST_F(VectorTest, AdoptingVectorDeletesWhatItDrops)
{
    {
        RefVectorOf<Counted> vec(2, true);
        for (int i = 0; i < 5; ++i)
            vec.addElement(new Counted(u"", i));
        vec.removeElementAt(0);
        EXPECT_EQ(Counted::sLive, 4);
        vec.removeLastElement();
        EXPECT_EQ(Counted::sLive, 3);
        Counted* keep = vec.elementAt(0);
        // Deleting the old element without comparing pointers first would leave the vector holding
        // a dangling one.
        vec.setElementAt(keep, 0); // same object: kept
        EXPECT_EQ(Counted::sLive, 3);
        vec.setElementAt(new Counted, 0);
        EXPECT_EQ(Counted::sLive, 3);
        Counted* orphan = vec.orphanElementAt(0);
        EXPECT_EQ(Counted::sLive, 3);
        delete orphan;
        vec.removeAllElements();
        EXPECT_EQ(Counted::sLive, 0);
        EXPECT_EQ(vec.size(), 0u);
        vec.addElement(new Counted);
        vec.addElement(new Counted);
    }
    EXPECT_EQ(Counted::sLive, 0); // the destructor freed the rest
}

TEST_F(VectorTest, ArrayVectorReturnsArraysToItsManager)
{
    // The manager is declared outside the inner scope because the vector must be destroyed first,
    // giving back its last string and its own storage before the blocks are counted.
    TrackingMemoryManager mm;
    {
        RefArrayVectorOf<XMLCh> vec(1, true, &mm);
        for (const XMLCh* text : {u"one", u"two", u"three"})
            vec.addElement(XMLString::replicate(text, &mm));
        vec.removeElementAt(1);
        EXPECT_TRUE(XMLString::equals(vec.elementAt(1), u"three"));
        // Removal through the base type must still release the array through the manager, as a
        // call on the derived type does.
        BaseRefVectorOf<XMLCh>* base = &vec;
        base->removeLastElement();
        EXPECT_EQ(vec.size(), 1u);
    }
    EXPECT_EQ(mm.liveBlocks(), 0u);
    EXPECT_EQ(mm.badFrees(), 0u);
}

TEST_F(VectorTest, CleanupAndReinitialize)
{
    RefVectorOf<Counted> vec(3, true);
    vec.addElement(new Counted);
    vec.cleanup();
    EXPECT_EQ(Counted::sLive, 0);
    EXPECT_EQ(vec.size(), 0u);
    vec.addElement(new Counted); // usable again without reinitialize
    // The first add after cleanup brings back the capacity given at construction.
    EXPECT_EQ(vec.curCapacity(), 3u);
    vec.cleanup();
    vec.reinitialize();
    vec.addElement(new Counted);
    EXPECT_EQ(vec.size(), 1u);
}

TEST_F(VectorTest, ValueVectorCopiesAndSurvivesSelfReference)
{
    // Room for one element makes the first self-add reallocate, so the argument's referent must be
    // copied before the old array goes away.
    ValueVectorOf<std::u16string> vec(1, XMLPlatformUtils::fgMemoryManager, true);
    vec.addElement(u"first");
    for (int i = 0; i < 20; ++i)
        vec.addElement(vec.elementAt(0)); // the source lives in the array that moves
    EXPECT_EQ(vec.size(), 21u);
    EXPECT_EQ(vec.elementAt(20), u"first");

    ValueVectorOf<std::u16string> copy(vec);
    // Changing the copy must not reach the source, which proves that the two do not share storage.
    copy.setElementAt(u"changed", 0);
    EXPECT_EQ(vec.elementAt(0), u"first");
    copy = vec;
    EXPECT_EQ(copy.elementAt(0), u"first");
    EXPECT_EQ(copy.size(), 21u);
}

TEST_F(VectorTest, GrowthFailureLeavesVectorUnchanged)
{
    TrackingMemoryManager mm;
    ValueVectorOf<int> values(2, &mm);
    RefVectorOf<Counted> refs(2, false, &mm);
    Counted item;
    // Filling both vectors to capacity first means that each later add has to allocate.
    for (int i = 0; i < 2; ++i) {
        values.addElement(i);
        refs.addElement(&item);
    }
    mm.failAfter(0);
    EXPECT_THROW(values.addElement(9), OutOfMemoryException);
    EXPECT_THROW(refs.addElement(&item), OutOfMemoryException);
    mm.failAfter(-1);
    // Size and capacity must still describe the old array; updating either before the allocation
    // succeeds would break this.
    EXPECT_EQ(values.size(), 2u);
    EXPECT_EQ(values.elementAt(1), 1);
    EXPECT_EQ(values.curCapacity(), 2u);
    EXPECT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs.curCapacity(), 2u);
}

TEST_F(VectorTest, Enumerators)
{
    RefVectorOf<Counted> refs(2, false);
    ValueVectorOf<int> values(2);
    Counted a(u"a"), b(u"b");
    refs.addElement(&a);
    refs.addElement(&b);
    values.addElement(10);
    values.addElement(20);

    RefVectorEnumerator<Counted> refEnum(&refs);
    ValueVectorEnumerator<int> valueEnum(&values);
    EXPECT_EQ(&refEnum.nextElement(), &a);
    EXPECT_EQ(&refEnum.nextElement(), &b);
    EXPECT_FALSE(refEnum.hasMoreElements());
    EXPECT_EQ(valueEnum.nextElement(), 10);
    valueEnum.nextElement() = 21; // a reference into the vector
    EXPECT_EQ(values.elementAt(1), 21);
    expectThrowCode<NoSuchElementException>([&] { valueEnum.nextElement(); },
                                            XMLExcepts::NoMoreElementsInEnumerator);
    refEnum.Reset();
    EXPECT_TRUE(refEnum.hasMoreElements());

    expectThrowCode<NullPointerException>([] { RefVectorEnumerator<Counted> e(nullptr); },
                                          XMLExcepts::NULLPointer);
    expectThrowCode<NullPointerException>([] { ValueVectorEnumerator<int> e(nullptr); },
                                          XMLExcepts::NULLPointer);

    // An owning enumerator deletes the vector, which deletes its elements.
    auto* owned = new RefVectorOf<Counted>(1, true);
    owned->addElement(new Counted);
    { RefVectorEnumerator<Counted> owner(owned, true); }
    // The two locals still count because refs does not adopt them, so the expected number is 2,
    // not 0.
    EXPECT_EQ(Counted::sLive, 2); // only a and b
}

class StackTest : public InitializedSuite {};

TEST_F(StackTest, PushPeekPopAndIndexFromBottom)
{
    ValueStackOf<int> values(1);
    RefStackOf<Counted> refs(1, true);
    for (int i = 0; i < 4; ++i) {
        values.push(i);
        refs.push(new Counted(u"", i));
    }
    // Index 0 is the oldest element and peek returns the newest, so after pushing 0 to 3 they give
    // 0 and 3.
    EXPECT_EQ(values.size(), 4u);
    EXPECT_EQ(values.peek(), 3);
    EXPECT_EQ(values.elementAt(0), 0);
    EXPECT_EQ(refs.peek()->fValue, 3);
    EXPECT_EQ(refs.elementAt(1)->fValue, 1);

    EXPECT_EQ(values.pop(), 3);
    Counted* popped = refs.pop(); // handed to the caller even though adopting
    EXPECT_EQ(popped->fValue, 3);
    // Four were pushed and pop deletes nothing, so the count stays at 4 until the caller frees the
    // popped object.
    EXPECT_EQ(Counted::sLive, 4);
    delete popped;
    EXPECT_EQ(values.size(), 3u);
    EXPECT_EQ(refs.size(), 3u);

    refs.removeAllElements();
    values.removeAllElements();
    EXPECT_EQ(Counted::sLive, 0);
    EXPECT_TRUE(refs.empty());
    EXPECT_TRUE(values.empty());
}

TEST_F(StackTest, EmptyStackAndIndexPastTop)
{
    ValueStackOf<int> values(2);
    RefStackOf<Counted> refs(2, false);
    using Action = std::function<void()>;
    const Action onEmpty[] = {
        [&] { values.peek(); },
        [&] { values.pop(); },
        [&] { refs.peek(); },
        [&] { refs.pop(); },
    };
    for (const Action& action : onEmpty) {
        const std::u16string msg =
            expectThrowCode<EmptyStackException>(action, XMLExcepts::EmptyStack);
        EXPECT_EQ(msg, u"empty stack");
    }

    Counted item;
    values.push(1);
    refs.push(&item);
    // With one element pushed, index 1 equals the size and is the first invalid one. Stacks throw
    // the same exception class as vectors but with their own code, so checking the class alone
    // would not tell the two apart.
    const Action pastTop[] = {
        [&] { values.elementAt(1); },
        [&] { refs.elementAt(1); },
    };
    for (const Action& action : pastTop) {
        const std::u16string msg = expectThrowCode<ArrayIndexOutOfBoundsException>(
            action, XMLExcepts::IndexIsPastTopOfStack);
        EXPECT_EQ(msg, u"index is past top of stack");
    }
}

} // namespace
