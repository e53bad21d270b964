// The integrated scanner: everything the well-formedness scanner does, plus
// the document type declaration. It reads the internal subset and, when the
// external DTD is to be loaded or the document validated, the external
// subset, into the document's DTD grammar, expands the general entities
// declared there in content and attribute values, and defaults, normalises
// and (when asked) validates against it.
//
// Its content loop, tags and text are the scanner core's (XMLScanner); the
// DTD steps are those of DTDScanSteps, which it holds.
#ifndef TARKELC_IGXMLSCANNER_HPP
#define TARKELC_IGXMLSCANNER_HPP

#include <tarkelc/internal/DTDScanSteps.hpp>
#include <tarkelc/internal/XMLScanner.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT IGXMLScanner : public XMLScanner {
public:
    // The core's constructors; the DTD steps are made after the core.
    using XMLScanner::XMLScanner;

    using XMLScanner::loadGrammar;
    using XMLScanner::scanDocument;
    using XMLScanner::scanReset;

    Grammar::GrammarType getCurrentGrammarType() const override { return Grammar::DTDGrammarType; }
    const XMLCh* getName() const override;
    NameIdPool<DTDEntityDecl>* getEntityDeclPool() override { return fDTD.getEntityDeclPool(); }
    const NameIdPool<DTDEntityDecl>* getEntityDeclPool() const override
    {
        return fDTD.getEntityDeclPool();
    }
    void scanDocument(const InputSource& src) override { fDTD.scanDocument(src); }
    // No grammar is loaded on its own yet.
    Grammar* loadGrammar(const InputSource&, short, bool = false) override { return nullptr; }

    // The DTD, its ID values, the entity amplification bound and the
    // external entity checks of the document being (or last) parsed.
    DTDScanSteps& getDTDSteps() { return fDTD; }

protected:
    void scanReset(const InputSource& src) override { fDTD.scanReset(src); }
    void scanDocTypeDecl() override { fDTD.scanDocTypeDecl(); }
    EntityExpRes scanEntityRef(bool inAttVal, XMLCh& firstCh, XMLCh& secondCh,
                               bool& escaped) override
    {
        return fDTD.scanEntityRef(inAttVal, firstCh, secondCh, escaped);
    }

private:
    IGXMLScanner(const IGXMLScanner&) = delete;
    IGXMLScanner& operator=(const IGXMLScanner&) = delete;

    DTDScanSteps fDTD{ *this, fMemoryManager };
};

} // namespace tarkelc_3_1

#endif
