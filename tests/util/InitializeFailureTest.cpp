// Initialize either succeeds or throws with everything it made released and
// the library left uninitialised, at every allocation that can fail; a
// retry then works.
#include "../support/CountingMemoryManager.hpp"

#include <tarkelc/framework/MemBufInputSource.hpp>
#include <tarkelc/parsers/SAX2XMLReaderImpl.hpp>
#include <tarkelc/sax/XMLReaderFactory.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>
#include <tarkelc/util/PanicHandler.hpp>
#include <tarkelc/util/PlatformUtils.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace tarkelc;
using tarkelc_tests::CountingMemoryManager;

namespace {

// A panic is a failure of the test: memory running out is no reason for one.
class NoPanic : public PanicHandler {
public:
    void panic(const PanicReasons reason) override
    {
        ADD_FAILURE() << "panic " << static_cast<int>(reason);
        throw reason;
    }
};

// A small parse after a start, to see that the library works.
bool parsesADocument()
{
    const std::string doc = "<r a='1'><e>text &amp; more</e></r>";
    std::unique_ptr<SAX2XMLReader> reader(XMLReaderFactory::createXMLReader());
    MemBufInputSource in(reinterpret_cast<const XMLByte*>(doc.data()), doc.size(), "doc");
    reader->parse(in);
    return reader->getErrorCount() == 0;
}

TEST(InitializeUnderMemoryPressure, EveryFailurePointLeavesNothingAndARetryWorks)
{
    ASSERT_FALSE(XMLPlatformUtils::isInitialized());
    NoPanic noPanic;
    long failures = 0;
    for (long n = 0;; ++n) {
        SCOPED_TRACE("failing allocation " + std::to_string(n));
        CountingMemoryManager mm;
        mm.failAfter(n);
        bool started = false;
        try {
            XMLPlatformUtils::Initialize("en_US", nullptr, &noPanic, &mm);
            started = true;
        } catch (const OutOfMemoryException&) {
        }
        if (started) {
            XMLPlatformUtils::Terminate();
            EXPECT_EQ(mm.liveBlocks(), 0u);
            break;
        }
        ++failures;
        EXPECT_FALSE(XMLPlatformUtils::isInitialized());
        EXPECT_EQ(mm.liveBlocks(), 0u) << mm.liveBytes() << " bytes left";
        EXPECT_EQ(mm.foreignFrees(), 0u);
        ASSERT_LT(n, 100000) << "Initialize never succeeded";
        if (HasFailure())
            break;

        // A retry with memory to spare works, and so does a parse (at every
        // 25th point: each retry is a whole start, thousands of allocations).
        if (n % 25 != 0)
            continue;
        XMLPlatformUtils::Initialize();
        EXPECT_TRUE(XMLPlatformUtils::isInitialized());
        EXPECT_TRUE(parsesADocument());
        XMLPlatformUtils::Terminate();
        ASSERT_FALSE(XMLPlatformUtils::isInitialized());
        if (HasFailure())
            break;
    }
    // Initialize allocates through the manager, so there were points to fail.
    EXPECT_GT(failures, 20);
}

} // namespace
