// How a scanner asks about external entities: the application may rewrite a
// system id, supply its own input source, and hear when an input source
// starts and ends.
#ifndef TARKELC_XMLENTITYHANDLER_HPP
#define TARKELC_XMLENTITYHANDLER_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

class InputSource;
class XMLBuffer;
class XMLResourceIdentifier;

class TARKELC_EXPORT XMLEntityHandler {
public:
    virtual ~XMLEntityHandler() {}

    virtual void endInputSource(const InputSource& inputSource) = 0;
    // Returns true when it filled toFill with a replacement system id.
    virtual bool expandSystemId(const XMLCh* systemId, XMLBuffer& toFill) = 0;
    virtual void resetEntities() = 0;
    // An input source for the resource (owned by the caller), or null to let
    // the library resolve it.
    virtual InputSource* resolveEntity(XMLResourceIdentifier* resourceIdentifier) = 0;
    virtual void startInputSource(const InputSource& inputSource) = 0;

protected:
    XMLEntityHandler() {}

private:
    XMLEntityHandler(const XMLEntityHandler&) = delete;
    XMLEntityHandler& operator=(const XMLEntityHandler&) = delete;
};

} // namespace tarkelc_3_1

#endif
