// An HTTP/1.0 response body read over a POSIX socket: IPv4 or IPv6 through
// getaddrinfo, a bounded wait for the connection and for each receive, and
// a bounded time for the whole response header. Construction performs the
// request and follows redirects; the stream then stands on the body.
#ifndef TARKELC_BINHTTPURLINPUTSTREAM_HPP
#define TARKELC_BINHTTPURLINPUTSTREAM_HPP

#include <tarkelc/util/NetAccessors/BinHTTPInputStreamCommon.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT BinHTTPURLInputStream : public BinHTTPInputStreamCommon {
public:
    // Redirect responses followed at most; the next one is an error.
    static const unsigned kMaxRedirects = 5;

    struct Limits {
        unsigned connectTimeoutMs;
        // The longest wait for data; also the time the whole response
        // header may take.
        unsigned readTimeoutMs;
        XMLSize_t maxBodySize;
    };

    BinHTTPURLInputStream(const XMLURL& urlSource, const XMLNetHTTPInfo* const httpInfo,
                          const Limits& limits);
    ~BinHTTPURLInputStream() override;

protected:
    bool send(const char* const data, const XMLSize_t length) override;
    int receive(char* const buffer, const XMLSize_t length) override;

private:
    void connectTo(const XMLURL& url);
    void closeSocket();
    // Waits until the socket is ready for events; false on timeout or failure.
    bool waitFor(short events);

    int fSocket;
    Limits fLimits;
    // Steady-clock milliseconds by which the header must be in; 0 for none.
    long long fDeadline;
    MemoryManager* fMemoryManager;
};

} // namespace tarkelc_3_1

#endif
