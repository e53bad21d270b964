// The SAX 1 attribute list over a vector of attribute records. The parsers
// point it at the scanner's own list without adopting it, so it is valid
// only during a startElement call.
#ifndef TARKELC_VECATTRLISTIMPL_HPP
#define TARKELC_VECATTRLISTIMPL_HPP

#include <tarkelc/framework/XMLAttr.hpp>
#include <tarkelc/sax/AttributeList.hpp>
#include <tarkelc/util/RefVectorOf.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT VecAttrListImpl : public XMemory, public AttributeList {
public:
    VecAttrListImpl();
    ~VecAttrListImpl() override;

    XMLSize_t getLength() const override { return fCount; }
    const XMLCh* getName(const XMLSize_t index) const override;
    const XMLCh* getType(const XMLCh* const name) const override;
    const XMLCh* getType(const XMLSize_t index) const override;
    const XMLCh* getValue(const char* const name) const override;
    const XMLCh* getValue(const XMLCh* const name) const override;
    const XMLCh* getValue(const XMLSize_t index) const override;

    // The first count entries of srcVec become the list. A previously
    // adopted vector is deleted.
    void setVector(const RefVectorOf<XMLAttr>* const srcVec, const XMLSize_t count,
                   const bool adopt = false);

private:
    VecAttrListImpl(const VecAttrListImpl&) = delete;
    VecAttrListImpl& operator=(const VecAttrListImpl&) = delete;

    const XMLAttr* find(const XMLCh* qName) const;
    void releaseVector();

    bool fAdopt;
    XMLSize_t fCount;
    const RefVectorOf<XMLAttr>* fVector;
};

} // namespace tarkelc_3_1

#endif
