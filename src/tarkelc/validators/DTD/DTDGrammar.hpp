// The grammar read from a document type declaration: the declared elements
// (and those only named by attribute lists or content models), the elements
// a scanner met without a declaration, the general entities and the
// notations. Parameter entities live in the DTD scanner, not here.
//
// The process-wide pool of the five predefined entities is consulted before
// the declared entities, so a DTD cannot redeclare them.
#ifndef TARKELC_DTDGRAMMAR_HPP
#define TARKELC_DTDGRAMMAR_HPP

#include <tarkelc/framework/XMLNotationDecl.hpp>
#include <tarkelc/util/NameIdPool.hpp>
#include <tarkelc/validators/DTD/DTDElementDecl.hpp>
#include <tarkelc/validators/DTD/DTDEntityDecl.hpp>
#include <tarkelc/validators/common/Grammar.hpp>

namespace tarkelc_3_1 {

class XMLDTDDescription;

class TARKELC_EXPORT DTDGrammar : public Grammar {
public:
    explicit DTDGrammar(MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    ~DTDGrammar() override;

    // amp, lt, gt, quot and apos; built by the library's initialisation.
    static const NameIdPool<DTDEntityDecl>* getDefaultEntities() { return fDefaultEntities; }

    // Grammar
    GrammarType getGrammarType() const override { return DTDGrammarType; }
    const XMLCh* getTargetNamespace() const override;
    bool getValidated() const override { return fValidated; }
    XMLElementDecl* findOrAddElemDecl(unsigned int uriId, const XMLCh* baseName,
                                      const XMLCh* prefixName, const XMLCh* qName,
                                      unsigned int scope, bool& wasAdded) override;
    XMLSize_t getElemId(unsigned int uriId, const XMLCh* baseName, const XMLCh* qName,
                        unsigned int scope) const override;
    XMLElementDecl* getElemDecl(XMLSize_t elemId) override;
    const XMLElementDecl* getElemDecl(XMLSize_t elemId) const override;
    XMLElementDecl* getElemDecl(unsigned int uriId, const XMLCh* baseName, const XMLCh* qName,
                                unsigned int scope) override;
    const XMLElementDecl* getElemDecl(unsigned int uriId, const XMLCh* baseName,
                                      const XMLCh* qName, unsigned int scope) const override;
    XMLNotationDecl* getNotationDecl(const XMLCh* notName) override;
    const XMLNotationDecl* getNotationDecl(const XMLCh* notName) const override;
    XMLSize_t putElemDecl(XMLElementDecl* elemDecl, bool notDeclared = false) override;
    XMLElementDecl* putElemDecl(unsigned int uriId, const XMLCh* baseName,
                                const XMLCh* prefixName, const XMLCh* qName, unsigned int scope,
                                bool notDeclared = false) override;
    XMLSize_t putNotationDecl(XMLNotationDecl* notationDecl) const override;
    void setValidated(bool newState) override { fValidated = newState; }
    void reset() override;
    void setGrammarDescription(XMLGrammarDescription* gramDesc) override;
    XMLGrammarDescription* getGrammarDescription() const override;

    // Entities: the predefined ones first, then the declared ones.
    DTDEntityDecl* getEntityDecl(const XMLCh* entName);
    const DTDEntityDecl* getEntityDecl(const XMLCh* entName) const;
    NameIdPool<DTDEntityDecl>* getEntityDeclPool() { return fEntityDeclPool; }
    const NameIdPool<DTDEntityDecl>* getEntityDeclPool() const { return fEntityDeclPool; }
    // Adopts the declaration and returns its id.
    XMLSize_t putEntityDecl(DTDEntityDecl* entityDecl) const;

    // The declared pool only.
    NameIdPoolEnumerator<DTDElementDecl> getElemEnumerator() const;
    NameIdPoolEnumerator<DTDEntityDecl> getEntityEnumerator() const;
    NameIdPoolEnumerator<XMLNotationDecl> getNotationEnumerator() const;

    MemoryManager* getMemoryManager() const { return fMemoryManager; }

private:
    friend class XMLInitializer;

    DTDGrammar(const DTDGrammar&) = delete;
    DTDGrammar& operator=(const DTDGrammar&) = delete;

    static NameIdPool<DTDEntityDecl>* fDefaultEntities;

    MemoryManager* fMemoryManager;
    NameIdPool<DTDElementDecl>* fElemDeclPool;
    // Made on first use.
    NameIdPool<DTDElementDecl>* fElemNonDeclPool;
    NameIdPool<DTDEntityDecl>* fEntityDeclPool;
    NameIdPool<XMLNotationDecl>* fNotationDeclPool;
    XMLGrammarDescription* fGramDesc;
    bool fValidated;
};

} // namespace tarkelc_3_1

#endif
