// Hostile DTD shapes through the default SAX 2 reader with the library's
// defaults, each parsed in a child process under a deadline, a time bound
// and a memory bound: entity amplification in its forms, recursion of each
// kind, deep nesting on a small stack, large but legitimate expansion,
// external DTDs that are no regular file, and the untrusted-input mode,
// watched from outside (file opens, connections) so that a refusal that
// comes after the access would be seen.
#include "HostileSupport.hpp"

#include <tarkelc/util/NetAccessors/Posix/PosixNetAccessor.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>

using namespace hostile;

namespace {

const int kDeadlineSeconds = 60;
// The time bounds hold for an optimized build. Under the sanitizers the
// expansion cases, each of which makes hundreds of thousands of readers
// (the allocator records a stack for each of their allocations), run about
// twelve times slower and take about as long as their bound: the factor
// leaves room for a slower, loaded machine.
#if defined(__SANITIZE_ADDRESS__)
const double kSlowdown = 4;
#else
const double kSlowdown = 1;
#endif
const std::size_t kMemoryBound = 64u * 1024 * 1024;
const char* const kAmplification = "more than the amplification limit allows";
const char* const kRecursion = "recursive entity expansion";
PeakMemoryManager gDTDMemory;

class HostileDTDTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        XMLPlatformUtils::Initialize(nullptr, nullptr, nullptr, &gDTDMemory);
    }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

struct ParseSetup {
    bool untrusted = false;
    std::string root;           // the allowed root in untrusted mode
    unsigned netReadTimeoutMs = 0; // 0: the accessor's own
    std::size_t stackBytes = 0; // 0: the process stack; else a thread with this stack
    bool amplificationLimit = true; // off: trusted input
    std::size_t memoryBound = kMemoryBound;
};

// Parses with the default scanner, which reads the DTD.
Result parseWithDTD(const std::string& doc, const std::string& systemId, const ParseSetup& setup)
{
    Result r;
    gDTDMemory.resetPeak();
    const std::size_t base = gDTDMemory.current();
    {
        RecordingHandler handler(r);
        std::unique_ptr<SAX2XMLReader> reader(XMLReaderFactory::createXMLReader());
        reader->setContentHandler(&handler);
        reader->setErrorHandler(&handler);
        if (setup.untrusted) {
            // The feature and the property an application sets.
            XMLCh* root = XMLString::transcode(setup.root.c_str());
            reader->setFeature(XMLUni::fgTarkelUntrustedInput, true);
            reader->setProperty(XMLUni::fgTarkelAllowedRoots, root);
            XMLString::release(&root);
        }
        if (!setup.amplificationLimit)
            reader->setFeature(XMLUni::fgTarkelEntityAmplificationLimit, false);
        if (setup.netReadTimeoutMs) {
            if (auto* net = dynamic_cast<PosixNetAccessor*>(XMLPlatformUtils::fgNetAccessor)) {
                net->setConnectTimeout(setup.netReadTimeoutMs);
                net->setReadTimeout(setup.netReadTimeoutMs);
            }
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
        } catch (const OutOfMemoryException&) {
            r.escaped = true;
            std::strcpy(r.exception, "out of memory");
        }
    }
    r.peakBytes = gDTDMemory.peak() - base;
    r.leakedBytes = gDTDMemory.current() - base;
    return r;
}

// Runs the parse on a thread of its own with a small stack: a parser that
// recurses once per nesting level overflows it and dies by a signal.
Result parseOnSmallStack(const std::string& doc, const std::string& systemId, const ParseSetup& setup)
{
    struct Job {
        const std::string* doc;
        const std::string* systemId;
        const ParseSetup* setup;
        Result result;
    } job{&doc, &systemId, &setup, {}};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, setup.stackBytes);
    pthread_t thread;
    const int made = pthread_create(
        &thread, &attr,
        [](void* p) -> void* {
            auto* j = static_cast<Job*>(p);
            j->result = parseWithDTD(*j->doc, *j->systemId, *j->setup);
            return nullptr;
        },
        &job);
    pthread_attr_destroy(&attr);
    if (made != 0) {
        job.result.escaped = true;
        std::strcpy(job.result.exception, "no thread");
        return job.result;
    }
    pthread_join(thread, nullptr);
    return job.result;
}

// The processor time (user and system) of the children waited for so far.
double childCpuSeconds()
{
    rusage use{};
    ::getrusage(RUSAGE_CHILDREN, &use);
    return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec)
           + (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

// One parse in a child process, checked for the bounds every case shares:
// it takes at most `maxSeconds` of processor time (so that a loaded machine
// does not decide), ends without a signal or an exception, with nothing
// leaked and under the memory bound.
Result runChecked(const std::string& what, const std::string& doc, const std::string& systemId,
                  double maxSeconds, const ParseSetup& setup = {})
{
    const double cpuBefore = childCpuSeconds();
    const Isolated run = runIsolated(
        [&] {
            return setup.stackBytes ? parseOnSmallStack(doc, systemId, setup)
                                    : parseWithDTD(doc, systemId, setup);
        },
        kDeadlineSeconds);
    EXPECT_FALSE(run.timedOut) << what << ": no result after " << kDeadlineSeconds << " s";
    EXPECT_EQ(run.signal, 0) << what << ": died by signal " << run.signal;
    EXPECT_TRUE(run.finished) << what;
    const double cpu = childCpuSeconds() - cpuBefore;
    EXPECT_LE(cpu, maxSeconds * kSlowdown) << what << ": took " << cpu << " s of processor time ("
                                           << run.seconds << " s)";
    EXPECT_FALSE(run.result.escaped) << what << ": " << run.result.exception;
    EXPECT_EQ(run.result.leakedBytes, 0u) << what;
    EXPECT_LE(run.result.peakBytes, setup.memoryBound) << what;
    return run.result;
}

void expectFatal(const Result& r, const char* text, const std::string& what)
{
    EXPECT_NE(nullptr, std::strstr(r.firstFatal, text)) << what << ": first fatal error '" << r.firstFatal
                                                        << "', " << r.fatals << " fatal errors";
}

// Ten levels of entities, each referring ten times to the one below.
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

bool writeFile(const std::string& path, const std::string& text)
{
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
        return false;
    std::fputs(text.c_str(), f);
    return std::fclose(f) == 0;
}

// A scratch directory with a FIFO, a regular DTD, a subdirectory, an entity
// that includes itself, and a directory beside it (outside the root) with a
// DTD of its own.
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
        fReady = ::mkfifo(fifo().c_str(), 0600) == 0 && writeFile(dtd(), "<!ENTITY e 'inside'>")
                 && writeFile(selfEntity(), "x&self;") && writeFile(outsideDtd(), "<!ENTITY e 'outside'>");
    }
    ~Scratch()
    {
        std::remove(fifo().c_str());
        std::remove(dtd().c_str());
        std::remove(selfEntity().c_str());
        std::remove(outsideDtd().c_str());
        ::rmdir((fDir + "/sub").c_str());
        ::rmdir(fDir.c_str());
        ::rmdir(fOutsideDir.c_str());
    }
    bool ready() const { return fReady; }
    std::string dir() const { return fDir; }
    std::string outsideDir() const { return fOutsideDir; }
    std::string doc() const { return fDir + "/doc.xml"; }
    std::string fifo() const { return fDir + "/fifo.dtd"; }
    std::string dtd() const { return fDir + "/ok.dtd"; }
    std::string selfEntity() const { return fDir + "/self.ent"; }
    std::string outsideDtd() const { return fOutsideDir + "/other.dtd"; }

private:
    std::string fDir, fOutsideDir;
    bool fReady = false;
};

// Counts the files opened in one directory, by anyone, from its creation on.
class OpenWatch {
public:
    explicit OpenWatch(const std::string& dir)
    {
        fFd = ::inotify_init1(IN_NONBLOCK);
        if (fFd >= 0 && ::inotify_add_watch(fFd, dir.c_str(), IN_OPEN) < 0) {
            ::close(fFd);
            fFd = -1;
        }
    }
    ~OpenWatch()
    {
        if (fFd >= 0)
            ::close(fFd);
    }
    bool ready() const { return fFd >= 0; }
    // The opens seen since the last call.
    int opens()
    {
        int n = 0;
        alignas(inotify_event) char buf[4096];
        for (;;) {
            const ssize_t got = ::read(fFd, buf, sizeof buf);
            if (got <= 0)
                return n;
            for (ssize_t at = 0; at < got;) {
                const auto* ev = reinterpret_cast<const inotify_event*>(buf + at);
                if (ev->mask & IN_OPEN)
                    ++n;
                at += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
            }
        }
    }

private:
    int fFd = -1;
};

// A TCP listener on the loopback interface that never accepts: a client's
// connection still completes in the kernel and waits in the backlog, where
// pending() sees it.
class Listener {
public:
    Listener()
    {
        fFd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (fFd < 0 || ::bind(fFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0
            || ::listen(fFd, 8) != 0 || ::getsockname(fFd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
            return;
        }
        fPort = ntohs(addr.sin_port);
    }
    ~Listener()
    {
        if (fFd >= 0)
            ::close(fFd);
    }
    bool ready() const { return fPort != 0; }
    std::string url(const char* path) const
    {
        return "http://127.0.0.1:" + std::to_string(fPort) + path;
    }
    // Takes every connection waiting and returns how many there were.
    int pending()
    {
        int n = 0;
        for (;;) {
            pollfd pfd{fFd, POLLIN, 0};
            if (::poll(&pfd, 1, 0) <= 0)
                return n;
            const int c = ::accept(fFd, nullptr, nullptr);
            if (c < 0)
                return n;
            ::close(c);
            ++n;
        }
    }

private:
    int fFd = -1;
    int fPort = 0;
};

} // namespace

TEST_F(HostileDTDTest, AmplificationEndsWithinASecond)
{
    std::string quadratic = "<!DOCTYPE d [<!ENTITY big '" + std::string(100000, 'x') + "'>]><d>";
    for (int i = 0; i < 100000; ++i)
        quadratic += "&big;";
    quadratic += "</d>";
    // Empty entities: each reference costs, though it produces nothing.
    std::string empties = "<!DOCTYPE d [<!ENTITY z ''>" + chain("", "&", "&z;&z;&z;&z;&z;&z;&z;&z;&z;&z;") +
                          "]><d>&l9;</d>";
    const struct {
        const char* what;
        std::string doc;
    } cases[] = {
        { "laughs in content", "<!DOCTYPE d [" + chain("", "&", "lol") + "]><d>&l9;</d>" },
        { "laughs in an attribute value", "<!DOCTYPE d [" + chain("", "&", "lol") + "]><d a='&l9;'/>" },
        { "laughs in a default attribute value",
          "<!DOCTYPE d [" + chain("", "&", "lol") + "<!ATTLIST d a CDATA '&l9;'>]><d/>" },
        { "laughs as parameter entities",
          "<!DOCTYPE d [" + chain("% ", "&#37;", "&#60;!--l--&#62;") + "%l9;]><d/>" },
        { "laughs of empty entities", empties },
        { "quadratic blow-up", quadratic },
    };
    for (const auto& c : cases) {
        const Result r = runChecked(c.what, c.doc, "mem.xml", 1.0);
        expectFatal(r, kAmplification, c.what);
    }
}

TEST_F(HostileDTDTest, LargeLegitimateExpansionParses)
{
    // 5 KB of entity text expanded a hundred times: 500 KB from 6 KB, within
    // the free allowance; and 100 KB expanded 120 times: 12 MB from 100 KB,
    // past the allowance but within the factor.
    const struct {
        const char* what;
        std::size_t entity;
        int references;
    } cases[] = {
        { "5 KB into 500 KB", 5000, 100 },
        { "100 KB into 12 MB", 100000, 120 },
    };
    for (const auto& c : cases) {
        std::string doc = "<!DOCTYPE d [<!ENTITY k '" + std::string(c.entity, 'k') + "'>]><d>";
        for (int i = 0; i < c.references; ++i)
            doc += "&k;";
        doc += "</d>";
        const Result r = runChecked(c.what, doc, "mem.xml", 2.0);
        EXPECT_EQ(0, r.fatals) << c.what << ": " << r.firstFatal;
        EXPECT_EQ(static_cast<long>(c.entity) * c.references, r.characters) << c.what;
    }

    // A default attribute added to 100,000 elements.
    std::string defaults = "<!DOCTYPE d [<!ATTLIST e a CDATA '" + std::string(40, 'v') + "'>]><d>";
    for (int i = 0; i < 100000; ++i)
        defaults += "<e/>";
    defaults += "</d>";
    const Result d = runChecked("default attribute on 100,000 elements", defaults, "mem.xml", 5.0);
    EXPECT_EQ(0, d.fatals) << d.firstFatal;
    EXPECT_EQ(100001, d.elements);
    EXPECT_EQ(1, d.maxAttributes);
}

TEST_F(HostileDTDTest, RecursionIsReported)
{
    Scratch scratch;
    ASSERT_TRUE(scratch.ready());
    const struct {
        const char* what;
        std::string doc;
    } cases[] = {
        { "direct", "<!DOCTYPE d [<!ENTITY e '<x>&e;</x>'>]><d>&e;</d>" },
        { "indirect", "<!DOCTYPE d [<!ENTITY e '&f;'><!ENTITY f '&g;'><!ENTITY g '&e;'>]><d>&e;</d>" },
        { "in an attribute value", "<!DOCTYPE d [<!ENTITY e 'a&e;'>]><d a='&e;'/>" },
        { "in a default attribute value", "<!DOCTYPE d [<!ENTITY e 'a&e;'><!ATTLIST d a CDATA '&e;'>]><d/>" },
        { "parameter, direct", "<!DOCTYPE d [<!ENTITY % p '&#37;p;'>%p;]><d/>" },
        { "parameter, indirect", "<!DOCTYPE d [<!ENTITY % p '&#37;q;'><!ENTITY % q '&#37;p;'>%p;]><d/>" },
        { "external", "<!DOCTYPE d [<!ENTITY self SYSTEM 'self.ent'>]><d>&self;</d>" },
    };
    for (const auto& c : cases) {
        const Result r = runChecked(c.what, c.doc, scratch.doc(), 1.0);
        expectFatal(r, kRecursion, c.what);
    }
}

namespace {

// A chain of `levels` entities, each the next one's only content, in
// content and as parameter entities; both end in three characters of text.
std::pair<std::string, std::string> nestedEntities(int levels)
{
    std::string general = "<!DOCTYPE d [";
    std::string parameter = "<!DOCTYPE d [";
    for (int i = 0; i < levels; ++i) {
        general += "<!ENTITY g" + std::to_string(i) + " '&g" + std::to_string(i + 1) + ";'>";
        parameter += "<!ENTITY % p" + std::to_string(i) + " '&#37;p" + std::to_string(i + 1) + ";'>";
    }
    general += "<!ENTITY g" + std::to_string(levels) + " 'end'>]><d>&g0;</d>";
    parameter += "<!ENTITY % p" + std::to_string(levels) + " '<!ENTITY e \"end\">'>%p0;]><d>&e;</d>";
    return {general, parameter};
}

} // namespace

TEST_F(HostileDTDTest, DeepNestingNeedsNoStackPerLevel)
{
    // With the defaults, 20,000 levels end at the nesting bound, on a
    // 256 KiB stack and under the memory bound.
    ParseSetup small;
    small.stackBytes = 256 * 1024;
    const auto deep = nestedEntities(20000);
    for (const auto& c : { std::make_pair("general entities", &deep.first),
                           std::make_pair("parameter entities", &deep.second) }) {
        const Result r = runChecked(c.first, *c.second, "mem.xml", 5.0, small);
        expectFatal(r, "nested deeper than", c.first);
    }
    // Trusted input (no amplification bound, so no nesting bound) goes as
    // deep as memory allows, still on the small stack.
    ParseSetup trusted = small;
    trusted.amplificationLimit = false;
    trusted.memoryBound = 1024u * 1024 * 1024;
    const auto trustedDeep = nestedEntities(2000);
    for (const auto& c : { std::make_pair("trusted general entities", &trustedDeep.first),
                           std::make_pair("trusted parameter entities", &trustedDeep.second) }) {
        const Result r = runChecked(c.first, *c.second, "mem.xml", 5.0, trusted);
        EXPECT_EQ(0, r.fatals) << c.first << ": " << r.firstFatal;
        EXPECT_EQ(3, r.characters) << c.first;
    }
}

TEST_F(HostileDTDTest, ExternalDTDsThatAreNoRegularFileAreRefused)
{
    Scratch scratch;
    ASSERT_TRUE(scratch.ready());
    const struct {
        const char* what;
        std::string doc;
    } cases[] = {
        { "FIFO as external DTD", "<!DOCTYPE d SYSTEM '" + scratch.fifo() + "'><d/>" },
        { "device as external DTD", "<!DOCTYPE d SYSTEM '/dev/null'><d/>" },
        { "endless device as external DTD", "<!DOCTYPE d SYSTEM '/dev/zero'><d/>" },
        { "directory as external DTD", "<!DOCTYPE d SYSTEM 'sub'><d/>" },
        { "device as external entity", "<!DOCTYPE d [<!ENTITY e SYSTEM '/dev/zero'>]><d>&e;</d>" },
        { "FIFO as parameter entity", "<!DOCTYPE d [<!ENTITY % p SYSTEM 'fifo.dtd'>%p;]><d/>" },
    };
    for (const auto& c : cases) {
        const Result r = runChecked(c.what, c.doc, scratch.doc(), 1.0);
        expectFatal(r, "not a regular file", c.what);
    }
    // A regular file is read.
    const Result ok = runChecked("regular", "<!DOCTYPE d SYSTEM 'ok.dtd'><d>&e;</d>", scratch.doc(), 1.0);
    EXPECT_EQ(0, ok.fatals) << ok.firstFatal;
    EXPECT_EQ(6, ok.characters);
}

TEST_F(HostileDTDTest, UntrustedInputOpensNothingOutsideItsRoots)
{
    Scratch scratch;
    ASSERT_TRUE(scratch.ready());
    OpenWatch outside(scratch.outsideDir());
    ASSERT_TRUE(outside.ready());
    ParseSetup untrusted;
    untrusted.untrusted = true;
    untrusted.root = scratch.dir();

    const Result inside =
        runChecked("inside the root", "<!DOCTYPE d SYSTEM 'ok.dtd'><d>&e;</d>", scratch.doc(), 1.0, untrusted);
    EXPECT_EQ(0, inside.fatals) << inside.firstFatal;
    EXPECT_EQ(6, inside.characters);

    const std::string outsideName =
        scratch.outsideDir().substr(scratch.outsideDir().rfind('/') + 1) + "/other.dtd";
    const struct {
        const char* what;
        std::string doc;
    } refused[] = {
        { "external DTD outside the root", "<!DOCTYPE d SYSTEM '" + scratch.outsideDtd() + "'><d>&e;</d>" },
        { "external entity outside the root",
          "<!DOCTYPE d [<!ENTITY x SYSTEM 'file://" + scratch.outsideDtd() + "'>]><d>&x;</d>" },
        { "parameter entity climbing out",
          "<!DOCTYPE d [<!ENTITY % p SYSTEM '../" + outsideName + "'>%p;]><d/>" },
    };
    for (const auto& c : refused) {
        const Result r = runChecked(c.what, c.doc, scratch.doc(), 1.0, untrusted);
        expectFatal(r, "outside the allowed directories", c.what);
        EXPECT_EQ(0, outside.opens()) << c.what << ": a file outside the root was opened";
    }
    // The watch sees an open when there is one: the same document, trusted.
    const Result trusted = runChecked("trusted", refused[0].doc, scratch.doc(), 1.0);
    EXPECT_EQ(0, trusted.fatals) << trusted.firstFatal;
    EXPECT_GE(outside.opens(), 1);
}

TEST_F(HostileDTDTest, UntrustedInputConnectsNowhere)
{
    Scratch scratch;
    ASSERT_TRUE(scratch.ready());
    Listener listener;
    ASSERT_TRUE(listener.ready());
    ParseSetup untrusted;
    untrusted.untrusted = true;
    untrusted.root = scratch.dir();
    const struct {
        const char* what;
        std::string doc;
    } cases[] = {
        { "http external DTD", "<!DOCTYPE d SYSTEM '" + listener.url("/x.dtd") + "'><d/>" },
        { "http external entity", "<!DOCTYPE d [<!ENTITY e SYSTEM '" + listener.url("/e") + "'>]><d>&e;</d>" },
        { "http parameter entity", "<!DOCTYPE d [<!ENTITY % p SYSTEM '" + listener.url("/p") + "'>%p;]><d/>" },
    };
    for (const auto& c : cases) {
        const Result r = runChecked(c.what, c.doc, scratch.doc(), 1.0, untrusted);
        expectFatal(r, "network access is off", c.what);
        EXPECT_EQ(0, listener.pending()) << c.what << ": connected";
    }
    // The listener sees a connection when there is one: trusted, with a
    // short read timeout (it never answers).
    ParseSetup trusted;
    trusted.netReadTimeoutMs = 200;
    const Result r = runChecked("trusted", cases[0].doc, scratch.doc(), 5.0, trusted);
    EXPECT_GE(r.fatals, 1);
    EXPECT_GE(listener.pending(), 1);
}
