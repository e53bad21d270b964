// The schema grammar description: keyed by its target namespace, with
// owned copies of every text and name it is given.
#include "support/CountingMemoryManager.hpp"
#include "support/PlatformTest.hpp"

#include <tarkelc/util/QName.hpp>
#include <tarkelc/validators/schema/XMLSchemaDescriptionImpl.hpp>

#include <gtest/gtest.h>

#include <string>

using namespace tarkelc;
using tarkelc_tests::CountingMemoryManager;

namespace {

// Turns null into the visible text "<null>", so a getter that returns null shows up as a failed
// comparison instead of a crash while the string is built.
std::u16string str(const XMLCh* s)
{
    return s ? std::u16string(s) : std::u16string(u"<null>");
}

class SchemaDescriptionTest : public tarkelc_tests::PlatformTest {};

} // namespace

TEST_F(SchemaDescriptionTest, KeyedByNamespaceWithCopiedHintsAndNames)
{
    // Declared outside the inner block so that it outlives the description and the QName allocated
    // through it. The count of live blocks means something only once both have been destroyed.
    CountingMemoryManager manager;
    {
        XMLSchemaDescriptionImpl description(u"urn:a", &manager);
        EXPECT_EQ(description.getGrammarType(), Grammar::SchemaGrammarType);
        EXPECT_EQ(description.getContextType(), 8);
        EXPECT_EQ(str(description.getGrammarKey()), u"urn:a");

        XMLCh hint[] = u"a.xsd";
        description.setLocationHints(hint);
        // Changes the caller's buffer after the call. The stored hint must still read a.xsd, which
        // shows that it does not point at this array.
        hint[0] = u'X';
        description.setLocationHints(u"b.xsd");
        const RefArrayVectorOf<XMLCh>* hints = description.getLocationHints();
        ASSERT_EQ(hints->size(), 2u);
        EXPECT_EQ(str(hints->elementAt(0)), u"a.xsd");
        EXPECT_EQ(str(hints->elementAt(1)), u"b.xsd");

        QName trigger(u"p", u"root", 5, &manager);
        description.setTriggeringComponent(&trigger);
        trigger.setLocalPart(u"changed");
        EXPECT_EQ(str(description.getTriggeringComponent()->getRawName()), u"p:root");
        // Sets the component a second time: the new name must replace the earlier one, and the
        // final block count shows whether the replaced copy was given back.
        description.setTriggeringComponent(&trigger);
        EXPECT_EQ(str(description.getTriggeringComponent()->getLocalPart()), u"changed");
        description.setEnclosingElementName(&trigger);
        // Null is a valid argument here and clears the name set just before.
        description.setEnclosingElementName(nullptr);
        EXPECT_EQ(description.getEnclosingElementName(), nullptr);

        description.setTargetNamespace(u"urn:b");
        EXPECT_EQ(str(description.getGrammarKey()), u"urn:b");
        description.setContextType(XMLSchemaDescription::ContextPreparse);
        EXPECT_EQ(description.getContextType(), 3);
    }
    EXPECT_EQ(manager.liveBlocks(), 0u);
}
