/*
 * Checks how input sources settle their system ids and turn them into byte streams, for local
 * files, memory buffers, standard input and URLs. Most tests build a source from a base and a
 * relative id, then compare the resolved id or read the stream to its end through readSource(). A
 * stream from makeStream() belongs to the caller, so it goes into a Janitor or is deleted by hand.
 * The standard input tests replace or close descriptor 0 of the whole process and put it back
 * afterwards, so they must not run beside other code using that descriptor. Tests with a counting
 * memory manager end the source's scope before they ask for live blocks.
 */
#include "support/CountingMemoryManager.hpp"
#include "support/PlatformTest.hpp"
#include "support/TextHelpers.hpp"
#include "support/TestFiles.hpp"

#include <tarkelc/framework/LocalFileInputSource.hpp>
#include <tarkelc/framework/MemBufInputSource.hpp>
#include <tarkelc/framework/StdInInputSource.hpp>
#include <tarkelc/framework/URLInputSource.hpp>
#include <tarkelc/util/BinInputStream.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/MalformedURLException.hpp>
#include <tarkelc/util/XMLPlatformUtilsException.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>
#include <fcntl.h>
#include <unistd.h>

using namespace tarkelc;
using tarkelc_tests::CountingMemoryManager;
using tarkelc_tests::u16;
using tarkelc_tests::wide;
using tarkelc_tests::drain;
using tarkelc_tests::patternBytes;
using tarkelc_tests::TempDir;

namespace {

// Everything a source's new stream delivers, or "<null>" when it gives none.
std::string readSource(const InputSource& src, std::size_t block = 7)
{
    // A null stream is a normal result here, so it is turned into text that a comparison can show.
    // Exceptions from makeStream() pass through to the test.
    BinInputStream* stream = src.makeStream();
    if (!stream)
        return "<null>";
    Janitor<BinInputStream> jan(stream);
    return drain(*stream, {block});
}

// Puts a pipe's read end on descriptor 0 for the life of the object.
class PipeOnStdIn {
public:
    // If pipe() fails, both members stay at -1 and ok() reports false. A test must check ok()
    // before it writes.
    PipeOnStdIn()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        // The old descriptor has to be saved before dup2() replaces it. Once the read end sits on
        // 0, its first number is no longer needed and is closed.
        fSaved = ::dup(0);
        ::dup2(fds[0], 0);
        ::close(fds[0]);
        fWriteEnd = fds[1];
    }
    ~PipeOnStdIn()
    {
        // The write end goes first, while descriptor 0 is still the pipe. The call does nothing if
        // the test has closed it already.
        closeWriteEnd();
        if (fSaved >= 0) {
            ::dup2(fSaved, 0);
            ::close(fSaved);
        } else {
            ::close(0);
        }
    }
    bool ok() const { return fWriteEnd >= 0; }
    void write(const std::string& data)
    {
        // write() may take just part of the data, so done counts what went out and each round
        // continues from there. An interrupted call is tried again. Other errors end the loop
        // silently, and the reader then sees short data.
        std::size_t done = 0;
        while (done < data.size()) {
            const ssize_t n = ::write(fWriteEnd, data.data() + done, data.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return;
            done += static_cast<std::size_t>(n);
        }
    }
    // A reader gets end of input once the write end is closed. Setting the member to -1 makes a
    // second call harmless, which the destructor relies on.
    void closeWriteEnd()
    {
        if (fWriteEnd >= 0)
            ::close(fWriteEnd);
        fWriteEnd = -1;
    }

private:
    int fSaved = -1;
    int fWriteEnd = -1;
};

} // namespace

class InputSources : public tarkelc_tests::PlatformTest {};

// ---------------------------------------------------------------------------
// The common part
// ---------------------------------------------------------------------------
TEST_F(InputSources, SettersReplaceAndClear)
{
    CountingMemoryManager mm;
    {
        // A null buffer of length 0 is enough, since no stream is made from this source.
        MemBufInputSource src(nullptr, 0, "buffer-id", false, &mm);
        EXPECT_EQ(u16(src.getSystemId()), u"buffer-id");
        EXPECT_EQ(src.getPublicId(), nullptr);
        EXPECT_EQ(src.getEncoding(), nullptr);
        EXPECT_TRUE(src.getIssueFatalErrorIfNotFound());
        EXPECT_EQ(src.getMemoryManager(), &mm);

        src.setEncoding(u"UTF-16");
        src.setPublicId(u"-//P//EN");
        src.setSystemId(u"other");
        src.setIssueFatalErrorIfNotFound(false);
        EXPECT_EQ(u16(src.getEncoding()), u"UTF-16");
        EXPECT_EQ(u16(src.getPublicId()), u"-//P//EN");
        EXPECT_EQ(u16(src.getSystemId()), u"other");
        EXPECT_FALSE(src.getIssueFatalErrorIfNotFound());
        // Null clears the encoding again, back to the state a new source has.
        src.setEncoding(nullptr);
        EXPECT_EQ(src.getEncoding(), nullptr);
    }
    EXPECT_EQ(mm.liveBlocks(), 0u);
}

// ---------------------------------------------------------------------------
// Local files
// ---------------------------------------------------------------------------
TEST_F(InputSources, LocalFileSystemIds)
{
    // One row gives the including entity's path, the id found in it and the system id expected
    // from the two.
    struct Case {
        const char16_t* base;
        const char16_t* relative;
        const char16_t* systemId;
    };
    const Case cases[] = {
        {u"/d/a.xml", u"b.xml", u"/d/b.xml"},
        {u"/d/a.xml", u"sub/./b.xml", u"/d/sub/b.xml"},
        {u"/a/b/c.xml", u"../d.xml", u"/a/d.xml"},
        {u"/d/a.xml", u"/x/./y.xml", u"/x/y.xml"},
        {u"/d/a.xml", u"/x/../y.xml", u"/x/../y.xml"},  // absolute: only "/./" goes
        {u"a.xml", u"b.xml", u"b.xml"},
    };
    // The last segment of the base is dropped before the relative part is joined. For "/a/b/c.xml"
    // and "../d.xml" that gives "/a/b/../d.xml", which becomes "/a/d.xml". A base without a slash
    // adds nothing, so "b.xml" stays as it is.
    for (const Case& c : cases) {
        LocalFileInputSource src(c.base, c.relative);
        EXPECT_EQ(u16(src.getSystemId()), u16(c.systemId));
    }

    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof(cwd)), nullptr);
    // With no base given, a relative path is resolved against the working directory, and "sub/.."
    // cancels out although no such directory has to exist.
    LocalFileInputSource rel(u"./sub/../x.xml");
    EXPECT_EQ(u16(rel.getSystemId()), wide(std::string(cwd) + "/x.xml"));
    LocalFileInputSource abs(u"/tmp/./x.xml");
    EXPECT_EQ(u16(abs.getSystemId()), u"/tmp/x.xml");
}

TEST_F(InputSources, RelativeIdsResolveAgainstTheIncludingEntity)
{
    TempDir dir;
    dir.mkdir("doc");
    dir.mkdir("doc/sub");
    const std::string mainPath = dir.write("doc/main.xml", "<main/>");
    const std::string entPath = dir.write("doc/sub/ent.xml", "<ent/>");
    dir.write("doc/shared.xml", "<shared/>");
    // The bytes are the UTF-8 form of the accented file name. The letters after the escapes are
    // not hex digits, so each escape ends where it should.
    dir.write("doc/sub/\xc3\xa9l\xc3\xa8ve.xml", "<eleve/>");

    // Paths of the including entity.
    EXPECT_EQ(readSource(LocalFileInputSource(wide(mainPath).c_str(), u"sub/ent.xml")), "<ent/>");
    // The base is now the entity in doc/sub, so ".." leads back to doc, where shared.xml lies.
    EXPECT_EQ(readSource(LocalFileInputSource(wide(entPath).c_str(), u"../shared.xml")),
              "<shared/>");
    EXPECT_EQ(readSource(LocalFileInputSource(wide(entPath).c_str(), u"./\u00e9l\u00e8ve.xml")),
              "<eleve/>");

    // URLs of the including entity.
    const std::u16string mainURL = wide("file://" + mainPath);
    const std::u16string entURL = wide("file://" + entPath);
    URLInputSource viaURL(mainURL.c_str(), u"sub/ent.xml");
    EXPECT_EQ(u16(viaURL.getSystemId()), wide("file://" + entPath));
    EXPECT_EQ(readSource(viaURL), "<ent/>");
    EXPECT_EQ(readSource(URLInputSource(entURL.c_str(), u"../shared.xml")), "<shared/>");
    // The percent escapes stand for UTF-8 bytes: %C3%A9 is U+00E9. The next line gives the same
    // name with plain characters, and both must open the same file.
    EXPECT_EQ(readSource(URLInputSource(entURL.c_str(), u"%C3%A9l%C3%A8ve.xml")), "<eleve/>");
    EXPECT_EQ(readSource(URLInputSource(entURL.c_str(), u"\u00e9l\u00e8ve.xml")), "<eleve/>");
}

TEST_F(InputSources, MissingFilesGiveNoStream)
{
    TempDir dir;
    // A file that cannot be opened gives a null stream and no exception. The same holds for a
    // directory, which exists but has no content to read.
    LocalFileInputSource missing(wide(dir.file("none.xml")).c_str());
    EXPECT_EQ(missing.makeStream(), nullptr);
    LocalFileInputSource directory(wide(dir.path()).c_str());
    EXPECT_EQ(directory.makeStream(), nullptr);
    // The base file does not exist either, which does not matter: it just supplies the directory
    // for "other.xml".
    URLInputSource url(wide("file://" + dir.file("none.xml")).c_str(), u"other.xml");
    EXPECT_EQ(url.makeStream(), nullptr);
}

TEST_F(InputSources, EachCallMakesANewStream)
{
    TempDir dir;
    const std::string data = patternBytes(70001);
    LocalFileInputSource src(wide(dir.write("f.bin", data)).c_str());
    // Both streams are open before either is read, so a position shared between them would show up
    // as missing data in one of the results.
    BinInputStream* first = src.makeStream();
    BinInputStream* second = src.makeStream();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The janitors come after the null checks and free the streams even when a comparison below
    // fails.
    Janitor<BinInputStream> j1(first);
    Janitor<BinInputStream> j2(second);
    EXPECT_EQ(drain(*first, {4093, 11}), data);
    EXPECT_EQ(drain(*second, {1, 65536}), data);
}

// ---------------------------------------------------------------------------
// Memory buffers
// ---------------------------------------------------------------------------
TEST_F(InputSources, MemoryBufferCopiesOrReferences)
{
    XMLByte bytes[] = {'<', 'a', '/', '>'};
    MemBufInputSource src(bytes, 4, u"mem");
    EXPECT_EQ(u16(src.getSystemId()), u"mem");

    BinInputStream* copied = src.makeStream();
    Janitor<BinInputStream> jan1(copied);
    // The setting affects streams made from now on. The one made above keeps its own copy.
    src.setCopyBufToStream(false);
    BinInputStream* inPlace = src.makeStream();
    Janitor<BinInputStream> jan2(inPlace);
    // The array changes while both streams are unread: the copy still gives "<a/>", the stream
    // working in place sees the new byte and gives "<b/>".
    bytes[1] = 'b';
    EXPECT_EQ(drain(*copied, {3}), "<a/>");
    EXPECT_EQ(drain(*inPlace, {3}), "<b/>");

    // A named string keeps the bytes alive while the source and its stream use them, since this
    // source was built without adopting its buffer.
    const std::string big = patternBytes(30011);
    src.resetMemBufInputSource(reinterpret_cast<const XMLByte*>(big.data()), big.size());
    EXPECT_EQ(readSource(src, 13), big);
}

TEST_F(InputSources, MemoryBufferAdoptsGlobalArrays)
{
    // Both buffers are freed by the source (the sanitizer build checks for leaks).
    XMLByte* first = new XMLByte[3]{'o', 'n', 'e'};
    XMLByte* second = new XMLByte[3]{'t', 'w', 'o'};
    // The last argument hands the array over to the source, which is why it comes from new[] and
    // is not deleted here.
    MemBufInputSource src(first, 3, "adopted", true);
    EXPECT_EQ(readSource(src), "one");
    // The reset gives up the first array and adopts the second, so neither may be freed by the
    // test.
    src.resetMemBufInputSource(second, 3);
    EXPECT_EQ(readSource(src), "two");
    // This passes the array the source already holds, with a shorter length. It must not be freed
    // as the old buffer on the way, because it is also the new one.
    src.resetMemBufInputSource(second, 2);
    EXPECT_EQ(readSource(src), "tw");
}

// ---------------------------------------------------------------------------
// Standard input
// ---------------------------------------------------------------------------
TEST_F(InputSources, StandardInputFromAPipe)
{
    const std::string data = patternBytes(300007);  // more than a pipe holds
    PipeOnStdIn pipe;
    // Checked before the thread starts, since leaving the test with a running, unjoined thread
    // would end the program.
    ASSERT_TRUE(pipe.ok());
    StdInInputSource src;
    EXPECT_EQ(u16(src.getSystemId()), u"stdin");

    BinInputStream* stream = src.makeStream();
    ASSERT_NE(stream, nullptr);
    // The writer needs its own thread: once the pipe is full, write() blocks until the stream is
    // read. Closing the write end afterwards lets drain() reach the end of input.
    std::thread writer([&] {
        pipe.write(data);
        pipe.closeWriteEnd();
    });
    const std::string got = drain(*stream, {777, 1, 4096});
    // The join has to follow the reading. The other way round, the writer would wait for room in
    // the pipe and this thread for the writer.
    writer.join();
    EXPECT_EQ(got, data);
    EXPECT_EQ(stream->curPos(), data.size());
    // The stream is deleted before the check below, so that closing its descriptor has already
    // happened when descriptor 0 is tested.
    delete stream;

    // The stream read a duplicate: descriptor 0 is still open.
    EXPECT_NE(::fcntl(0, F_GETFD), -1);
}

TEST_F(InputSources, NoStandardInputIsAnError)
{
    // Standard input may already be closed where the tests run.
    const int saved = ::dup(0);
    // A negative result means there was nothing to save, and descriptor 0 is closed already.
    if (saved >= 0)
        ::close(0);
    StdInInputSource src;
    try {
        // Standard input that cannot be opened raises an exception, unlike a missing file. If a
        // stream does come back, delete keeps it from leaking, and ADD_FAILURE() lets the test go
        // on to restore the descriptor.
        delete src.makeStream();
        ADD_FAILURE() << "no exception";
    } catch (const XMLPlatformUtilsException& e) {
        EXPECT_EQ(e.getCode(), XMLExcepts::UnableToOpenFile);
        EXPECT_EQ(u16(e.getMessage()), u"unable to open file 'stdin'");
    }
    if (saved >= 0) {
        ::dup2(saved, 0);
        ::close(saved);
    }
}

// ---------------------------------------------------------------------------
// URLs
// ---------------------------------------------------------------------------
TEST_F(InputSources, URLSourcesParseAtConstruction)
{
    // The id is resolved in the constructor: "a.xml" is dropped from the base and "b.xml" takes
    // its place, before a stream is asked for.
    URLInputSource a(u"http://h/d/a.xml", u"b.xml", u"-//P//EN");
    EXPECT_EQ(u16(a.getSystemId()), u"http://h/d/b.xml");
    EXPECT_EQ(u16(a.getPublicId()), u"-//P//EN");
    EXPECT_EQ(a.urlSrc().getProtocol(), XMLURL::HTTP);

    URLInputSource b(u"http://h/d/a.xml", "c.xml", "pub");
    EXPECT_EQ(u16(b.getSystemId()), u"http://h/d/c.xml");
    EXPECT_EQ(u16(b.getPublicId()), u"pub");

    CountingMemoryManager mm;
    {
        // A source can also be built from a ready XMLURL. Its system id is then the text of that
        // URL.
        const XMLURL url(u"ftp://h/x.xml", &mm);
        URLInputSource c(url, &mm);
        EXPECT_EQ(u16(c.getSystemId()), u"ftp://h/x.xml");
        EXPECT_EQ(c.urlSrc().getMemoryManager(), &mm);
        // No network accessor is installed.
        try {
            delete c.makeStream();
            ADD_FAILURE() << "no exception";
        } catch (const MalformedURLException& e) {
            EXPECT_EQ(e.getCode(), XMLExcepts::UnsupportedProtocolInURL);
        }
    }

    // The rows fail for different reasons: an unknown protocol, a drive letter that does not count
    // as one, a base that is itself relative, and "http:" followed by one slash where two are
    // expected.
    const struct {
        const XMLCh* base;
        const XMLCh* id;
        XMLExcepts::Codes code;
    } bad[] = {
        {u"", u"gopher://h/x", XMLExcepts::URLProtocolIsUnsupported},
        {u"", u"C:/dir/x.xml", XMLExcepts::MissingProtocolPrefix},
        {u"rel/base.xml", u"x.xml", XMLExcepts::BasePartOfURLCannotBe},
        {u"file:///d/", u"http:/x", XMLExcepts::ExpectedAfterProtocol},
    };
    for (const auto& c : bad) {
        try {
            // The constructor itself must throw, so the source is never used.
            URLInputSource src(c.base, c.id, &mm);
            ADD_FAILURE() << "no exception";
        } catch (const MalformedURLException& e) {
            EXPECT_EQ(e.getCode(), c.code);
        }
        // A throwing constructor must release what it had allocated. Since the count is back at 0
        // after each row, blocks left over here belong to the row just tried.
        EXPECT_EQ(mm.liveBlocks(), 0u);
    }
}
