#ifndef TARKELC_XMLFLOAT_HPP
#define TARKELC_XMLFLOAT_HPP

#include <tarkelc/util/XMLAbstractDoubleFloat.hpp>

namespace tarkelc_3_1 {

// A float value: the text rounded once, straight to the nearest float.
class TARKELC_EXPORT XMLFloat : public XMLAbstractDoubleFloat {
public:
    XMLFloat(const XMLCh* const strValue,
             MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~XMLFloat() override;

    // The canonical text of a float, or null when the text is not one.
    static XMLCh* getCanonicalRepresentation(const XMLCh* const rawData,
                                             MemoryManager* const memMgr =
                                                 XMLPlatformUtils::fgMemoryManager);

protected:
    void checkBoundary(const char* text, XMLSize_t len) override;
};

} // namespace tarkelc_3_1

#endif
