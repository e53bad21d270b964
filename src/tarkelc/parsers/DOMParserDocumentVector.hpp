// The documents of a DOM parser's earlier parses, kept until the
// application adopts them or the pool is reset: released with the vector,
// each told first that the parser no longer owns it.
#ifndef TARKELC_DOMPARSERDOCUMENTVECTOR_HPP
#define TARKELC_DOMPARSERDOCUMENTVECTOR_HPP

#include <tarkelc/util/BaseRefVectorOf.hpp>

namespace tarkelc_3_1 {

class DOMDocumentImpl;

class TARKELC_EXPORT DOMParserDocumentVector : public BaseRefVectorOf<DOMDocumentImpl> {
public:
    DOMParserDocumentVector(XMLSize_t slots, MemoryManager* manager);
    ~DOMParserDocumentVector() override;
    void releaseElement(DOMDocumentImpl* doc) override;

private:
    DOMParserDocumentVector(const DOMParserDocumentVector&) = delete;
    DOMParserDocumentVector& operator=(const DOMParserDocumentVector&) = delete;
};

} // namespace tarkelc_3_1

#endif
