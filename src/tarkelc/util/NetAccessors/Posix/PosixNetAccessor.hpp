// The network accessor of this platform: HTTP over POSIX sockets. Other
// protocols (https among them) are refused with code 83.
//
// Bounds, settable per accessor: the wait for a connection (10 s), the
// longest wait for data, which is also the time the response header may
// take (30 s), and the size of a body (1 GiB). The header may take 64 KiB,
// and 5 redirects are followed.
#ifndef TARKELC_POSIXNETACCESSOR_HPP
#define TARKELC_POSIXNETACCESSOR_HPP

#include <tarkelc/util/NetAccessors/Posix/BinHTTPURLInputStream.hpp>
#include <tarkelc/util/XMLNetAccessor.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT PosixNetAccessor : public XMLNetAccessor {
public:
    static const unsigned kDefaultConnectTimeoutMs = 10000;
    static const unsigned kDefaultReadTimeoutMs = 30000;
    static const XMLSize_t kDefaultMaxBodySize = XMLSize_t(1) << 30;

    PosixNetAccessor();
    ~PosixNetAccessor() override;

    const XMLCh* getId() const override;
    BinInputStream* makeNew(const XMLURL& urlSource, const XMLNetHTTPInfo* httpInfo = nullptr) override;

    // Apply to the streams made afterwards; not to be changed while another
    // thread makes one.
    void setConnectTimeout(const unsigned milliseconds) { fLimits.connectTimeoutMs = milliseconds; }
    void setReadTimeout(const unsigned milliseconds) { fLimits.readTimeoutMs = milliseconds; }
    void setMaxBodySize(const XMLSize_t bytes) { fLimits.maxBodySize = bytes; }
    unsigned getConnectTimeout() const { return fLimits.connectTimeoutMs; }
    unsigned getReadTimeout() const { return fLimits.readTimeoutMs; }
    XMLSize_t getMaxBodySize() const { return fLimits.maxBodySize; }

private:
    BinHTTPURLInputStream::Limits fLimits;
};

} // namespace tarkelc_3_1

#endif
