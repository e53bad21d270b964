// Base of the value classes of the ordered simple types (decimals, floating
// point numbers, dates and durations): what the facet validators keep as bounds
// and enumeration values.
#ifndef TARKELC_XMLNUMBER_HPP
#define TARKELC_XMLNUMBER_HPP

#include <tarkelc/util/XMemory.hpp>
#include <tarkelc/util/PlatformUtils.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT XMLNumber : public XMemory {
public:
    enum NumberType { Float, Double, BigDecimal, DateTime, UnKnown };

    virtual ~XMLNumber();

    // The text the value was made from, unchanged.
    virtual const XMLCh* getRawData() const = 0;
    virtual const XMLCh* getFormattedString() const = 0;
    virtual int getSign() const = 0;

protected:
    XMLNumber() = default;
    XMLNumber(const XMLNumber&) = default;
    XMLNumber& operator=(const XMLNumber&) = default;
};

} // namespace tarkelc_3_1

#endif
