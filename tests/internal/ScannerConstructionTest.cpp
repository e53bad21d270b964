// Construction of the scanners when memory runs out: for every allocation
// the construction makes, failing exactly that one throws
// OutOfMemoryException and leaves nothing behind, the validator given to
// adopt included.
#include "internal/ScannerTestSupport.hpp"
#include "support/CountingMemoryManager.hpp"

#include <tarkelc/framework/XMLValidator.hpp>
#include <tarkelc/internal/XMLScannerResolver.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>

using namespace tarkelc;
using namespace tarkelc_tests;

namespace {

// A validator that only notes its own end.
class NoteDeletion : public XMLValidator {
public:
    explicit NoteDeletion(int& deleted) : fDeleted(deleted) {}
    // Counts up instead of setting a flag, so the test can tell a validator that was never deleted
    // (0) from one deleted once (1).
    ~NoteDeletion() override { ++fDeleted; }
    bool checkContent(XMLElementDecl*, QName**, XMLSize_t, XMLSize_t*) override { return true; }
    void faultInAttr(XMLAttr&, const XMLAttDef&) const override {}
    void preContentValidation(bool, bool) override {}
    void postParseValidation() override {}
    void reset() override {}
    bool requiresNamespaces() const override { return false; }
    void validateAttrValue(const XMLAttDef*, const XMLCh*, bool, const XMLElementDecl*) override {}
    void validateElement(const XMLElementDecl*) override {}
    Grammar* getGrammar() const override { return nullptr; }
    void setGrammar(Grammar*) override {}
    bool handlesDTD() const override { return false; }
    bool handlesSchema() const override { return false; }

private:
    // Refers to the test's own counter, which must outlive the validator because the destructor
    // writes to it.
    int& fDeleted;
};

class ScannerConstructionTest : public PlatformTest {};

TEST_F(ScannerConstructionTest, EveryAllocationFailureThrowsAndLeavesNothing)
{
    for (bool withValidator : { false, true }) {
        SCOPED_TRACE(withValidator ? "with a validator" : "without a validator");
        long failures = 0;
        // No upper bound here: the first round that does not throw ends the loop. If construction
        // makes 7 allocations, rounds 0 to 6 throw, round 7 gets through, and failures ends at 7.
        for (long failAt = 0;; ++failAt) {
            ASSERT_LT(failAt, 10000) << "construction never succeeded";
            // A new manager and counter each round, so the checks below see only what this round
            // left.
            CountingMemoryManager mm;
            int deleted = 0;
            // Created before the failure is armed, so its own allocation is never the one that
            // fails. The test deletes it on neither path; resolveScanner takes it over even when
            // it throws.
            XMLValidator* validator = withValidator ? new NoteDeletion(deleted) : nullptr;
            bool threw = false;
            mm.failAfter(failAt);
            try {
                XMLScanner* scanner = XMLScannerResolver::resolveScanner(
                    u"WFXMLScanner", validator, nullptr, &mm);
                // Disarmed before the teardown, which should not meet a failure still pending.
                mm.failAfter(-1);
                ASSERT_NE(nullptr, scanner);
                delete scanner;
            } catch (const OutOfMemoryException&) {
                threw = true;
            }
            // Needed again for the path that threw, which skipped the call above.
            mm.failAfter(-1);
            EXPECT_EQ(0u, mm.liveBlocks()) << "failing allocation " << failAt;
            // The same count holds on both paths: deleted with the finished scanner, or during the
            // failed construction.
            EXPECT_EQ(withValidator ? 1 : 0, deleted) << "failing allocation " << failAt;
            if (!threw)
                break;
            ++failures;
        }
        // Construction allocates, so some failure points were met.
        EXPECT_GT(failures, 5);
    }
}

} // namespace
