// A CDATA section node.
#ifndef TARKELC_DOMCDATASECTION_HPP
#define TARKELC_DOMCDATASECTION_HPP

#include <tarkelc/dom/DOMText.hpp>

namespace tarkelc_3_1 {

// Adds no operations to DOMText, so a CDATA section differs by its type alone; only derived
// classes can construct one.
class TARKELC_EXPORT DOMCDATASection : public DOMText {
public:
    ~DOMCDATASection() override {}

protected:
    DOMCDATASection() {}
    DOMCDATASection(const DOMCDATASection& other) : DOMText(other) {}
};

} // namespace tarkelc_3_1

#endif
