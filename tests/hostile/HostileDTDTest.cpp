// Hostile DTD shapes through the default SAX 2 reader, each parsed in a
// child process under a deadline and a memory bound: entity amplification
// in its forms, recursion of each kind, external DTDs that are no regular
// file, and the untrusted-input mode's refusals.
#include "HostileSupport.hpp"


#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <sys/stat.h>

using namespace hostile;

namespace {

const int kDeadlineSeconds = 60;
const std::size_t kMemoryBound = 64u * 1024 * 1024;
PeakMemoryManager gDTDMemory;

class HostileDTDTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        XMLPlatformUtils::Initialize(nullptr, nullptr, nullptr, &gDTDMemory);
    }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

struct Untrusted {
    bool on = false;
    std::string root;
};

// Parses with the default scanner, which reads the DTD.
Result parseWithDTD(const std::string& doc, const std::string& systemId, const Untrusted& untrusted)
{
    Result r;
    gDTDMemory.resetPeak();
    const std::size_t base = gDTDMemory.current();
    {
        RecordingHandler handler(r);
        std::unique_ptr<SAX2XMLReader> reader(XMLReaderFactory::createXMLReader());
        reader->setContentHandler(&handler);
        reader->setErrorHandler(&handler);
        if (untrusted.on) {
            // The feature and the property the application sets.
            XMLCh* root = XMLString::transcode(untrusted.root.c_str());
            reader->setFeature(XMLUni::fgTarkelUntrustedInput, true);
            reader->setProperty(XMLUni::fgTarkelAllowedRoots, root);
            XMLString::release(&root);
        }
        XMLCh* sysId = XMLString::transcode(systemId.c_str());
        MemBufInputSource src(reinterpret_cast<const XMLByte*>(doc.data()), doc.size(), sysId);
        XMLString::release(&sysId);
        try {
            reader->parse(src);
        } catch (const XMLException& e) {
            r.escaped = true;
            copyMessage(e.getMessage(), r.exception, sizeof(r.exception));
        } catch (const SAXException& e) {
            r.escaped = true;
            copyMessage(e.getMessage(), r.exception, sizeof(r.exception));
        }
    }
    r.peakBytes = gDTDMemory.peak() - base;
    r.leakedBytes = gDTDMemory.current() - base;
    return r;
}

Result runChecked(const std::string& what, const std::string& doc, const std::string& systemId,
                  const Untrusted& untrusted = {})
{
    const Isolated run =
        runIsolated([&] { return parseWithDTD(doc, systemId, untrusted); }, kDeadlineSeconds);
    EXPECT_FALSE(run.timedOut) << what << ": no result after " << kDeadlineSeconds << " s";
    EXPECT_EQ(run.signal, 0) << what << ": crashed with signal " << run.signal;
    EXPECT_TRUE(run.finished) << what;
    EXPECT_FALSE(run.result.escaped) << what << ": " << run.result.exception;
    EXPECT_EQ(run.result.leakedBytes, 0u) << what;
    EXPECT_LE(run.result.peakBytes, kMemoryBound) << what;
    return run.result;
}

std::string chain(const char* prefix, const char* ref, const char* innermost)
{
    std::string dtd = std::string("<!ENTITY ") + prefix + "l0 '" + innermost + "'>";
    for (int i = 1; i <= 9; ++i) {
        dtd += std::string("<!ENTITY ") + prefix + "l" + std::to_string(i) + " '";
        for (int j = 0; j < 10; ++j)
            dtd += ref + ("l" + std::to_string(i - 1)) + ";";
        dtd += "'>";
    }
    return dtd;
}

// A scratch directory with a FIFO, a regular DTD, a subdirectory and a DTD
// outside it.
class Scratch {
public:
    Scratch()
    {
        char tmpl[] = "/tmp/tarkelc-hostile-dtd-XXXXXX";
        if (!::mkdtemp(tmpl))
            return;
        fDir = tmpl;
        fOutsideDir = fDir + "-outside";
        ::mkdir(fOutsideDir.c_str(), 0700);
        ::mkdir((fDir + "/sub").c_str(), 0700);
        fReady = ::mkfifo(fifo().c_str(), 0600) == 0 && write(dtd(), "<!ENTITY e 'inside'>")
                 && write(outsideDtd(), "<!ENTITY e 'outside'>");
    }
    ~Scratch()
    {
        std::remove(fifo().c_str());
        std::remove(dtd().c_str());
        std::remove(outsideDtd().c_str());
        ::rmdir((fDir + "/sub").c_str());
        ::rmdir(fDir.c_str());
        ::rmdir(fOutsideDir.c_str());
    }
    bool ready() const { return fReady; }
    std::string dir() const { return fDir; }
    std::string fifo() const { return fDir + "/fifo.dtd"; }
    std::string dtd() const { return fDir + "/ok.dtd"; }
    std::string outsideDtd() const { return fOutsideDir + "/other.dtd"; }

private:
    static bool write(const std::string& path, const char* text)
    {
        FILE* f = std::fopen(path.c_str(), "w");
        if (!f)
            return false;
        std::fputs(text, f);
        return std::fclose(f) == 0;
    }
    std::string fDir, fOutsideDir;
    bool fReady = false;
};

} // namespace

TEST_F(HostileDTDTest, AmplificationEndsWithinBounds)
{
    const char* limit = "more than the amplification limit allows";
    std::string quadratic = "<!DOCTYPE d [<!ENTITY big '" + std::string(100000, 'x') + "'>]><d>";
    for (int i = 0; i < 100000; ++i)
        quadratic += "&big;";
    quadratic += "</d>";
    const struct {
        const char* what;
        std::string doc;
    } cases[] = {
        { "laughs in content", "<!DOCTYPE d [" + chain("", "&", "lol") + "]><d>&l9;</d>" },
        { "laughs in an attribute", "<!DOCTYPE d [" + chain("", "&", "lol") + "]><d a='&l9;'/>" },
        { "laughs as parameter entities",
          "<!DOCTYPE d [" + chain("% ", "&#37;", "&#60;!--l--&#62;") + "%l9;]><d/>" },
        { "quadratic blow-up", quadratic },
    };
    for (const auto& c : cases) {
        const Result r = runChecked(c.what, c.doc, "mem.xml");
        EXPECT_NE(nullptr, std::strstr(r.firstFatal, limit)) << c.what << ": " << r.firstFatal;
    }
}

TEST_F(HostileDTDTest, RecursionIsReported)
{
    const struct {
        const char* what;
        const char* doc;
    } cases[] = {
        { "direct", "<!DOCTYPE d [<!ENTITY e '<x>&e;</x>'>]><d>&e;</d>" },
        { "indirect", "<!DOCTYPE d [<!ENTITY e '&f;'><!ENTITY f '&g;'><!ENTITY g '&e;'>]><d>&e;</d>" },
        { "attribute", "<!DOCTYPE d [<!ENTITY e 'a&e;'>]><d a='&e;'/>" },
        { "parameter", "<!DOCTYPE d [<!ENTITY % p '&#37;p;'>%p;]><d/>" },
    };
    for (const auto& c : cases) {
        const Result r = runChecked(c.what, c.doc, "mem.xml");
        EXPECT_NE(nullptr, std::strstr(r.firstFatal, "recursive entity expansion"))
            << c.what << ": " << r.firstFatal;
    }
}

TEST_F(HostileDTDTest, DeepNestingEndsWithinTheMemoryBound)
{
    // 20,000 entities, each the next one's only content.
    std::string general = "<!DOCTYPE d [";
    std::string parameter = "<!DOCTYPE d [";
    const int levels = 20000;
    for (int i = 0; i < levels; ++i) {
        general += "<!ENTITY g" + std::to_string(i) + " '&g" + std::to_string(i + 1) + ";'>";
        parameter += "<!ENTITY % p" + std::to_string(i) + " '&#37;p" + std::to_string(i + 1) + ";'>";
    }
    general += "<!ENTITY g" + std::to_string(levels) + " 'end'>]><d>&g0;</d>";
    parameter += "<!ENTITY % p" + std::to_string(levels) + " '<!--end-->'>%p0;]><d/>";
    for (const std::string* doc : { &general, &parameter }) {
        const Result r = runChecked(doc == &general ? "general" : "parameter", *doc, "mem.xml");
        EXPECT_NE(nullptr, std::strstr(r.firstFatal, "nested deeper than")) << r.firstFatal;
    }
}

TEST_F(HostileDTDTest, ExternalDTDsThatAreNoRegularFileAreRefused)
{
    Scratch scratch;
    ASSERT_TRUE(scratch.ready());
    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        { "FIFO", scratch.fifo() },
        { "device", "/dev/null" },
        { "endless device", "/dev/zero" },
        { "directory", scratch.dir() + "/sub" },
    };
    for (const auto& c : cases) {
        const std::string doc = "<!DOCTYPE d SYSTEM '" + c.path + "'><d/>";
        const Result r = runChecked(c.what, doc, scratch.dir() + "/doc.xml");
        EXPECT_NE(nullptr, std::strstr(r.firstFatal, "not a regular file")) << c.what << ": "
                                                                             << r.firstFatal;
    }
    // The same as an external entity and as a parameter entity.
    const Result ge = runChecked("entity", "<!DOCTYPE d [<!ENTITY e SYSTEM '/dev/zero'>]><d>&e;</d>",
                                 scratch.dir() + "/doc.xml");
    EXPECT_NE(nullptr, std::strstr(ge.firstFatal, "not a regular file")) << ge.firstFatal;
    const Result pe = runChecked("parameter entity",
                                 "<!DOCTYPE d [<!ENTITY % p SYSTEM '" + scratch.fifo() + "'>%p;]><d/>",
                                 scratch.dir() + "/doc.xml");
    EXPECT_NE(nullptr, std::strstr(pe.firstFatal, "not a regular file")) << pe.firstFatal;
    // A regular file is read.
    const Result ok = runChecked("regular", "<!DOCTYPE d SYSTEM 'ok.dtd'><d>&e;</d>",
                                 scratch.dir() + "/doc.xml");
    EXPECT_EQ(0, ok.fatals) << ok.firstFatal;
    EXPECT_EQ(6, ok.characters);
}

TEST_F(HostileDTDTest, UntrustedInputReadsOnlyUnderItsRoots)
{
    Scratch scratch;
    ASSERT_TRUE(scratch.ready());
    const Untrusted untrusted{ true, scratch.dir() };
    const std::string docId = scratch.dir() + "/doc.xml";

    const Result inside = runChecked("inside", "<!DOCTYPE d SYSTEM 'ok.dtd'><d>&e;</d>", docId, untrusted);
    EXPECT_EQ(0, inside.fatals) << inside.firstFatal;

    const Result outside = runChecked(
        "outside", "<!DOCTYPE d SYSTEM '" + scratch.outsideDtd() + "'><d>&e;</d>", docId, untrusted);
    EXPECT_NE(nullptr, std::strstr(outside.firstFatal, "outside the allowed directories"))
        << outside.firstFatal;
    const Result climbing = runChecked(
        "climbing out", "<!DOCTYPE d [<!ENTITY % p SYSTEM '../" +
                            scratch.outsideDtd().substr(scratch.outsideDtd().rfind('/', scratch.outsideDtd().rfind('/') - 1) + 1) +
                            "'>%p;]><d/>",
        docId, untrusted);
    EXPECT_NE(nullptr, std::strstr(climbing.firstFatal, "outside the allowed directories"))
        << climbing.firstFatal;
    // No connection is attempted: the refusal comes before any network use.
    const Result http = runChecked(
        "http", "<!DOCTYPE d SYSTEM 'http://192.0.2.1/x.dtd'><d/>", docId, untrusted);
    EXPECT_NE(nullptr, std::strstr(http.firstFatal, "network access is off")) << http.firstFatal;
}
