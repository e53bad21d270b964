// Settings reached by name: the parameters of a serializer, an LS parser or a
// document's normalization.
#ifndef TARKELC_DOMCONFIGURATION_HPP
#define TARKELC_DOMCONFIGURATION_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

class DOMStringList;

class TARKELC_EXPORT DOMConfiguration {
public:
    virtual ~DOMConfiguration() {}

    virtual void setParameter(const XMLCh* name, const void* value) = 0;
    virtual void setParameter(const XMLCh* name, bool value) = 0;
    virtual const void* getParameter(const XMLCh* name) const = 0;
    virtual bool canSetParameter(const XMLCh* name, const void* value) const = 0;
    virtual bool canSetParameter(const XMLCh* name, bool value) const = 0;
    virtual const DOMStringList* getParameterNames() const = 0;

protected:
    DOMConfiguration() {}

private:
    DOMConfiguration(const DOMConfiguration&) = delete;
    DOMConfiguration& operator=(const DOMConfiguration&) = delete;
};

} // namespace tarkelc_3_1

#endif
