// The range factory of a document.
#ifndef TARKELC_DOMDOCUMENTRANGE_HPP
#define TARKELC_DOMDOCUMENTRANGE_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

// Supplies range creation as a separate base with no data members, so the copy constructor ignores
// its argument and a derived document can still be copied.
class DOMRange;

class TARKELC_EXPORT DOMDocumentRange {
public:
    virtual ~DOMDocumentRange() {}

    virtual DOMRange* createRange() = 0;

protected:
    DOMDocumentRange() {}
    DOMDocumentRange(const DOMDocumentRange&) {}

private:
    DOMDocumentRange& operator=(const DOMDocumentRange&) = delete;
};

} // namespace tarkelc_3_1

#endif
