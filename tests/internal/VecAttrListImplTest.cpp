/*
 * Checks an attribute list that works on a vector handed to it with a count: lookups by index and
 * by raw name, and who deletes the vector. One test gives the list more entries than it counts;
 * the other uses a counting memory manager to see which blocks remain after a vector is replaced
 * and after the list is gone.
 */
#include <tarkelc/internal/VecAttrListImpl.hpp>

#include "support/CountingMemoryManager.hpp"
#include "support/PlatformTest.hpp"
#include "support/TextHelpers.hpp"

using namespace tarkelc;
using tarkelc_tests::u16;

namespace {

class VecAttrListImplTest : public tarkelc_tests::PlatformTest {};

TEST_F(VecAttrListImplTest, LooksUpTheCountedEntriesByIndexAndRawName)
{
    RefVectorOf<XMLAttr> attrs(4);
    attrs.addElement(new XMLAttr(0, u"a:x", u"1", XMLAttDef::ID));
    attrs.addElement(new XMLAttr(0, u"y", u"2", XMLAttDef::NmTokens));
    attrs.addElement(new XMLAttr(0, u"y", u"dup"));
    attrs.addElement(new XMLAttr(0, u"stale", u"not counted"));

    VecAttrListImpl list;
    // The count is 3 while the vector holds 4, so index 3 and the name "stale" must both give null
    // although that entry exists.
    list.setVector(&attrs, 3);
    EXPECT_EQ(3u, list.getLength());
    EXPECT_EQ(u"a:x", u16(list.getName(static_cast<XMLSize_t>(0))));
    EXPECT_EQ(u"ID", u16(list.getType(static_cast<XMLSize_t>(0))));
    EXPECT_EQ(u"NMTOKENS", u16(list.getType(u"y")));
    EXPECT_EQ(u"2", u16(list.getValue(u"y")));  // the first of two
    EXPECT_EQ(u"2", u16(list.getValue("y")));
    EXPECT_EQ(u"1", u16(list.getValue("a:x")));
    EXPECT_EQ(u"dup", u16(list.getValue(static_cast<XMLSize_t>(2))));

    EXPECT_EQ(nullptr, list.getName(3));
    EXPECT_EQ(nullptr, list.getType(static_cast<XMLSize_t>(3)));
    EXPECT_EQ(nullptr, list.getValue(static_cast<XMLSize_t>(3)));
    EXPECT_EQ(nullptr, list.getValue(u"stale"));
    EXPECT_EQ(nullptr, list.getType(u"x"));
    EXPECT_EQ(nullptr, list.getValue("nope"));
}

TEST_F(VecAttrListImplTest, DeletesOnlyAnAdoptedVector)
{
    tarkelc_tests::CountingMemoryManager mm;
    RefVectorOf<XMLAttr> kept(2, true, &mm);
    kept.addElement(new (&mm) XMLAttr(0, u"k", u"v", XMLAttDef::CData, true, &mm));
    // Taken once kept is filled: a block left over from the adopted vector would raise the live
    // count above this baseline, and a wrongly deleted kept would lower it.
    const std::size_t keptBlocks = mm.liveBlocks();
    {
        VecAttrListImpl list;
        auto* adopted = new (&mm) RefVectorOf<XMLAttr>(2, true, &mm);
        adopted->addElement(new (&mm) XMLAttr(0, u"a", u"b", XMLAttDef::CData, true, &mm));
        list.setVector(adopted, 1, true);
        // Replacing an adopted vector deletes it.
        list.setVector(&kept, 1);
        EXPECT_EQ(keptBlocks, mm.liveBlocks());
        EXPECT_EQ(u"v", u16(list.getValue(u"k")));
    }
    EXPECT_EQ(keptBlocks, mm.liveBlocks());
    EXPECT_EQ(1u, kept.size());
}

} // namespace
