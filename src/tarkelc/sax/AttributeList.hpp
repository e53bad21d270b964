// The attributes of a start tag as SAX 1 reports them: raw names, types and
// values, by index or by name.
#ifndef TARKELC_ATTRIBUTELIST_HPP
#define TARKELC_ATTRIBUTELIST_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT AttributeList {
public:
    virtual ~AttributeList() {}

    virtual XMLSize_t getLength() const = 0;
    // The index-based getters give null for an index at or past the length.
    virtual const XMLCh* getName(const XMLSize_t index) const = 0;
    virtual const XMLCh* getType(const XMLCh* const name) const = 0;
    virtual const XMLCh* getType(const XMLSize_t index) const = 0;
    virtual const XMLCh* getValue(const char* const name) const = 0;
    virtual const XMLCh* getValue(const XMLCh* const name) const = 0;
    virtual const XMLCh* getValue(const XMLSize_t index) const = 0;

protected:
    AttributeList() {}

private:
    AttributeList(const AttributeList&) = delete;
    AttributeList& operator=(const AttributeList&) = delete;
};

} // namespace tarkelc_3_1

#endif
