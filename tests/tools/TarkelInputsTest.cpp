// How tarkel reads its inputs: a FIFO opened once whichever side comes
// first, many files on several threads reported in argument order, and the
// progress line of a slow input.
#include "TarkelTestSupport.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <future>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using tarkelc_tests::ToolRun;

// Opens the FIFO for writing (blocking until a reader opens it), writes the
// parts with a pause between them, and closes it.
void feedFifo(const std::string& path, const std::vector<std::string>& parts, std::chrono::milliseconds pause)
{
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i)
            std::this_thread::sleep_for(pause);
        ASSERT_EQ(static_cast<ssize_t>(parts[i].size()), ::write(fd, parts[i].data(), parts[i].size()));
    }
    ::close(fd);
}

class TarkelInputsTest : public tarkelc_tests::TarkelTest {};

TEST_F(TarkelInputsTest, FifoIsOpenedOnceWhicheverSideComesFirst)
{
    const std::string fifo = dir.file("pipe.xml");
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    const std::string doc = "<doc>" + std::string(1000, 'x') + "</doc>";
    const std::string bad = "<doc>\n<a></doc>";

    // The writer is waiting on the FIFO before the tool starts.
    std::thread writer(feedFifo, fifo, std::vector<std::string>{doc}, std::chrono::milliseconds(0));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ToolRun r = tarkel("check --summary pipe.xml", "", "before");
    writer.join();
    EXPECT_EQ(0, r.status) << r.err;  // 124 from timeout: the tool hung
    EXPECT_EQ("1 file checked: 0 with errors (0 fatal errors, 0 errors, 0 warnings)\n", r.out);

    // The tool is waiting on the FIFO before the writer opens it; a problem
    // still shows its source line, read from the one stream.
    auto run = std::async(std::launch::async, [&] { return tarkel("check --source pipe.xml", "", "after"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    feedFifo(fifo, {bad}, std::chrono::milliseconds(0));
    r = run.get();
    EXPECT_EQ(1, r.status) << r.err;
    EXPECT_NE(std::string::npos, r.err.find("pipe.xml:2:")) << r.err;
    EXPECT_NE(std::string::npos, r.err.find("    2 | <a></doc>\n")) << r.err;
}

TEST_F(TarkelInputsTest, ParallelCheckReportsInArgumentOrder)
{
    // Documents of very different sizes, so that threads finish out of order.
    std::string args;
    for (int i = 0; i < 60; ++i) {
        const std::string name = "d" + std::to_string(i) + ".xml";
        std::string body = "<r>\n";
        if (i % 7 == 0)
            body += std::string(200000, 'x');
        if (i % 3 == 0)
            body += "\n<bad attr=x/>";
        else if (i % 5 == 0)
            body += "\n<?xml version='1.0'?>";
        dir.write(name, body + "</r>\n");
        args += " " + name;
    }
    args += " missing.xml";
    const ToolRun one = tarkel("check --summary --no-source -j 1" + args, "", "one");
    const ToolRun many = tarkel("check --summary --no-source -j 8" + args, "", "many");
    EXPECT_EQ(2, one.status);
    EXPECT_EQ(one.status, many.status);
    EXPECT_EQ(one.out, many.out);
    EXPECT_EQ(one.err, many.err);
    // And the order is the arguments' order.
    std::size_t last = 0;
    for (int i = 0; i < 60; i += 3) {
        const std::size_t at = many.err.find("\nd" + std::to_string(i) + ".xml:");
        const std::size_t pos = i == 0 ? many.err.find("d0.xml:") : at;
        ASSERT_NE(std::string::npos, pos) << i << "\n" << many.err;
        EXPECT_LE(last, pos) << i;
        last = pos;
    }
    EXPECT_LT(last, many.err.find("missing.xml"));
    EXPECT_NE(std::string::npos, many.out.find("61 files checked: 28 with errors")) << many.out;
}

TEST_F(TarkelInputsTest, ProgressLineForASlowInput)
{
    const std::string fifo = dir.file("slow.xml");
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    // More than two seconds between the first and the last bytes.
    auto feed = [&] {
        feedFifo(fifo, {"<r>" + std::string(100000, 'x'), std::string(100000, 'y'), "</r>"},
                 std::chrono::milliseconds(1100));
    };
    std::thread writer(feed);
    ToolRun r = tarkel("check --progress slow.xml", "", "progress");
    writer.join();
    EXPECT_EQ(0, r.status) << r.err;
    // Drawn over itself with CR, and cleared at the end.
    EXPECT_NE(std::string::npos, r.err.find("\rslow.xml: 0.2 MB, ")) << r.err;
    EXPECT_NE(std::string::npos, r.err.find(" MB/s")) << r.err;
    EXPECT_EQ("\r\033[K", r.err.substr(r.err.size() - 4));

    // A file over 64 MB shows it from the start, against its size.
    {
        std::string big = "<r>";
        big.reserve(65u << 20);
        while (big.size() < (65u << 20))
            big += "<a>text text text text text text text</a>\n";
        dir.write("big.xml", big + "</r>");
    }
    r = tarkel("check --progress big.xml", "", "big");
    EXPECT_EQ(0, r.status) << r.err.substr(0, 200);
    EXPECT_TRUE(std::regex_search(r.err, std::regex(R"(\rbig\.xml: [0-9.]+ of 68\.2 MB, [0-9]+ MB/s, [0-9]+ s left)")))
        << r.err.substr(0, 200);
    std::remove(dir.file("big.xml").c_str());

    // Not a terminal and not asked for: nothing.
    std::thread writer2(feed);
    r = tarkel("check slow.xml", "", "quiet");
    writer2.join();
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("", r.err);
}

} // namespace
