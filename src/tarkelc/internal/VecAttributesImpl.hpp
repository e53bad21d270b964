// The SAX 2 attributes over a vector of attribute records, with the scanner
// that turns URI ids into text. The reader points it at the scanner's own
// list (or its filtered copy) without adopting it, so it is valid only
// during a startElement call.
#ifndef TARKELC_VECATTRIBUTESIMPL_HPP
#define TARKELC_VECATTRIBUTESIMPL_HPP

#include <tarkelc/framework/XMLAttr.hpp>
#include <tarkelc/sax/Attributes.hpp>
#include <tarkelc/util/RefVectorOf.hpp>

namespace tarkelc_3_1 {

class XMLScanner;

class TARKELC_EXPORT VecAttributesImpl : public Attributes {
public:
    VecAttributesImpl();
    ~VecAttributesImpl() override;

    XMLSize_t getLength() const override { return fCount; }
    const XMLCh* getURI(const XMLSize_t index) const override;
    const XMLCh* getLocalName(const XMLSize_t index) const override;
    const XMLCh* getQName(const XMLSize_t index) const override;
    const XMLCh* getType(const XMLCh* const qName) const override;
    const XMLCh* getType(const XMLCh* const uri, const XMLCh* const localPart) const override;
    const XMLCh* getType(const XMLSize_t index) const override;
    const XMLCh* getValue(const XMLCh* const qName) const override;
    const XMLCh* getValue(const XMLCh* const uri, const XMLCh* const localPart) const override;
    const XMLCh* getValue(const XMLSize_t index) const override;
    int getIndex(const XMLCh* const qName) const override;
    bool getIndex(const XMLCh* const qName, XMLSize_t& index) const override;
    int getIndex(const XMLCh* const uri, const XMLCh* const localPart) const override;
    bool getIndex(const XMLCh* const uri, const XMLCh* const localPart,
                  XMLSize_t& index) const override;

    // The first count entries of srcVec become the attributes. A previously
    // adopted vector is deleted.
    void setVector(const RefVectorOf<XMLAttr>* const srcVec, const XMLSize_t count,
                   const XMLScanner* const scanner, const bool adopt = false)
    {
        if (fAdopt && srcVec != fVector)
            releaseVector();
        fVector = srcVec;
        fCount = srcVec ? count : 0;
        fScanner = scanner;
        fAdopt = adopt;
    }

private:
    VecAttributesImpl(const VecAttributesImpl&) = delete;
    VecAttributesImpl& operator=(const VecAttributesImpl&) = delete;

    const XMLAttr* at(XMLSize_t index) const { return fVector->elementAt(index); }
    const XMLCh* typeText(const XMLAttr* attr) const;
    void releaseVector();

    bool fAdopt;
    XMLSize_t fCount;
    const RefVectorOf<XMLAttr>* fVector;
    const XMLScanner* fScanner;
};

} // namespace tarkelc_3_1

#endif
