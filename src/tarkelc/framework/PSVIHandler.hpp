// Receives the post-validation infoset of elements and attributes while a
// schema-validating scanner runs.
#ifndef TARKELC_PSVIHANDLER_HPP
#define TARKELC_PSVIHANDLER_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

class PSVIAttributeList;
class PSVIElement;

class TARKELC_EXPORT PSVIHandler {
public:
    virtual ~PSVIHandler() {}

    // At the element's end, with its complete infoset.
    virtual void handleElementPSVI(const XMLCh* localName, const XMLCh* uri,
                                   PSVIElement* elementInfo) = 0;
    // After the element's start tag; does nothing unless overridden.
    virtual void handlePartialElementPSVI(const XMLCh* localName, const XMLCh* uri,
                                          PSVIElement* elementInfo)
    {
        (void)localName;
        (void)uri;
        (void)elementInfo;
    }
    virtual void handleAttributesPSVI(const XMLCh* localName, const XMLCh* uri,
                                      PSVIAttributeList* psviAttributes) = 0;

protected:
    PSVIHandler() {}

private:
    PSVIHandler(const PSVIHandler&) = delete;
    PSVIHandler& operator=(const PSVIHandler&) = delete;
};

} // namespace tarkelc_3_1

#endif
