// An application's chance to supply the input of an external entity itself.
#ifndef TARKELC_ENTITYRESOLVER_HPP
#define TARKELC_ENTITYRESOLVER_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

class InputSource;

class TARKELC_EXPORT EntityResolver {
public:
    virtual ~EntityResolver() {}

    // An input source the parser then owns, or null to let the parser
    // resolve the system id itself.
    virtual InputSource* resolveEntity(const XMLCh* const publicId, const XMLCh* const systemId) = 0;

protected:
    EntityResolver() {}

private:
    EntityResolver(const EntityResolver&) = delete;
    EntityResolver& operator=(const EntityResolver&) = delete;
};

} // namespace tarkelc_3_1

#endif
