// The check, count and print commands of the tarkel tool, run as a separate
// process on small documents: what goes to which stream, exit statuses,
// option handling and the forms of input names.
#include "TarkelTestSupport.hpp"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <future>
#include <netinet/in.h>
#include <poll.h>
#include <regex>
#include <sys/socket.h>
#include <unistd.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tarkelc_tests::slurp;
using tarkelc_tests::ToolRun;

class TarkelCommandsTest : public tarkelc_tests::TarkelTest {};

TEST_F(TarkelCommandsTest, CheckIsSilentOnSuccessAndCountsOnRequest)
{
    dir.write("good.xml", "<?xml version='1.0'?>\n<a x='1'><b/>text</a>\n");
    dir.write("other.xml", "<r/>");
    dir.write("bad.xml", "<a>\n  <b></a>\n");
    ToolRun r = tarkel("check good.xml other.xml");
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ("", r.out);
    EXPECT_EQ("", r.err);

    r = tarkel("check --summary good.xml bad.xml");
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("2 files checked: 1 with errors (1 fatal error, 0 errors, 0 warnings)\n", r.out);

    r = tarkel("check --summary good.xml missing.xml");
    EXPECT_EQ(2, r.status);
    EXPECT_EQ("2 files checked: 0 with errors (0 fatal errors, 0 errors, 0 warnings), 1 could not be read\n",
              r.out);
}

TEST_F(TarkelCommandsTest, DiagnosticsGoToStandardErrorLikeACompilers)
{
    dir.write("bad.xml", "<a>\n  <b></a>\n");
    const ToolRun r = tarkel("check --no-source bad.xml");
    EXPECT_EQ(1, r.status);
    EXPECT_EQ("", r.out);
    // The file as given on the command line, the line, a column; one line only.
    EXPECT_TRUE(std::regex_match(r.err, std::regex("bad\\.xml:2:[0-9]+: fatal error: [^\n]+\n"))) << r.err;
}

TEST_F(TarkelCommandsTest, QuietPrintsNothingButKeepsTheExitStatus)
{
    dir.write("good.xml", "<a/>");
    dir.write("bad.xml", "<a>");
    const struct {
        const char* args;
        int status;
    } cases[] = {
        {"check -q good.xml", 0},
        {"check -q --summary --timing --source bad.xml", 1},
        {"check --quiet missing.xml", 2},
        {"print -q bad.xml", 1},
        {"count -q good.xml", 0},
    };
    for (const auto& c : cases) {
        const ToolRun r = tarkel(c.args);
        EXPECT_EQ(c.status, r.status) << c.args;
        EXPECT_EQ("", r.out) << c.args;
        EXPECT_EQ("", r.err) << c.args;
    }
}

TEST_F(TarkelCommandsTest, UsageAndInputErrorsExitWithTwo)
{
    dir.write("good.xml", "<a/>");
    dir.mkdir("sub");
    const char* cases[] = {
        "check",
        "check --bogus good.xml",
        "check -j 0 good.xml",
        "check -j x good.xml",
        "check --jobs",
        "check --summary=yes good.xml",
        "check sub",
        "check good.xml missing.xml",
        "check ftp://example.invalid/a.xml",
        "check file://otherhost/tmp/a.xml",
        "count",
        "count missing.xml",
        "print",
        "print missing.xml",
        "print good.xml --encoding no-such-encoding",
        "print good.xml -o no/such/dir/out.xml",
        "print good.xml --bogus",
        "nosuchcommand",
    };
    for (const char* args : cases) {
        const ToolRun r = tarkel(args);
        EXPECT_EQ(2, r.status) << args;
        EXPECT_NE("", r.err) << args;
    }
    // An unreadable input is named.
    EXPECT_NE(std::string::npos, tarkel("check good.xml missing.xml").err.find("missing.xml"));
}

TEST_F(TarkelCommandsTest, InputNamesDashDoubleDashAndFileUris)
{
    dir.write("-odd.xml", "<a>");
    dir.write("with space.xml", "<a>\n<b>");
    // '-' is standard input.
    ToolRun r = tarkel("check --no-source -", "<doc>\n\n<oops</doc>");
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(0u, r.err.find("<stdin>:3:")) << r.err;
    EXPECT_EQ(0, tarkel("check -", "<doc>ok</doc>").status);

    // After '--' everything is a file, even what looks like an option.
    r = tarkel("check --no-source -- -odd.xml");
    EXPECT_EQ(1, r.status) << r.err;
    EXPECT_EQ(0u, r.err.find("-odd.xml:1:")) << r.err;
    EXPECT_EQ(2, tarkel("check -odd.xml").status);

    // file: URIs name local files, with escapes decoded; the name shown is the one given.
    const std::string uri = "file://" + dir.path() + "/with%20space.xml";
    r = tarkel("check --no-source '" + uri + "'");
    EXPECT_EQ(1, r.status) << r.err;
    EXPECT_EQ(0u, r.err.find(uri + ":2:")) << r.err;
    r = tarkel("check --no-source 'file://localhost" + dir.path() + "/with%20space.xml'");
    EXPECT_EQ(1, r.status) << r.err;
}

TEST_F(TarkelCommandsTest, CountGivesElementsAttributesAndCharacters)
{
    dir.write("doc.xml", "<a p='1' q='2'>\n  <b r='3'>hi</b><c/>\n</a>\n<!-- outside -->\n");
    const ToolRun r = tarkel("count doc.xml");
    EXPECT_EQ(0, r.status) << r.err;
    // Character data: "\n  ", "hi" and "\n" inside the root.
    EXPECT_TRUE(std::regex_match(
        r.out, std::regex("doc\\.xml: 3 elements, 3 attributes, 6 characters, [0-9]+\\.[0-9]{3} ms\n")))
        << r.out;

    const ToolRun piped = tarkel("count -", "<x><y/><y/></x>");
    EXPECT_EQ(0, piped.status) << piped.err;
    EXPECT_EQ(0u, piped.out.find("<stdin>: 3 elements, 0 attributes, 0 characters, ")) << piped.out;

    dir.write("bad.xml", "<a><b></a>");
    const ToolRun bad = tarkel("count --no-source bad.xml");
    EXPECT_EQ(1, bad.status);
    EXPECT_TRUE(std::regex_search(bad.err, std::regex("^bad\\.xml:1:[0-9]+: fatal error: "))) << bad.err;
}

TEST_F(TarkelCommandsTest, TimingNamesThePhases)
{
    dir.write("doc.xml", "<a><b/></a>");
    const std::string ms = " [0-9]+\\.[0-9]{3} ms";
    ToolRun r = tarkel("check --timing doc.xml");
    EXPECT_EQ(0, r.status);
    EXPECT_TRUE(std::regex_match(r.err, std::regex("doc\\.xml: open" + ms + ", read" + ms + ", parse" + ms
                                                   + ", total" + ms + "\n")))
        << r.err;
    r = tarkel("print --timing doc.xml");
    EXPECT_EQ(0, r.status);
    EXPECT_TRUE(std::regex_match(r.err, std::regex("doc\\.xml: open" + ms + ", read" + ms + ", parse\\+build" + ms
                                                   + ", serialize" + ms + ", write" + ms + ", total" + ms + "\n")))
        << r.err;
}

// A one-request HTTP server on a loopback port: it answers the first
// connection with `body` and counts the connections it saw.
class OneShotServer {
public:
    explicit OneShotServer(std::string body) : fBody(std::move(body))
    {
        fListen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (fListen < 0 || ::bind(fListen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0
            || ::listen(fListen, 4) != 0 || ::getsockname(fListen, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            ADD_FAILURE() << "no loopback socket";
        fPort = ntohs(addr.sin_port);
    }
    ~OneShotServer() { ::close(fListen); }

    std::string url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(fPort) + path;
    }

    // Answers one connection if one comes within `waitMs`; gives the count of them.
    int serve(int waitMs)
    {
        pollfd p{fListen, POLLIN, 0};
        if (::poll(&p, 1, waitMs) != 1)
            return 0;
        const int c = ::accept(fListen, nullptr, nullptr);
        if (c < 0)
            return 0;
        std::string request;
        char buf[1024];
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::read(c, buf, sizeof buf);
            if (n <= 0)
                break;
            request.append(buf, static_cast<std::size_t>(n));
        }
        const std::string reply = "HTTP/1.0 200 OK\r\nContent-Type: application/xml\r\nContent-Length: "
                                  + std::to_string(fBody.size()) + "\r\nConnection: close\r\n\r\n" + fBody;
        EXPECT_EQ(static_cast<ssize_t>(reply.size()), ::write(c, reply.data(), reply.size()));
        ::close(c);
        return 1;
    }

private:
    std::string fBody;
    int fListen = -1;
    unsigned short fPort = 0;
};

TEST_F(TarkelCommandsTest, HttpUrlsNeedNet)
{
    OneShotServer server("<doc>\n<a></doc>");
    const std::string url = server.url("/doc.xml");
    // Without --net the tool refuses before connecting, for every command.
    for (const char* cmd : {"check", "count", "print"}) {
        const ToolRun r = tarkel(std::string(cmd) + " " + url);
        EXPECT_EQ(2, r.status) << cmd;
        EXPECT_NE(std::string::npos, r.err.find("no connection was made (--net allows http URLs)")) << r.err;
    }
    EXPECT_EQ(0, server.serve(0)) << "a connection was made without --net";

    // With it the document is fetched and checked, its problems named by the URL.
    auto run = std::async(std::launch::async, [&] { return tarkel("check --no-source --net " + url, "", "net"); });
    EXPECT_EQ(1, server.serve(10000));
    const ToolRun r = run.get();
    EXPECT_EQ(1, r.status) << r.err;
    EXPECT_EQ(0u, r.err.find(url + ":2:")) << r.err;
}

TEST_F(TarkelCommandsTest, HelpListsTheOptions)
{
    const ToolRun r = tarkel("check --help");
    EXPECT_EQ(0, r.status);
    for (const char* opt : {"--source", "--no-source", "--summary", "-q, --quiet", "-j, --jobs N", "--timing", "--net",
                            "--progress", "    --  "})
        EXPECT_NE(std::string::npos, r.out.find(opt)) << opt;
    EXPECT_EQ(r.out, tarkel("help check").out);
}

} // namespace
