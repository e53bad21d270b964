/*
 * Tests the platform layer from start-up to shutdown, along with its panic handling, path
 * functions, file handles, mutexes and clock. The start-up tests call Initialize and Terminate
 * themselves, because the balance of those calls is what they measure. The path, file and mutex
 * tests use a fixture and rely on it for an initialised platform. Tests that end the process or
 * change it for good run their statements in a child and report through its exit code.
 */
#include "support/CountingMemoryManager.hpp"
#include "support/PlatformTest.hpp"

#include <tarkelc/util/DefaultPanicHandler.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/MsgLoaders/InMemory/InMemMsgLoader.hpp>
#include <tarkelc/util/Mutexes.hpp>
#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/RuntimeException.hpp>
#include <tarkelc/util/XMLInitializer.hpp>
#include <tarkelc/util/XMLPlatformUtilsException.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <fcntl.h>
#include <unistd.h>

using namespace tarkelc;
using tarkelc_tests::CountingMemoryManager;

namespace {

// Building a string from null is undefined, so null becomes a visible placeholder and the
// comparison fails with a readable message.
std::u16string u16(const XMLCh* s)
{
    return s ? std::u16string(s) : std::u16string(u"<null>");
}

// Inherits its new and delete from XMemory, which makes it a probe for where objects get their
// memory.
class Object : public XMemory {
public:
    int fValue = 7;
};

} // namespace

// ---------------------------------------------------------------------------
// Initialisation count and memory managers
// ---------------------------------------------------------------------------
TEST(PlatformInit, CountedCallsOnlyFirstAndLastDoWork)
{
    XMLPlatformUtils::Initialize();
    MemoryManager* first = XMLPlatformUtils::fgMemoryManager;
    ASSERT_NE(first, nullptr);
    // The second call only raises the count, so the manager installed by the first must stay in
    // place.
    XMLPlatformUtils::Initialize();
    EXPECT_EQ(XMLPlatformUtils::fgMemoryManager, first);

    // Takes the count from two to one, which must not shut anything down.
    XMLPlatformUtils::Terminate();
    EXPECT_TRUE(XMLPlatformUtils::isInitialized());
    // Still usable after the first of two Terminate calls.
    XMLCh* s = XMLString::transcode("still here");
    EXPECT_EQ(u16(s), u"still here");
    XMLString::release(&s);

    // This call matches the first Initialize, so here the shutdown happens and the global pointers
    // go back to null.
    XMLPlatformUtils::Terminate();
    EXPECT_FALSE(XMLPlatformUtils::isInitialized());
    EXPECT_EQ(XMLPlatformUtils::fgMemoryManager, nullptr);
    EXPECT_EQ(XMLPlatformUtils::fgFileMgr, nullptr);
    EXPECT_EQ(XMLPlatformUtils::fgMutexMgr, nullptr);

    XMLPlatformUtils::Terminate();  // a third call does nothing
    EXPECT_FALSE(XMLPlatformUtils::isInitialized());
}

TEST(PlatformInit, GivenManagerSeesEveryByteBackAndIsNotDeleted)
{
    CountingMemoryManager mgr;
    // The deletion counter is shared by all managers of this type, so the test compares it with
    // its earlier value and not with zero.
    const int deletedBefore = CountingMemoryManager::fgDeleted;
    XMLPlatformUtils::Initialize(nullptr, nullptr, nullptr, &mgr);
    EXPECT_EQ(XMLPlatformUtils::fgMemoryManager, &mgr);
    // Initialize already allocates from the given manager, before any object is made here.
    EXPECT_GT(mgr.liveBlocks(), 0u);

    // Exercise objects, strings, mutexes and exceptions in between.
    {
        // The inner block ends the lock and then the mutex before Terminate, while the manager
        // they allocate from is still installed.
        XMLMutex m;
        XMLMutexLock lock(&m);
        Object* o = new Object();
        delete o;
        XMLCh* t = XMLString::transcode("text");
        XMLString::release(&t);
        try {
            ThrowXML(RuntimeException, XMLExcepts::EnablingNELOptionCanOnlyBe);
        } catch (const XMLException& e) {
            // The exception is destroyed when the handler ends, so its message is also covered by
            // the block count after Terminate.
            EXPECT_NE(e.getMessage(), nullptr);
        }
    }
    XMLPlatformUtils::Terminate();
    EXPECT_EQ(mgr.liveBlocks(), 0u);
    EXPECT_EQ(mgr.liveBytes(), 0u);
    EXPECT_EQ(mgr.foreignFrees(), 0u);
    EXPECT_EQ(CountingMemoryManager::fgDeleted, deletedBefore);
    EXPECT_EQ(XMLPlatformUtils::fgMemoryManager, nullptr);

    // A later Initialize without a manager installs and then deletes its own.
    XMLPlatformUtils::Initialize();
    // The earlier manager must not be remembered, since it belongs to the caller and may be gone
    // by then.
    EXPECT_NE(XMLPlatformUtils::fgMemoryManager, &mgr);
    XMLPlatformUtils::Terminate();
}

TEST(PlatformInit, DomHeapSizesOnlyFromTheCallThatInitialises)
{
    XMLPlatformUtils::Initialize(1000, 2000, 30);
    XMLPlatformUtils::Initialize(5, 6, 7);
    // The sizes of the first call hold; 5, 6 and 7 are ignored because the platform was already
    // running.
    EXPECT_EQ(XMLInitializer::fgDOMHeapInitialAllocSize, 1000u);
    EXPECT_EQ(XMLInitializer::fgDOMHeapMaxAllocSize, 2000u);
    EXPECT_EQ(XMLInitializer::fgDOMHeapMaxSubAllocSize, 30u);
    XMLPlatformUtils::Terminate();
    XMLPlatformUtils::Terminate();
    // The last Terminate puts the defaults back, so sizes do not carry over into the next start.
    EXPECT_EQ(XMLInitializer::fgDOMHeapInitialAllocSize, 16384u);
    EXPECT_EQ(XMLInitializer::fgDOMHeapMaxAllocSize, 0x80000u);
    EXPECT_EQ(XMLInitializer::fgDOMHeapMaxSubAllocSize, 256u);
}

TEST(PlatformInit, XMemoryReturnsBlocksToTheAllocatingManager)
{
    XMLPlatformUtils::Initialize();
    CountingMemoryManager other;
    // Naming a manager in the new expression overrides the global one for this object only.
    Object* o = new (&other) Object();
    EXPECT_EQ(other.liveBlocks(), 1u);
    EXPECT_EQ(o->fValue, 7);
    // Plain delete finds the manager in the block header.
    delete o;
    EXPECT_EQ(other.liveBlocks(), 0u);
    XMLPlatformUtils::Terminate();
}

TEST(PlatformInit, AlignPointerForNewBlockAllocation)
{
    // Each pair is a size and its expected result, rounded up to a multiple of 8: 9 gives 16,
    // while 0, 8 and 16 stay the same.
    const XMLSize_t cases[][2] = {{0, 0}, {1, 8}, {4, 8}, {8, 8}, {9, 16}, {16, 16}, {17, 24}};
    for (const auto& c : cases)
        EXPECT_EQ(XMLPlatformUtils::alignPointerForNewBlockAllocation(c[0]), c[1]) << c[0];
}

// ---------------------------------------------------------------------------
// Panic path
// ---------------------------------------------------------------------------
namespace {
// Prints the reason as a number and leaves with 42, which cannot be confused with the 255 of the
// default handler. It must not return, and _Exit ends the process without running exit handlers or
// static destructors.
class RecordingPanicHandler : public PanicHandler {
public:
    [[noreturn]] void panic(PanicReasons reason) override
    {
        std::fprintf(stderr, "recorded %d\n", static_cast<int>(reason));
        std::_Exit(42);
    }
};
} // namespace

TEST(PlatformPanic, ReasonTexts)
{
    EXPECT_STREQ(PanicHandler::getPanicReasonString(PanicHandler::Panic_NoTranscodingService),
                 "Could not load a transcoding service");
    EXPECT_STREQ(PanicHandler::getPanicReasonString(PanicHandler::Panic_MutexError),
                 "Cannot create, lock or unlock a mutex");
    // This reason has no text of its own and gets the same fallback as the out-of-range value 99.
    EXPECT_STREQ(PanicHandler::getPanicReasonString(PanicHandler::Panic_StaticInitFailed),
                 "Unknown reason");
    EXPECT_STREQ(PanicHandler::getPanicReasonString(static_cast<PanicHandler::PanicReasons>(99)),
                 "Unknown reason");
}

TEST(PlatformPanicDeathTest, DefaultHandlerWritesReasonAndExits)
{
    // In this style the child runs the test program again from the start, so Initialize there is a
    // first call whatever earlier tests did.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Constructing the loader is enough to cause the panic; no message has to be requested.
    EXPECT_EXIT(
        {
            XMLPlatformUtils::Initialize();
            InMemMsgLoader loader(u"no such domain");
        },
        ::testing::ExitedWithCode(255), "Unknown message domain\n");
}

TEST(PlatformPanicDeathTest, ApplicationHandlerIsCalled)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Only the address is passed to Initialize, so the handler has to live as long as the platform
    // may panic.
    static RecordingPanicHandler handler;
    EXPECT_EXIT(
        {
            XMLPlatformUtils::Initialize(nullptr, nullptr, &handler);
            XMLPlatformUtils::panic(PanicHandler::Panic_CannotSynchronize);
        },
        ::testing::ExitedWithCode(42), "recorded 5");
}

// NEL stays on for the life of the process, so these run in a child.
TEST(PlatformNELDeathTest, EnablingOnlyOnceAndNeverOff)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Each step that goes wrong leaves with its own code from 1 to 4, so the reported exit status
    // names the failed step. Code 0 is reached only after all of them pass.
    EXPECT_EXIT(
        {
            XMLPlatformUtils::recognizeNEL(true);  // not initialised: ignored
            if (XMLPlatformUtils::isNELRecognized())
                std::_Exit(1);
            XMLPlatformUtils::Initialize();
            XMLPlatformUtils::recognizeNEL(false);  // off while off: harmless
            XMLPlatformUtils::recognizeNEL(true);
            XMLPlatformUtils::recognizeNEL(true);
            if (!XMLPlatformUtils::isNELRecognized())
                std::_Exit(2);
            try {
                // Once on, the option cannot be turned off: this call must throw, and reaching the
                // next line counts as a failure.
                XMLPlatformUtils::recognizeNEL(false);
                std::_Exit(3);
            } catch (const RuntimeException& e) {
                if (e.getCode() != XMLExcepts::EnablingNELOptionCanOnlyBe)
                    std::_Exit(4);
            }
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// ---------------------------------------------------------------------------
// Path weaving
// ---------------------------------------------------------------------------
class PathWeaving : public tarkelc_tests::PlatformTest {};

TEST_F(PathWeaving, WeavePaths)
{
    // The part of the base after its last slash or backslash is replaced by the relative path,
    // then dot segments are removed. "/a/b/c.xml" with "../../../d.xml" becomes
    // "/a/b/../../../d.xml"; two steps up cancel b and a, and the third has nothing left to
    // cancel, which leaves "/../d.xml".
    struct Case {
        const XMLCh* base;
        const XMLCh* rel;
        const XMLCh* expected;
    } cases[] = {
        {u"C:/dir/file.xml", u"sub/x.xml", u"C:/dir/sub/x.xml"},
        {u"file.xml", u"x.xml", u"x.xml"},
        {u"/a/b/c.xml", u"../d.xml", u"/a/d.xml"},
        {u"/a/b/c.xml", u"./d.xml", u"/a/b/d.xml"},
        {u"/a/b/c.xml", u"../../../d.xml", u"/../d.xml"},
        {u"dir\\f.xml", u"g.xml", u"dir\\g.xml"},
        {u"", u"./x.xml", u"./x.xml"},  // no base: plain copy, no dot removal
        {u"/a/", u"b/./c/../d", u"/a/b/d"},
    };
    for (const Case& c : cases) {
        // The woven path is a new string owned by the caller, also when there is no base.
        XMLCh* woven = XMLPlatformUtils::weavePaths(c.base, c.rel);
        EXPECT_EQ(u16(woven), std::u16string(c.expected)) << "base " << XMLString::transcode(c.base);
        XMLString::release(&woven);
    }
}

TEST_F(PathWeaving, DotSegmentRemoval)
{
    // The two functions are tested apart, so each leaves the other's segments alone. A segment is
    // removed only between slashes, which is why "x/." stays. "/a/b/../../c" needs two rounds:
    // first "/a/../c", then "/c".
    struct Case {
        const XMLCh* in;
        const XMLCh* dotSlash;
        const XMLCh* dotDotSlash;
    } cases[] = {
        {u"/a/./b", u"/a/b", u"/a/./b"},
        {u"/./././x", u"/x", u"/./././x"},
        {u"/../x", u"/../x", u"/../x"},
        {u"a/../b", u"a/../b", u"a/../b"},
        {u"/a/../../b", u"/a/../../b", u"/../b"},
        {u"/a/b/../c", u"/a/b/../c", u"/a/c"},
        {u"/a/b/../../c", u"/a/b/../../c", u"/c"},
        {u"/../../x", u"/../../x", u"/../../x"},
        {u"x/.", u"x/.", u"x/."},
    };
    for (const Case& c : cases) {
        // Both functions edit in place, so each gets its own writable copy.
        std::u16string a(c.in), b(c.in);
        XMLPlatformUtils::removeDotSlash(&a[0]);
        // The string object keeps its old size after the edit, so the result is read only up to
        // the new terminator.
        EXPECT_EQ(std::u16string(a.c_str()), std::u16string(c.dotSlash));
        XMLPlatformUtils::removeDotDotSlash(&b[0]);
        EXPECT_EQ(std::u16string(b.c_str()), std::u16string(c.dotDotSlash));
    }
}

TEST_F(PathWeaving, SearchSlashDotDotSlash)
{
    // The result is the index of the slash that opens the segment: in "ab/c/../" that is 4. The
    // closing slash is required, so "/.." gives -1, and backslashes count as slashes.
    struct Case {
        std::u16string path;
        int expected;
    } cases[] = {
        {u"", -1}, {u"/..", -1}, {u"/../", 0}, {u"a\\..\\b", 1}, {u"ab/c/../", 4}, {u"a/b", -1},
    };
    for (Case& c : cases)
        EXPECT_EQ(XMLPlatformUtils::searchSlashDotDotSlash(&c.path[0]), c.expected);
    EXPECT_EQ(XMLPlatformUtils::searchSlashDotDotSlash(nullptr), -1);
}

// ---------------------------------------------------------------------------
// File manager
// ---------------------------------------------------------------------------
class FileManager : public tarkelc_tests::PlatformTest {
protected:
    std::string tempPath(const char* name)
    {
        // The process id keeps test runs at the same time from sharing a file. The parts are
        // joined without a separator, so the directory must end in one.
        std::string dir = ::testing::TempDir();
        return dir + "tarkelc_" + std::to_string(::getpid()) + "_" + name;
    }
};

TEST_F(FileManager, WriteThenReadBack)
{
    const std::string path = tempPath("rw.bin");
    FileHandle out = XMLPlatformUtils::openFileToWrite(path.c_str());
    ASSERT_NE(out, nullptr);
    const XMLByte data[] = "0123456789";
    // The literal has an eleventh byte, its terminator, which is left out of the file.
    XMLPlatformUtils::writeBufferToFile(out, 10, data);
    XMLPlatformUtils::closeFile(out);

    XMLCh* widePath = XMLString::transcode(path.c_str());
    // Frees the path even when an assertion below leaves the test early.
    ArrayJanitor<XMLCh> janPath(widePath, XMLPlatformUtils::fgMemoryManager);
    FileHandle in = XMLPlatformUtils::openFile(widePath);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(XMLPlatformUtils::fileSize(in), 10u);
    // Zero-filled so that the ten bytes read back end in a terminator and can be compared as a
    // string.
    XMLByte buf[16] = {};
    EXPECT_EQ(XMLPlatformUtils::readFileBuffer(in, 4, buf), 4u);
    EXPECT_EQ(XMLPlatformUtils::curFilePos(in), 4u);
    EXPECT_EQ(XMLPlatformUtils::readFileBuffer(in, 16, buf + 4), 6u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf)), "0123456789");
    // At the end of the file a read returns 0 and does not throw.
    EXPECT_EQ(XMLPlatformUtils::readFileBuffer(in, 16, buf), 0u);
    XMLPlatformUtils::resetFile(in);
    EXPECT_EQ(XMLPlatformUtils::curFilePos(in), 0u);
    XMLPlatformUtils::closeFile(in);
    std::remove(path.c_str());
}

TEST_F(FileManager, FailedOpenIsNullNotAnException)
{
    EXPECT_EQ(XMLPlatformUtils::openFile("/nonexistent/dir/file.xml"), nullptr);
    // The cast picks the narrow overload; a bare nullptr would fit the wide one equally well.
    EXPECT_EQ(XMLPlatformUtils::openFile(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(XMLPlatformUtils::openFile(::testing::TempDir().c_str()), nullptr);  // a directory
    EXPECT_EQ(XMLPlatformUtils::openFileToWrite("/nonexistent/dir/out.xml"), nullptr);
}

TEST_F(FileManager, NullHandlesThrowNullPointer)
{
    XMLByte buf[4];
    // Runs one call and requires both the exception code and its loaded text. A call that returns
    // normally reaches ADD_FAILURE, and an exception of another type leaves the lambda and fails
    // the test.
    auto expectNullPointer = [](auto&& call) {
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const XMLPlatformUtilsException& e) {
            EXPECT_EQ(e.getCode(), XMLExcepts::NULLPointer);
            EXPECT_EQ(u16(e.getMessage()), u"NULL pointer");
        }
    };
    expectNullPointer([] { XMLPlatformUtils::closeFile(nullptr); });
    expectNullPointer([] { XMLPlatformUtils::resetFile(nullptr); });
    expectNullPointer([] { XMLPlatformUtils::curFilePos(nullptr); });
    expectNullPointer([] { XMLPlatformUtils::fileSize(nullptr); });
    expectNullPointer([&] { XMLPlatformUtils::readFileBuffer(nullptr, 4, buf); });
    expectNullPointer([&] { XMLPlatformUtils::writeBufferToFile(nullptr, 4, buf); });
}

TEST_F(FileManager, StandardInputIsDuplicated)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // Keeps the real standard input so that it can be put back at the end; later tests share this
    // process.
    const int savedStdin = ::dup(0);
    ASSERT_GE(savedStdin, 0);
    ASSERT_EQ(::dup2(fds[0], 0), 0);
    ::close(fds[0]);
    // Three bytes fit in the pipe, so the write does not wait for a reader. Closing the write end
    // afterwards lets the second read report the end of input and not block.
    ASSERT_EQ(::write(fds[1], "abc", 3), 3);
    ::close(fds[1]);

    FileHandle h = XMLPlatformUtils::openStdInHandle();
    ASSERT_NE(h, nullptr);
    XMLByte buf[8] = {};
    EXPECT_EQ(XMLPlatformUtils::readFileBuffer(h, 8, buf), 3u);
    EXPECT_EQ(XMLPlatformUtils::readFileBuffer(h, 8, buf), 0u);
    XMLPlatformUtils::closeFile(h);
    // Closing the duplicate left standard input itself open.
    EXPECT_NE(::fcntl(0, F_GETFD), -1);

    ::dup2(savedStdin, 0);
    ::close(savedStdin);
}

TEST_F(FileManager, PathQueries)
{
    // The empty path counts as not relative, and so does null below.
    struct Case {
        const XMLCh* path;
        bool relative;
    } cases[] = {{u"/tmp/x", false}, {u"x.xml", true}, {u"./x", true}, {u"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(XMLPlatformUtils::isRelative(c.path), c.relative);
    EXPECT_FALSE(XMLPlatformUtils::isRelative(nullptr));

    XMLCh* cwd = XMLPlatformUtils::getCurrentDirectory();
    ASSERT_NE(cwd, nullptr);
    EXPECT_EQ(cwd[0], u'/');
    XMLCh* full = XMLPlatformUtils::getFullPath(u"some-new-file.xml");
    ASSERT_NE(full, nullptr);
    // The file need not exist to get a full path, and the current directory comes without a
    // trailing slash.
    EXPECT_EQ(u16(full), u16(cwd) + u"/some-new-file.xml");
    XMLString::release(&full);
    XMLString::release(&cwd);
}

// ---------------------------------------------------------------------------
// Mutexes and time
// ---------------------------------------------------------------------------
class Mutex : public tarkelc_tests::PlatformTest {};

TEST_F(Mutex, ReentrantAndExclusive)
{
    XMLMutex m;
    {
        XMLMutexLock outer(&m);
        // With a mutex that is not re-entrant, this line would block the thread on itself.
        XMLMutexLock inner(&m);  // re-entrant for the owning thread
    }
    // A plain variable, so the mutex is all that keeps the two threads apart; a lost update would
    // leave less than 2 * 20000.
    long counter = 0;
    auto work = [&] {
        for (int i = 0; i < 20000; ++i) {
            XMLMutexLock lock(&m);
            ++counter;
        }
    };
    std::thread t1(work), t2(work);
    t1.join();
    t2.join();
    EXPECT_EQ(counter, 40000);
}

TEST_F(Mutex, CurrentMillisFollowsTheClock)
{
    // Seconds are turned into milliseconds in 64 bits and then cut to 32, so the expected value
    // wraps too.
    const unsigned long expected = static_cast<unsigned long>(
        static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::time(nullptr)) * 1000));
    const unsigned long got = XMLPlatformUtils::getCurrentMillis();
    // The unsigned difference stays right across a wrap: 200 - 4294967000 gives 496.
    const std::uint32_t diff = static_cast<std::uint32_t>(got - expected);
    // The expected value is cut to whole seconds and can lag by almost 1000 ms before any delay is
    // added.
    EXPECT_LT(diff, 3000u);
}
