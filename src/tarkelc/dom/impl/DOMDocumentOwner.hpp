// Whoever keeps a document it made and will release it itself (the DOM
// parser keeps the documents of its parses). A document with an owner asks
// it before it is released by someone else: the owner lets go of it (and
// will not release it again), or refuses while it is still building it.
#ifndef TARKELC_DOMDOCUMENTOWNER_HPP
#define TARKELC_DOMDOCUMENTOWNER_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

class DOMDocumentImpl;

class TARKELC_EXPORT DOMDocumentOwner {
public:
    // False: the document may not be released now (INVALID_STATE_ERR).
    virtual bool releasingDocument(DOMDocumentImpl* doc) = 0;

protected:
    ~DOMDocumentOwner() = default;
};

} // namespace tarkelc_3_1

#endif
