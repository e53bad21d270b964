// The scanner's callbacks around external entities: resolving them, expanding
// their system ids, and the start and end of each input source.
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
    // True when toFill received a replacement for the system id.
    virtual bool expandSystemId(const XMLCh* const systemId, XMLBuffer& toFill) = 0;
    virtual void resetEntities() = 0;
    // A source the caller then owns, or null for default resolution.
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
