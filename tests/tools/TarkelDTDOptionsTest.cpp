// The tool's DTD options: what a document's DTD and external entities give
// without options, with --load-dtd and --valid, and under --untrusted.
#include "support/ExpandingDocument.hpp"
#include "tools/TarkelTestSupport.hpp"

#include <sys/stat.h>

using namespace tarkelc_tests;

namespace {

// Checks what the tool does with a document's DTD and external entities, first without options,
// then with loading, validation, untrusted mode and amplification limits. Before each test the
// fixture writes the same small set of files: a DTD, a document that is valid once its entities
// are expanded, and one that is well-formed but invalid. The tests run the commands on these or on
// files of their own, and tell outcomes apart by exit status and messages on standard error.
class TarkelDTDTest : public TarkelTest {
protected:
    void SetUp() override
    {
        ::mkdir(dir.file("sub").c_str(), 0755);
        dir.write("r.dtd", "<!ELEMENT r (e)*>\n<!ELEMENT e EMPTY>\n<!ATTLIST e a CDATA 'from-dtd'>\n"
                           "<!ENTITY inDtd 'dtd-text'>\n");
        // The directory sub has to exist by now, since write opens the file without creating
        // directories.
        dir.write("sub/part.xml", "<e/>");
        // An internal entity, an external one, an external subset.
        dir.write("doc.xml", "<?xml version='1.0'?>\n<!DOCTYPE r SYSTEM 'r.dtd' [\n"
                             "<!ENTITY in '<e/>'>\n<!ENTITY ext SYSTEM 'sub/part.xml'>\n]>\n"
                             "<r>&in;&ext;</r>\n");
        dir.write("invalid.xml", "<?xml version='1.0'?>\n<!DOCTYPE r SYSTEM 'r.dtd'>\n<r><f/></r>\n");
    }
};

TEST_F(TarkelDTDTest, ExternalResourcesAreReadOnlyWhenAsked)
{
    // Without options: the internal subset and its entities only; the external
    // entity is left out with a warning, and the document is fine.
    ToolRun r = tarkel("print doc.xml --encoding UTF-8");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("doc.xml: warning: external entity 'sub/part.xml' not read"), std::string::npos)
        << r.err;
    r = tarkel("count doc.xml");
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string without = r.out;

    // --load-dtd reads the subset (its default attribute appears) and the entity.
    r = tarkel("print --load-dtd doc.xml");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    r = tarkel("count --load-dtd doc.xml");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out, without) << "the external entity's element and the defaults are counted";
    r = tarkel("check --load-dtd invalid.xml");
    EXPECT_EQ(r.status, 0) << "not validated: " << r.err;
}

TEST_F(TarkelDTDTest, ValidityErrorsAreErrorsWithTheirPositions)
{
    ToolRun r = tarkel("check --valid --no-source invalid.xml");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("invalid.xml:3:8: error: no declaration found for element 'f'"), std::string::npos)
        << r.err;
    // With both entities expanded, r holds two empty e elements, which the DTD allows. --load-dtd
    // is not given, so --valid has to read the DTD and the external entity by itself.
    r = tarkel("check --valid doc.xml");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
}

TEST_F(TarkelDTDTest, UntrustedInputReadsOnlyUnderItsRoots)
{
    dir.write("outside.xml", "<!DOCTYPE r [<!ENTITY o SYSTEM '/etc/hostname'>]><r>&o;</r>");
    dir.write("net.xml", "<!DOCTYPE r SYSTEM 'http://127.0.0.1:9/r.dtd'><r/>");
    ToolRun r = tarkel("check --untrusted --load-dtd --no-source outside.xml");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("outside the allowed directories"), std::string::npos) << r.err;
    // Another root makes the file readable.
    r = tarkel("check --untrusted --load-dtd --allow /etc outside.xml");
    EXPECT_EQ(r.status, 0) << r.err;
    // The document's own directory is a root.
    r = tarkel("check --untrusted --valid doc.xml");
    // Both r.dtd and sub/part.xml lie in that directory or below it, so no --allow is needed.
    EXPECT_EQ(r.status, 0) << r.err;
    // No network, --net or not.
    r = tarkel("check --untrusted --load-dtd --net --no-source net.xml");
    // The refused network address gives 2, whereas the file outside the roots gave 1.
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("untrusted input, so 'http://127.0.0.1:9/r.dtd' was not fetched"), std::string::npos)
        << r.err;
}

TEST_F(TarkelDTDTest, AmplificationLimitsAreOptions)
{
    dir.write("expands.xml", expandingDocument());
    for (const char* command : {"check", "print", "count"}) {
        SCOPED_TRACE(command);
        ToolRun r = tarkel(std::string(command) + " expands.xml");
        EXPECT_EQ(r.status, 0) << r.err;
        // The document has 286 bytes and expands to 100 * 25 * 20 = 50,000 characters, about 175
        // times its size. That is beyond a factor of 10 and within the 200 tried next; the
        // allowance of 1000 is small enough to let the factor decide.
        r = tarkel(std::string(command) +
                   " --no-source --amplification-factor 10 --amplification-allowance=1000 expands.xml");
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("more than the amplification limit allows"), std::string::npos) << r.err;
        r = tarkel(std::string(command) + " --amplification-factor 200 --amplification-allowance 1000 expands.xml");
        EXPECT_EQ(r.status, 0) << r.err;
    }
    // The last value has 20 digits and does not fit in 64 bits, so overflow must be rejected just
    // like text and a negative number.
    for (const char* bad : {"--amplification-factor x", "--amplification-allowance -5",
                            "--amplification-factor 99999999999999999999"}) {
        const ToolRun r = tarkel(std::string("check ") + bad + " expands.xml");
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_NE(r.err.find("needs a whole number"), std::string::npos) << r.err;
    }
}

TEST_F(TarkelDTDTest, HelpListsTheOptions)
{
    const ToolRun r = tarkel("check --help");
    for (const char* option : {"--load-dtd", "--valid", "--untrusted", "--allow DIR", "--net",
                               "--amplification-factor N", "--amplification-allowance N"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

} // namespace
