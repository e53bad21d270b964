// Entity resolution for the tool: without --net, a resource named by an http
// URL (an external DTD or entity) is refused before any connection is made,
// and the parse ends with a message that says why. Without --load-dtd or
// --valid, an external entity is not read: it is left out with a warning.
#ifndef TARKEL_NETWORKGUARD_HPP
#define TARKEL_NETWORKGUARD_HPP

#include "Options.hpp"

#include <tarkelc/sax/EntityResolver.hpp>

#include <string>

namespace tarkel {

class DiagnosticReporter;

class NetworkGuard : public tarkelc_3_1::EntityResolver {
public:
    explicit NetworkGuard(bool netAllowed) : fNetAllowed(netAllowed) {}
    // `reporter` (may be null) receives the warning of an entity left out.
    NetworkGuard(const InputSettings& settings, DiagnosticReporter* reporter)
        : fNetAllowed(settings.net && !settings.untrusted), fUntrusted(settings.untrusted),
          fReadExternal(settings.readsExternal()), fReporter(reporter)
    {
    }
    tarkelc_3_1::InputSource* resolveEntity(const tarkelc_3_1::XMLCh* const publicId,
                                            const tarkelc_3_1::XMLCh* const systemId) override;

private:
    bool fNetAllowed;
    bool fUntrusted = false;
    bool fReadExternal = true;
    DiagnosticReporter* fReporter = nullptr;
};

// True for "http://..." and "https://..." (any case of the scheme).
bool isNetworkUrl(const std::string& text);

} // namespace tarkel

#endif
