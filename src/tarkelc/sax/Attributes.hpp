// The attributes of a start tag as SAX 2 reports them: namespace URI, local
// and qualified names, types and values, by index, by qualified name or by
// URI and local name.
#ifndef TARKELC_ATTRIBUTES_HPP
#define TARKELC_ATTRIBUTES_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT Attributes {
public:
    virtual ~Attributes() {}

    virtual XMLSize_t getLength() const = 0;
    // The index-based getters give null for an index at or past the length.
    virtual const XMLCh* getURI(const XMLSize_t index) const = 0;
    virtual const XMLCh* getLocalName(const XMLSize_t index) const = 0;
    virtual const XMLCh* getQName(const XMLSize_t index) const = 0;
    virtual const XMLCh* getType(const XMLCh* const qName) const = 0;
    virtual const XMLCh* getType(const XMLCh* const uri, const XMLCh* const localPart) const = 0;
    virtual const XMLCh* getType(const XMLSize_t index) const = 0;
    virtual const XMLCh* getValue(const XMLCh* const qName) const = 0;
    virtual const XMLCh* getValue(const XMLCh* const uri, const XMLCh* const localPart) const = 0;
    virtual const XMLCh* getValue(const XMLSize_t index) const = 0;
    // -1 when there is no such attribute.
    virtual int getIndex(const XMLCh* const qName) const = 0;
    // False, with index set to the length, when there is no such attribute.
    virtual bool getIndex(const XMLCh* const qName, XMLSize_t& index) const = 0;
    virtual int getIndex(const XMLCh* const uri, const XMLCh* const localPart) const = 0;
    virtual bool getIndex(const XMLCh* const uri, const XMLCh* const localPart,
                          XMLSize_t& index) const = 0;

protected:
    Attributes() {}

private:
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;
};

} // namespace tarkelc_3_1

#endif
