/*
 * Opens a non-blocking TCP socket, performs the request during construction and follows redirects
 * until a 200 arrives, leaving the base class to deliver the body. Each hop goes through
 * connectTo, which replaces the previous socket, and then sendRequest, which calls back into send
 * and receive. Both of those wait in waitFor, where fDeadline bounds the whole exchange while it
 * is set and the read timeout bounds each single wait.
 */
#include <tarkelc/util/NetAccessors/Posix/BinHTTPURLInputStream.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/NetAccessorException.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLURL.hpp>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tarkelc_3_1 {

namespace {

// The steady clock does not jump when the system time is set, so deadlines hold.
long long nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

BinHTTPURLInputStream::BinHTTPURLInputStream(const XMLURL& urlSource,
                                             const XMLNetHTTPInfo* const httpInfo,
                                             const Limits& limits)
    : BinHTTPInputStreamCommon(urlSource.getMemoryManager())
    , fSocket(-1)
    , fLimits(limits)
    , fDeadline(0)
    , fMemoryManager(urlSource.getMemoryManager())
{
    if (!urlSource.getHost() || !*urlSource.getHost())
        ThrowXMLwithMemMgr1(NetAccessorException, XMLExcepts::UnableToOpenFile,
                            urlSource.getURLText(), fMemoryManager);
    try {
        // A working copy, since each redirect replaces it while urlSource stays as given.
        XMLURL url(urlSource);
        for (unsigned redirects = 0;; ++redirects) {
            connectTo(url);
            // Starts after the connection is made and covers sending the request as well as
            // receiving the header, so a server trickling single bytes cannot stretch it. It is
            // cleared afterwards because a long body may rightly take more time.
            fDeadline = nowMs() + fLimits.readTimeoutMs;
            const int status = sendRequest(url, httpInfo);
            fDeadline = 0;
            if (status == 200)
                break;
            // Only 200 counts as success; 204, for instance, is refused. Codes 300 to 307 are
            // followed if they carry a Location.
            if (status < 300 || status > 307)
                ThrowXMLwithMemMgr1(NetAccessorException, XMLExcepts::UnableToOpenFile,
                                    url.getURLText(), fMemoryManager);
            XMLCh* location = findHeader("Location");
            ArrayJanitor<XMLCh> janLocation(location, fMemoryManager);
            if (!location || !*location)
                ThrowXMLwithMemMgr1(NetAccessorException, XMLExcepts::UnableToOpenFile,
                                    url.getURLText(), fMemoryManager);
            XMLURL next(fMemoryManager);
            // Resolves Location against the current URL, so a relative one works too.
            if (!next.setURL(url.getURLText(), location, next))
                ThrowXMLwithMemMgr1(NetAccessorException, XMLExcepts::UnableToOpenFile, location,
                                    fMemoryManager);
            // Redirects are counted from 0, so five are followed and the sixth such response, with
            // redirects at 5, throws.
            if (next.getProtocol() != XMLURL::HTTP || !next.getHost() || !*next.getHost() ||
                redirects >= kMaxRedirects)
                ThrowXMLwithMemMgr1(NetAccessorException, XMLExcepts::UnableToOpenFile,
                                    next.getURLText(), fMemoryManager);
            url = next;
        }
        setBodyLimits(url, fLimits.maxBodySize);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the socket has to
        // be closed here.
        closeSocket();
        throw;
    }
}

BinHTTPURLInputStream::~BinHTTPURLInputStream()
{
    closeSocket();
}

void BinHTTPURLInputStream::closeSocket()
{
    if (fSocket < 0)
        return;
    ::shutdown(fSocket, SHUT_RDWR);
    ::close(fSocket);
    // Marks the socket as gone, which makes a second call do nothing.
    fSocket = -1;
}

void BinHTTPURLInputStream::connectTo(const XMLURL& url)
{
    char* host = XMLString::transcode(url.getHost(), fMemoryManager);
    ArrayJanitor<char> janHost(host, fMemoryManager);
    // An IPv6 literal without its brackets.
    char* name = host;
    const XMLSize_t len = std::strlen(host);
    // "[::1]" becomes "::1", the form getaddrinfo takes. Only name moves forward; host still
    // points to the start of the block the janitor frees.
    if (len >= 2 && host[0] == '[' && host[len - 1] == ']') {
        host[len - 1] = 0;
        ++name;
    }
    char port[16];
    XMLString::binToText(url.getPortNum(), port, sizeof(port) - 1, 10, fMemoryManager);

    addrinfo hints;
    std::memset(&hints, 0, sizeof(hints));
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (!*name || getaddrinfo(name, port, &hints, &found) != 0 || !found)
        ThrowXMLwithMemMgr1(NetAccessorException, XMLExcepts::UnableToResolveHostAddress,
                            url.getHost(), fMemoryManager);

    // Drops the connection of the previous hop; the loop below relies on fSocket being -1.
    closeSocket();
    bool created = false;
    // Tries the addresses in turn. A break leaves fSocket open as the result, while a failed
    // attempt closes it, returning it to -1 for the next address. The connect timeout applies to
    // each address, not to the whole list.
    for (addrinfo* ai = found; ai && fSocket < 0; ai = ai->ai_next) {
        const int s = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK,
                               ai->ai_protocol);
        if (s < 0)
            continue;
        created = true;
        fSocket = s;
        if (::connect(s, ai->ai_addr, ai->ai_addrlen) == 0)
            break;
        int err = errno;
        if (err == EINPROGRESS) {
            pollfd pfd = {s, POLLOUT, 0};
            int ready;
            do
                ready = ::poll(&pfd, 1, static_cast<int>(fLimits.connectTimeoutMs));
            while (ready < 0 && errno == EINTR);
            socklen_t errLen = sizeof(err);
            // Writability only says that the connection attempt is over; SO_ERROR tells whether it
            // succeeded.
            if (ready == 1 && ::getsockopt(s, SOL_SOCKET, SO_ERROR, &err, &errLen) == 0 && err == 0)
                break;
        }
        closeSocket();
    }
    freeaddrinfo(found);
    if (fSocket < 0) {
        // Tells a host for which no socket could even be created from one that did not accept a
        // connection.
        if (!created)
            ThrowXMLwithMemMgr1(NetAccessorException, XMLExcepts::UnableToCreateSocketForURL,
                                url.getURLText(), fMemoryManager);
        ThrowXMLwithMemMgr1(NetAccessorException, XMLExcepts::UnableToConnectSocketForURL,
                            url.getURLText(), fMemoryManager);
    }
}

bool BinHTTPURLInputStream::waitFor(short events)
{
    while (true) {
        long long wait = fLimits.readTimeoutMs;
        // With a 30,000 ms read timeout and 12,000 ms left to the deadline, the wait is 12,000 ms.
        // It is worked out anew on every pass, so interrupting signals cannot extend the deadline.
        if (fDeadline) {
            const long long left = fDeadline - nowMs();
            if (left <= 0)
                return false;
            if (left < wait)
                wait = left;
        }
        pollfd pfd = {fSocket, events, 0};
        const int ready = ::poll(&pfd, 1, static_cast<int>(wait));
        // Errors and hang-ups also count as ready; the send or recv that follows reports them.
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

bool BinHTTPURLInputStream::send(const char* const data, const XMLSize_t length)
{
    XMLSize_t done = 0;
    while (done < length) {
        // The call may take only part of the data, hence the loop. MSG_NOSIGNAL turns a connection
        // closed by the peer into an error return instead of a SIGPIPE that could end the process.
        const ssize_t n = ::send(fSocket, data + done, length - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<XMLSize_t>(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            if (!waitFor(POLLOUT))
                return false;
            continue;
        }
        return false;
    }
    return true;
}

int BinHTTPURLInputStream::receive(char* const buffer, const XMLSize_t length)
{
    while (true) {
        const ssize_t n = ::recv(fSocket, buffer, length, 0);
        // Fits an int because the base class asks for at most 1 << 30 bytes at a time.
        if (n >= 0)
            return static_cast<int>(n);
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
            if (!waitFor(POLLIN))
                return -1;
            continue;
        }
        return -1;
    }
}

} // namespace tarkelc_3_1
