// The DTD-only scanner: reads and validates against the DTD as the
// integrated scanner does (the same DTDScanSteps over the scanner core),
// with namespace binding when namespaces are on, and never processes
// schemas: schema-instance attributes are ordinary attributes.
#ifndef TARKELC_DGXMLSCANNER_HPP
#define TARKELC_DGXMLSCANNER_HPP

#include <tarkelc/internal/DTDScanSteps.hpp>
#include <tarkelc/internal/XMLScanner.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT DGXMLScanner : public XMLScanner {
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
    DGXMLScanner(const DGXMLScanner&) = delete;
    DGXMLScanner& operator=(const DGXMLScanner&) = delete;

    DTDScanSteps fDTD{ *this, fMemoryManager };
};

} // namespace tarkelc_3_1

#endif
