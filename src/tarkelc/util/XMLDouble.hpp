#ifndef TARKELC_XMLDOUBLE_HPP
#define TARKELC_XMLDOUBLE_HPP

#include <tarkelc/util/XMLAbstractDoubleFloat.hpp>

namespace tarkelc_3_1 {

// A double value: the text rounded to the nearest double.
class TARKELC_EXPORT XMLDouble : public XMLAbstractDoubleFloat {
public:
    XMLDouble(const XMLCh* const strValue,
              MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~XMLDouble() override;

protected:
    void checkBoundary(const char* text, XMLSize_t len) override;
};

} // namespace tarkelc_3_1

#endif
