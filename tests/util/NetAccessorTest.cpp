// The HTTP accessor against a loopback server run by the test in a thread of
// its own: the request it sends, the responses it follows or refuses, and
// the bounds on what a server can make it wait for or read.
#include <tarkelc/framework/URLInputSource.hpp>
#include <tarkelc/sax/DefaultHandler.hpp>
#include <tarkelc/sax/SAXParseException.hpp>
#include <tarkelc/sax/SAX2XMLReader.hpp>
#include <tarkelc/sax/XMLReaderFactory.hpp>
#include <tarkelc/util/BinInputStream.hpp>
#include <tarkelc/util/MalformedURLException.hpp>
#include <tarkelc/util/NetAccessorException.hpp>
#include <tarkelc/util/NetAccessors/Posix/PosixNetAccessor.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLURL.hpp>

#include "TranscoderTestHelpers.hpp"
#include "support/PlatformTest.hpp"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace tarkelc;

namespace {

std::u16string wide(const std::string& s)
{
    return std::u16string(s.begin(), s.end());
}

std::string narrow(const XMLCh* s)
{
    std::string out;
    for (; s && *s; ++s)
        out.push_back(static_cast<char>(*s));
    return out;
}

// Serves connections one after another. For each, the request (header and
// as many body bytes as its Content-Length says) is read, recorded, and
// handed to the response function with the connection's socket.
class LoopbackServer {
public:
    using Respond = std::function<void(int fd, const std::string& request, unsigned index)>;

    explicit LoopbackServer(Respond respond, bool ipv6 = false) : fRespond(std::move(respond))
    {
        fListen = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        ::setsockopt(fListen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
        if (ipv6) {
            sockaddr_in6 addr{};
            addr.sin6_family = AF_INET6;
            addr.sin6_addr = in6addr_loopback;
            fBound = ::bind(fListen, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
        } else {
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            fBound = ::bind(fListen, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
        }
        fBound = fBound && ::listen(fListen, 16) == 0;
        sockaddr_storage got{};
        socklen_t len = sizeof(got);
        ::getsockname(fListen, reinterpret_cast<sockaddr*>(&got), &len);
        fPort = ntohs(ipv6 ? reinterpret_cast<sockaddr_in6*>(&got)->sin6_port
                           : reinterpret_cast<sockaddr_in*>(&got)->sin_port);
        if (fBound)
            fThread = std::thread([this] { serve(); });
    }

    ~LoopbackServer()
    {
        fStop = true;
        if (fThread.joinable())
            fThread.join();
        ::close(fListen);
    }

    bool ok() const { return fBound; }
    unsigned port() const { return fPort; }
    bool stopping() const { return fStop; }
    std::vector<std::string> requests()
    {
        std::lock_guard<std::mutex> lock(fMutex);
        return fRequests;
    }

private:
    void serve()
    {
        for (unsigned index = 0; !fStop; ++index) {
            pollfd pfd = {fListen, POLLIN, 0};
            if (::poll(&pfd, 1, 20) <= 0) {
                --index;
                continue;
            }
            const int fd = ::accept(fListen, nullptr, nullptr);
            if (fd < 0)
                continue;
            int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
            const std::string request = readRequest(fd);
            {
                std::lock_guard<std::mutex> lock(fMutex);
                fRequests.push_back(request);
            }
            fRespond(fd, request, index);
            ::shutdown(fd, SHUT_RDWR);
            ::close(fd);
        }
    }

    static std::string readRequest(int fd)
    {
        std::string req;
        char buf[4096];
        std::size_t want = std::string::npos;
        while (req.size() < want) {
            pollfd pfd = {fd, POLLIN, 0};
            if (::poll(&pfd, 1, 2000) <= 0)
                break;
            const ssize_t n = ::recv(fd, buf, sizeof(buf), 0);
            if (n <= 0)
                break;
            req.append(buf, static_cast<std::size_t>(n));
            const std::size_t end = req.find("\r\n\r\n");
            if (end != std::string::npos && want == std::string::npos) {
                const std::size_t cl = req.find("Content-Length: ");
                want = end + 4 + (cl != std::string::npos && cl < end ? std::stoul(req.substr(cl + 16)) : 0);
            }
        }
        return req;
    }

    Respond fRespond;
    int fListen = -1;
    bool fBound = false;
    unsigned fPort = 0;
    std::atomic<bool> fStop{false};
    std::thread fThread;
    std::mutex fMutex;
    std::vector<std::string> fRequests;
};

void sendAll(int fd, const std::string& s)
{
    std::size_t done = 0;
    while (done < s.size()) {
        const ssize_t n = ::send(fd, s.data() + done, s.size() - done, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

// Sends one byte at a time, 20 ms apart, until the client goes away or the
// server stops: a server that never finishes.
void trickle(int fd, const LoopbackServer& server, const std::string& start)
{
    sendAll(fd, start);
    while (!server.stopping()) {
        if (::send(fd, "x", 1, MSG_NOSIGNAL) != 1)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

class HTTPAccess : public tarkelc_tests::PlatformTest {
protected:
    void SetUp() override
    {
        fAccessor = dynamic_cast<PosixNetAccessor*>(XMLPlatformUtils::fgNetAccessor);
        ASSERT_NE(fAccessor, nullptr);
        fAccessor->setConnectTimeout(2000);
        fAccessor->setReadTimeout(2000);
        fAccessor->setMaxBodySize(PosixNetAccessor::kDefaultMaxBodySize);
    }

    static std::string url(const LoopbackServer& s, const std::string& path)
    {
        return "http://127.0.0.1:" + std::to_string(s.port()) + path;
    }

    // The whole body, read in calls of `block` bytes.
    static std::string fetch(const std::string& text, const XMLNetHTTPInfo* info = nullptr,
                             std::string* contentType = nullptr, XMLSize_t block = 4096)
    {
        XMLURL u(wide(text).c_str());
        std::unique_ptr<BinInputStream> in(XMLPlatformUtils::fgNetAccessor->makeNew(u, info));
        if (contentType)
            *contentType = in->getContentType() ? narrow(in->getContentType()) : "(none)";
        std::string body;
        std::vector<XMLByte> buf(block);
        while (XMLSize_t n = in->readBytes(buf.data(), block))
            body.append(reinterpret_cast<char*>(buf.data()), n);
        EXPECT_EQ(in->curPos(), body.size());
        return body;
    }

    template <class Exc>
    static void expectFailure(const std::function<void()>& f, XMLExcepts::Codes code,
                              const std::string& message)
    {
        transcoder_test::expectThrows<Exc>(f, code, wide(message));
    }

    PosixNetAccessor* fAccessor = nullptr;
};

TEST_F(HTTPAccess, GetSendsTheRequestAndDeliversTheBody)
{
    const std::string body(5000, 'b');
    LoopbackServer server([&](int fd, const std::string&, unsigned) {
        // The header and the start of the body in one packet, then the rest
        // in many small ones.
        sendAll(fd, "HTTP/1.0 200 OK\r\nX-Content-Type: no\r\nContent-Type: text/xml\r\n\r\n" +
                        body.substr(0, 100));
        for (std::size_t at = 100; at < body.size(); at += 50) {
            sendAll(fd, body.substr(at, 50));
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    ASSERT_TRUE(server.ok());
    std::string type;
    EXPECT_EQ(fetch(url(server, "/a/b.xml?q=1"), nullptr, &type, 64), body);
    EXPECT_EQ(type, "text/xml");
    const std::string host = "127.0.0.1:" + std::to_string(server.port());
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0], "GET /a/b.xml?q=1 HTTP/1.0\r\nHost: " + host + "\r\n\r\n");

    // User and password, and a path with a blank (which would break the
    // request line as it stands).
    fetch("http://me:secret@127.0.0.1:" + std::to_string(server.port()));
    fetch(url(server, "/my file.xml"));
    ASSERT_EQ(server.requests().size(), 3u);
    EXPECT_EQ(server.requests()[1],
              "GET / HTTP/1.0\r\nHost: " + host + "\r\nAuthorization: Basic bWU6c2VjcmV0\r\n\r\n");
    EXPECT_EQ(server.requests()[2].substr(0, 29), "GET /my%20file.xml HTTP/1.0\r\n");
}

TEST_F(HTTPAccess, HeadersWithLoneLineFeedsAndALengthThatEndsTheBody)
{
    LoopbackServer server([&](int fd, const std::string&, unsigned) {
        sendAll(fd, "HTTP/1.1 200 OK\nContent-Length: 5\nContent-Type: a/b\n\nhello and more");
    });
    ASSERT_TRUE(server.ok());
    std::string type;
    EXPECT_EQ(fetch(url(server, "/"), nullptr, &type), "hello");
    EXPECT_EQ(type, "a/b");
}

TEST_F(HTTPAccess, PostSendsTheCallersHeadersAndPayload)
{
    LoopbackServer server([&](int fd, const std::string&, unsigned) {
        sendAll(fd, "HTTP/1.0 200 OK\r\n\r\n<ok/>");
    });
    ASSERT_TRUE(server.ok());
    XMLNetHTTPInfo info;
    info.fMethod = XMLNetHTTPInfo::POST;
    const char headers[] = "Content-Type: text/xml\r\nContent-Length: 9\r\n";
    info.fHeaders = headers;
    info.fHeadersLength = static_cast<int>(std::strlen(headers));
    info.fPayload = "<q>1</q>!";
    info.fPayloadLength = 9;
    EXPECT_EQ(fetch(url(server, "/post"), &info), "<ok/>");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0], "POST /post HTTP/1.0\r\nHost: 127.0.0.1:" +
                                        std::to_string(server.port()) + "\r\n" + headers +
                                        "\r\n<q>1</q>!");
}

TEST_F(HTTPAccess, RedirectsAreFollowedWithinTheirLimit)
{
    unsigned port = 0;
    LoopbackServer server([&](int fd, const std::string& req, unsigned) {
        auto redirect = [&](const std::string& to) {
            sendAll(fd, "HTTP/1.0 302 Found\r\nLocation: " + to + "\r\n\r\n");
        };
        if (req.rfind("GET /rel/start ", 0) == 0)
            redirect("next.xml");
        else if (req.rfind("GET /abs ", 0) == 0)
            redirect("http://127.0.0.1:" + std::to_string(port) + "/rel/next.xml");
        else if (req.rfind("GET /ftp ", 0) == 0)
            redirect("ftp://127.0.0.1/x.xml");
        else if (req.rfind("GET /empty ", 0) == 0)
            sendAll(fd, "HTTP/1.0 301 Moved\r\n\r\n");
        else if (req.rfind("GET /loop ", 0) == 0)
            redirect("/loop");
        else if (req.rfind("GET /rel/next.xml ", 0) == 0)
            sendAll(fd, "HTTP/1.0 200 OK\r\n\r\narrived");
        else
            sendAll(fd, "HTTP/1.0 500 Oops\r\n\r\n");
    });
    ASSERT_TRUE(server.ok());
    port = server.port();

    EXPECT_EQ(fetch(url(server, "/rel/start")), "arrived");
    EXPECT_EQ(fetch(url(server, "/abs")), "arrived");
    EXPECT_EQ(server.requests().size(), 4u);

    expectFailure<NetAccessorException>([&] { fetch(url(server, "/ftp")); }, XMLExcepts::UnableToOpenFile,
                                        "unable to open file 'ftp://127.0.0.1/x.xml'");
    expectFailure<NetAccessorException>([&] { fetch(url(server, "/empty")); },
                                        XMLExcepts::UnableToOpenFile,
                                        "unable to open file '" + url(server, "/empty") + "'");
    // A loop: five redirects are followed, the sixth is the error.
    const std::size_t before = server.requests().size();
    expectFailure<NetAccessorException>([&] { fetch(url(server, "/loop")); }, XMLExcepts::UnableToOpenFile,
                                        "unable to open file '" + url(server, "/loop") + "'");
    EXPECT_EQ(server.requests().size() - before, 6u);
}

TEST_F(HTTPAccess, StatusesOtherThanSuccessAndRedirectAreErrors)
{
    LoopbackServer server([&](int fd, const std::string& req, unsigned) {
        sendAll(fd, req.rfind("GET /gone", 0) == 0 ? "HTTP/1.0 404 Not Found\r\n\r\nmissing"
                                                   : "HTTP/1.0 204 No Content\r\n\r\n");
    });
    ASSERT_TRUE(server.ok());
    for (const char* path : {"/gone", "/nothing"}) {
        expectFailure<NetAccessorException>([&] { fetch(url(server, path)); }, XMLExcepts::UnableToOpenFile,
                                            "unable to open file '" + url(server, path) + "'");
    }
}

// Responses that must end with a read error, each within its bound (a
// missing bound makes the test hang, not pass).
TEST_F(HTTPAccess, BrokenAndEndlessResponsesEndWithAReadError)
{
    fAccessor->setReadTimeout(300);
    fAccessor->setMaxBodySize(10000);
    LoopbackServer* self = nullptr;
    LoopbackServer server([&](int fd, const std::string& req, unsigned) {
        const std::string path = req.substr(4, req.find(' ', 4) - 4);
        if (path == "/truncated")
            sendAll(fd, "HTTP/1.0 200 OK\r\nContent-Type: te");
        else if (path == "/nostatus")
            sendAll(fd, "hello\r\n\r\n");
        else if (path == "/slowheader")
            trickle(fd, *self, "HTTP/1.0 200 OK\r\nX-Slow: ");
        else if (path == "/hugeheader")
            trickle(fd, *self, "HTTP/1.0 200 OK\r\nX-Big: " + std::string(70000, 'h'));
        else if (path == "/minuslength")
            sendAll(fd, "HTTP/1.0 200 OK\r\nContent-Length: -1\r\n\r\nbody");
        else if (path == "/overcap")
            sendAll(fd, "HTTP/1.0 200 OK\r\nContent-Length: 20000\r\n\r\nbody");
        else if (path == "/short")
            sendAll(fd, "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nbody");
        else if (path == "/bigbody")
            sendAll(fd, "HTTP/1.0 200 OK\r\n\r\n" + std::string(20000, 'b'));
        else if (path == "/silentbody")
            trickle(fd, *self, "");
        else if (path == "/slowbody")
            trickle(fd, *self, "HTTP/1.0 200 OK\r\n\r\n");
    });
    self = &server;
    ASSERT_TRUE(server.ok());

    // In the header: the connection's URL in the message.
    for (const char* path : {"/truncated", "/nostatus", "/slowheader", "/hugeheader", "/minuslength",
                             "/overcap", "/silentbody"}) {
        SCOPED_TRACE(path);
        expectFailure<NetAccessorException>([&] { fetch(url(server, path)); },
                                            XMLExcepts::UnableToReadFromSocketFor,
                                            "unable to read from socket for URL '" + url(server, path) + "'");
    }
    // In the body: cut short of its length, or past the cap; and a body
    // that keeps coming, a byte at a time, stops at the cap too.
    for (const char* path : {"/short", "/bigbody", "/slowbody"}) {
        SCOPED_TRACE(path);
        if (std::strcmp(path, "/slowbody") == 0)
            fAccessor->setMaxBodySize(40);
        expectFailure<NetAccessorException>([&] { fetch(url(server, path)); },
                                            XMLExcepts::UnableToReadFromSocketFor,
                                            "unable to read from socket for URL '" + url(server, path) + "'");
    }
}

TEST_F(HTTPAccess, OtherProtocolsAndUnreachableServersAreRefused)
{
    for (const char* text : {"https://127.0.0.1/a.xml", "ftp://127.0.0.1/a.xml"}) {
        expectFailure<MalformedURLException>(
            [&] {
                XMLURL u(text);
                XMLPlatformUtils::fgNetAccessor->makeNew(u);
            },
            XMLExcepts::UnsupportedProtocolInURL, "unsupported protocol in URL");
    }
    // A port nobody listens on: the server is made and closed at once.
    unsigned port = 0;
    {
        LoopbackServer gone([](int, const std::string&, unsigned) {});
        port = gone.port();
    }
    const std::string text = "http://127.0.0.1:" + std::to_string(port) + "/";
    expectFailure<NetAccessorException>([&] { fetch(text); }, XMLExcepts::UnableToConnectSocketForURL,
                                        "unable to connect socket for URL '" + text + "'");
}

TEST_F(HTTPAccess, IPv6LoopbackIsReached)
{
    LoopbackServer server([&](int fd, const std::string&, unsigned) {
        sendAll(fd, "HTTP/1.0 200 OK\r\n\r\nsix");
    }, true);
    if (!server.ok())
        GTEST_SKIP() << "no IPv6 loopback here";
    const std::string host = "[::1]:" + std::to_string(server.port());
    EXPECT_EQ(fetch("http://" + host + "/v6"), "six");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0], "GET /v6 HTTP/1.0\r\nHost: " + host + "\r\n\r\n");
}

struct Collect : public DefaultHandler {
    std::u16string text;
    std::string error;
    void characters(const XMLCh* const chars, const XMLSize_t length) override { text.append(chars, length); }
    void fatalError(const SAXParseException& e) override
    {
        if (error.empty())
            error = narrow(e.getMessage());
    }
};

// A parse by system id reads the document over HTTP, through a redirect.
TEST_F(HTTPAccess, ParserReadsDocumentsOverHTTP)
{
    LoopbackServer server([&](int fd, const std::string& req, unsigned) {
        if (req.rfind("GET /doc.xml ", 0) == 0)
            sendAll(fd, "HTTP/1.0 302 Found\r\nLocation: part.xml\r\n\r\n");
        else
            sendAll(fd, "HTTP/1.0 200 OK\r\nContent-Type: application/xml\r\n\r\n"
                        "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>\n<r>\xB1-part</r>");
    });
    ASSERT_TRUE(server.ok());
    std::unique_ptr<SAX2XMLReader> reader(XMLReaderFactory::createXMLReader());
    Collect handler;
    reader->setContentHandler(&handler);
    reader->setErrorHandler(&handler);
    reader->parse(url(server, "/doc.xml").c_str());
    EXPECT_EQ(handler.error, "");
    EXPECT_EQ(handler.text, u"\u0105-part");
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[1].substr(0, 24), "GET /part.xml HTTP/1.0\r\n");
}

} // namespace
