// Operations shared by text, CDATA section and comment nodes.
#ifndef TARKELC_DOMCHARACTERDATA_HPP
#define TARKELC_DOMCHARACTERDATA_HPP

#include <tarkelc/dom/DOMNode.hpp>

namespace tarkelc_3_1 {

// Declares the abstract interface for reading and editing a node's character data in place. As in
// the DOM standard, offsets start at zero and count 16-bit units, so a surrogate pair takes two.
class TARKELC_EXPORT DOMCharacterData : public DOMNode {
public:
    ~DOMCharacterData() override {}

    virtual const XMLCh* getData() const = 0;
    virtual XMLSize_t getLength() const = 0;
    virtual const XMLCh* substringData(XMLSize_t offset, XMLSize_t count) const = 0;
    virtual void appendData(const XMLCh* arg) = 0;
    virtual void insertData(XMLSize_t offset, const XMLCh* arg) = 0;
    virtual void deleteData(XMLSize_t offset, XMLSize_t count) = 0;
    // Equals deleteData followed by insertData at the same offset: on "abcd", offset 1, count 2
    // and "X" give "aXd".
    virtual void replaceData(XMLSize_t offset, XMLSize_t count, const XMLCh* arg) = 0;
    virtual void setData(const XMLCh* data) = 0;

protected:
    DOMCharacterData() {}
    DOMCharacterData(const DOMCharacterData& other) : DOMNode(other) {}
};

} // namespace tarkelc_3_1

#endif
