// The network accessor: makes byte streams for URLs that are not local files.
#ifndef TARKELC_XMLNETACCESSOR_HPP
#define TARKELC_XMLNETACCESSOR_HPP

#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

class BinInputStream;
class XMLURL;

// Optional request details; all zero by default. Texts are not owned.
struct TARKELC_EXPORT XMLNetHTTPInfo {
    enum HTTPMethod { GET = 0, PUT = 1, POST = 2 };

    HTTPMethod fMethod = GET;
    // Extra header lines, each already ending in "\r\n".
    const char* fHeaders = nullptr;
    int fHeadersLength = 0;
    // A request body.
    const char* fPayload = nullptr;
    int fPayloadLength = 0;
};

class TARKELC_EXPORT XMLNetAccessor : public XMemory {
public:
    virtual ~XMLNetAccessor() {}

    virtual const XMLCh* getId() const = 0;
    // A new stream the caller owns.
    virtual BinInputStream* makeNew(const XMLURL& urlSource,
                                    const XMLNetHTTPInfo* httpInfo = nullptr) = 0;

protected:
    XMLNetAccessor() {}

private:
    XMLNetAccessor(const XMLNetAccessor&) = delete;
    XMLNetAccessor& operator=(const XMLNetAccessor&) = delete;
};

} // namespace tarkelc_3_1

#endif
