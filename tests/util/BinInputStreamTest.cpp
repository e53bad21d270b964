/*
 * Checks the memory and file input streams for block reads, position, size and reset, for buffer
 * ownership and for files that cannot be opened. Most tests build a stream over known bytes, read
 * it to the end in varying request sizes and compare the joined result with the source. Opening a
 * file reports failure through getIsOpen instead of an exception, so callers have to ask before
 * they read.
 */
#include "support/CountingMemoryManager.hpp"
#include "support/PlatformTest.hpp"
#include "support/TestFiles.hpp"

#include <tarkelc/util/BinFileInputStream.hpp>
#include <tarkelc/util/BinMemInputStream.hpp>
#include <tarkelc/util/XMLPlatformUtilsException.hpp>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace tarkelc;
using tarkelc_tests::CountingMemoryManager;
using tarkelc_tests::drain;
using tarkelc_tests::patternBytes;
using tarkelc_tests::TempDir;

namespace {
// The pointer leads into the string's own storage, so it holds only while the string lives and is
// not changed.
const XMLByte* bytes(const std::string& s)
{
    return reinterpret_cast<const XMLByte*>(s.data());
}

// Request sizes that do not divide the data evenly.
const std::vector<std::vector<std::size_t>> kBlockPatterns = {
    {1}, {3}, {7, 1}, {4093}, {65536}, {13, 8191, 2}};
} // namespace

class Streams : public tarkelc_tests::PlatformTest {};

TEST_F(Streams, MemoryStreamDeliversRequestedBlocks)
{
    const XMLByte ten[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    BinMemInputStream stream(ten, 10);
    XMLByte buf[4];
    EXPECT_EQ(stream.readBytes(buf, 4), 4u);
    EXPECT_EQ(stream.readBytes(buf, 4), 4u);
    // Ten bytes in requests of four come as 4, 4 and 2. A short count is no error, and only the
    // first two places of the buffer are new.
    EXPECT_EQ(stream.readBytes(buf, 4), 2u);
    EXPECT_EQ(buf[0], 8);
    EXPECT_EQ(buf[1], 9);
    // A count of 0 marks the end of the data and leaves the position where it was.
    EXPECT_EQ(stream.readBytes(buf, 4), 0u);
    EXPECT_EQ(stream.curPos(), 10u);
    EXPECT_EQ(stream.getSize(), 10u);
    EXPECT_EQ(stream.getContentType(), nullptr);
    stream.reset();
    EXPECT_EQ(stream.curPos(), 0u);
    EXPECT_EQ(stream.readBytes(buf, 3), 3u);
    EXPECT_EQ(buf[2], 2);

    // A null pointer is accepted when the size is 0 and gives a stream that is at its end from the
    // start.
    BinMemInputStream empty(nullptr, 0, BinMemInputStream::BufOpt_Reference);
    EXPECT_EQ(empty.readBytes(buf, 4), 0u);
}

TEST_F(Streams, MemoryStreamInOddBlockSizes)
{
    // Apart from the single-byte pattern, the last read comes up short: with 65536, the second
    // read delivers 34467 bytes.
    const std::string data = patternBytes(100003);
    for (const auto& sizes : kBlockPatterns) {
        BinMemInputStream stream(bytes(data), data.size());
        EXPECT_EQ(drain(stream, sizes), data) << "first block size " << sizes[0];
        EXPECT_EQ(stream.curPos(), data.size());
    }
}

TEST_F(Streams, MemoryBufferOptions)
{
    CountingMemoryManager mm;
    XMLByte source[] = {'a', 'b', 'c'};
    {
        BinMemInputStream copied(source, 3, BinMemInputStream::BufOpt_Copy, &mm);
        BinMemInputStream referenced(source, 3, BinMemInputStream::BufOpt_Reference, &mm);
        EXPECT_EQ(mm.liveBlocks(), 1u);  // only the copy
        // Changing the source after construction separates the two modes: the copy still reads
        // 'a', the reference sees 'z'.
        source[0] = 'z';
        EXPECT_EQ(drain(copied, {8}), "abc");
        EXPECT_EQ(drain(referenced, {8}), "zbc");
    }
    EXPECT_EQ(mm.liveBlocks(), 0u);

    // An adopted buffer goes back to the stream's manager.
    XMLByte* adopted = static_cast<XMLByte*>(mm.allocate(4));
    std::memcpy(adopted, "wxyz", 4);
    {
        BinMemInputStream stream(adopted, 4, BinMemInputStream::BufOpt_Adopt, &mm);
        EXPECT_EQ(drain(stream, {3}), "wxyz");
    }
    // The test never frees the adopted block itself, so a count of 0 means that the stream's
    // destructor did.
    EXPECT_EQ(mm.liveBlocks(), 0u);
    EXPECT_EQ(mm.foreignFrees(), 0u);
}

TEST_F(Streams, FileStreamInOddBlockSizes)
{
    TempDir dir;
    // Larger than the biggest request, so even blocks of 65536 need four reads, the last with 3409
    // bytes.
    const std::string data = patternBytes(200017);
    const std::string path = dir.write("data.bin", data);
    for (const auto& sizes : kBlockPatterns) {
        BinFileInputStream stream(path.c_str());
        ASSERT_TRUE(stream.getIsOpen());
        EXPECT_EQ(stream.getSize(), data.size());
        EXPECT_EQ(drain(stream, sizes), data) << "first block size " << sizes[0];
        EXPECT_EQ(stream.curPos(), data.size());
    }

    BinFileInputStream stream(path.c_str());
    XMLByte buf[5];
    ASSERT_EQ(stream.readBytes(buf, 5), 5u);
    EXPECT_EQ(stream.curPos(), 5u);
    // Rewinding after a partial read must bring back the first five bytes too, which the full
    // comparison below confirms.
    stream.reset();
    EXPECT_EQ(stream.curPos(), 0u);
    EXPECT_EQ(drain(stream, {999}), data);
    EXPECT_EQ(stream.getContentType(), nullptr);
}

TEST_F(Streams, FileStreamOnWideNonAsciiName)
{
    TempDir dir;
    // The file is created under the UTF-8 bytes of its name and opened through the UTF-16 form, so
    // the library has to convert the name for the file system.
    dir.write("\xc3\xa9t\xc3\xa9-\xe6\x97\xa5.xml", "<x/>");
    std::u16string name;
    // Widening byte by byte is right only for an ASCII directory path. The step through unsigned
    // char prevents sign extension.
    for (char c : dir.path())
        name += static_cast<char16_t>(static_cast<unsigned char>(c));
    name += u"/\u00e9t\u00e9-\u65e5.xml";
    BinFileInputStream stream(name.c_str());
    ASSERT_TRUE(stream.getIsOpen());
    EXPECT_EQ(drain(stream, {2}), "<x/>");
}

TEST_F(Streams, FilesThatCannotBeOpenedLeaveTheStreamClosed)
{
    TempDir dir;
    BinFileInputStream missing(dir.file("missing.xml").c_str());
    EXPECT_FALSE(missing.getIsOpen());
    // On Linux a directory can be opened for reading like a file, so a successful open alone would
    // not be enough to accept it.
    BinFileInputStream directory(dir.path().c_str());
    EXPECT_FALSE(directory.getIsOpen());
    // The cast picks the wide constructor, because a bare nullptr would fit the narrow one as
    // well.
    BinFileInputStream null(static_cast<const XMLCh*>(nullptr));
    EXPECT_FALSE(null.getIsOpen());
    // Reading a closed stream is misuse, reported by the file manager.
    XMLByte buf[4];
    try {
        missing.readBytes(buf, 4);
        ADD_FAILURE() << "no exception";
    } catch (const XMLPlatformUtilsException& e) {
        EXPECT_EQ(e.getCode(), XMLExcepts::NULLPointer);
    }
}
