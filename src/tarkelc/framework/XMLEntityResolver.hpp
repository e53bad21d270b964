// An application's resolver for entities and schema documents, given the
// full description of the resource.
#ifndef TARKELC_XMLENTITYRESOLVER_HPP
#define TARKELC_XMLENTITYRESOLVER_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

class InputSource;
class XMLResourceIdentifier;

class TARKELC_EXPORT XMLEntityResolver {
public:
    virtual ~XMLEntityResolver() {}

    // An input source owned by the caller, or null for the default resolution.
    virtual InputSource* resolveEntity(XMLResourceIdentifier* resourceIdentifier) = 0;

protected:
    XMLEntityResolver() {}

private:
    XMLEntityResolver(const XMLEntityResolver&) = delete;
    XMLEntityResolver& operator=(const XMLEntityResolver&) = delete;
};

} // namespace tarkelc_3_1

#endif
