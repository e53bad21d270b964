// A comment node.
#ifndef TARKELC_DOMCOMMENT_HPP
#define TARKELC_DOMCOMMENT_HPP

#include <tarkelc/dom/DOMCharacterData.hpp>

namespace tarkelc_3_1 {

// Adds nothing to the inherited character data operations; the separate type marks a comment, and
// the protected constructors leave creation to implementations.
class TARKELC_EXPORT DOMComment : public DOMCharacterData {
public:
    ~DOMComment() override {}

protected:
    DOMComment() {}
    DOMComment(const DOMComment& other) : DOMCharacterData(other) {}
};

} // namespace tarkelc_3_1

#endif
