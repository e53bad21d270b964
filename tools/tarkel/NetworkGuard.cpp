/*
 * Refuses http and https ids by throwing from the resolver callback, so the refusal leaves the
 * parse as an exception carrying the reason.
 */
#include "NetworkGuard.hpp"

#include "ToolSupport.hpp"

#include <tarkelc/sax/SAXException.hpp>

#include <strings.h>

using namespace tarkelc;

namespace tarkel {

bool isNetworkUrl(const std::string& text)
{
    return ::strncasecmp(text.c_str(), "http://", 7) == 0 || ::strncasecmp(text.c_str(), "https://", 8) == 0;
}

InputSource* NetworkGuard::resolveEntity(const XMLCh* const, const XMLCh* const systemId)
{
    const std::string id = narrow(systemId);
    // A null system id narrows to an empty string, matches neither prefix and is left to the
    // library.
    if (!fNetAllowed && isNetworkUrl(id)) {
        const std::string text = "network access is off, so '" + id + "' was not fetched (--net allows it)";
        throw SAXException(text.c_str());
    }
    // The library's own resolution.
    return nullptr;
}

} // namespace tarkel
