/*
 * Turns an HTTP URL into an open body stream, handing it this accessor's limits.
 */
#include <tarkelc/util/NetAccessors/Posix/PosixNetAccessor.hpp>
#include <tarkelc/util/MalformedURLException.hpp>
#include <tarkelc/util/XMLURL.hpp>

namespace tarkelc_3_1 {

namespace {
const XMLCh kAccessorId[] = u"PosixNetAccessor";
} // namespace

PosixNetAccessor::PosixNetAccessor()
    : fLimits{kDefaultConnectTimeoutMs, kDefaultReadTimeoutMs, kDefaultMaxBodySize}
{
}

PosixNetAccessor::~PosixNetAccessor()
{
}

const XMLCh* PosixNetAccessor::getId() const
{
    return kAccessorId;
}

BinInputStream* PosixNetAccessor::makeNew(const XMLURL& urlSource, const XMLNetHTTPInfo* httpInfo)
{
    if (urlSource.getProtocol() != XMLURL::HTTP)
        ThrowXMLwithMemMgr(MalformedURLException, XMLExcepts::UnsupportedProtocolInURL,
                           urlSource.getMemoryManager());
    // The constructor connects and waits for the response header, so this call can block and
    // throws on network failures. The stream keeps its own copy of the limits.
    return new (urlSource.getMemoryManager()) BinHTTPURLInputStream(urlSource, httpInfo, fLimits);
}

} // namespace tarkelc_3_1
