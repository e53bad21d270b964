// Entity resolution for the tool: without --net, a resource named by an http
// URL (an external DTD or entity) is refused before any connection is made,
// and the parse ends with a message that says why.
#ifndef TARKEL_NETWORKGUARD_HPP
#define TARKEL_NETWORKGUARD_HPP

#include <tarkelc/sax/EntityResolver.hpp>

#include <string>

namespace tarkel {

class NetworkGuard : public tarkelc_3_1::EntityResolver {
public:
    explicit NetworkGuard(bool netAllowed) : fNetAllowed(netAllowed) {}
    tarkelc_3_1::InputSource* resolveEntity(const tarkelc_3_1::XMLCh* const publicId,
                                            const tarkelc_3_1::XMLCh* const systemId) override;

private:
    bool fNetAllowed;
};

// True for "http://..." and "https://..." (any case of the scheme).
bool isNetworkUrl(const std::string& text);

} // namespace tarkel

#endif
