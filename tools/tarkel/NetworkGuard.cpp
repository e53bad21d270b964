#include "NetworkGuard.hpp"

#include "Diagnostics.hpp"
#include "ToolSupport.hpp"

#include <tarkelc/framework/MemBufInputSource.hpp>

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
    if (!fNetAllowed && isNetworkUrl(id)) {
        const std::string text = fUntrusted
                                     ? "untrusted input, so '" + id + "' was not fetched (no network under --untrusted)"
                                     : "network access is off, so '" + id + "' was not fetched (--net allows it)";
        throw SAXException(text.c_str());
    }
    if (!fReadExternal) {
        // Not read, as a processor that does not validate may do: the entity
        // is left out, which the warning says.
        if (fReporter)
            fReporter->warnNote("external entity '" + id + "' not read (--load-dtd or --valid reads it)");
        static const XMLByte kNothing[] = {0};
        return new MemBufInputSource(kNothing, 0, systemId);
    }
    // The library's own resolution, with its checks (the untrusted-input
    // roots among them).
    return nullptr;
}

} // namespace tarkel
