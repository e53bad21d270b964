// Lets an application leave nodes out of a serializer's output.
#ifndef TARKELC_DOMLSSERIALIZERFILTER_HPP
#define TARKELC_DOMLSSERIALIZERFILTER_HPP

#include <tarkelc/dom/DOMNodeFilter.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT DOMLSSerializerFilter : public DOMNodeFilter {
public:
    ~DOMLSSerializerFilter() override {}

    FilterAction acceptNode(const DOMNode* node) const override = 0;
    // Node kinds outside this mask are written without asking acceptNode.
    virtual ShowType getWhatToShow() const = 0;

protected:
    DOMLSSerializerFilter() {}
};

} // namespace tarkelc_3_1

#endif
