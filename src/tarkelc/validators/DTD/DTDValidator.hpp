// The validator for DTD grammars: element content through the declarations'
// content models, attribute values by their declared types, the checks on
// the grammar before the root element, and the ID/IDREF bookkeeping.
//
// It keeps no per-document state: ID records go to the ID reference table
// the owning scanner hands it (setIDRefList), which the scanner checks at
// the end of the document (checkIDRefs).
#ifndef TARKELC_DTDVALIDATOR_HPP
#define TARKELC_DTDVALIDATOR_HPP

#include <tarkelc/framework/XMLRefInfo.hpp>
#include <tarkelc/framework/XMLValidator.hpp>
#include <tarkelc/util/RefHashTableOf.hpp>
#include <tarkelc/util/SeededStringHasher.hpp>
#include <tarkelc/util/ValueVectorOf.hpp>
#include <tarkelc/validators/DTD/DTDGrammar.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT DTDValidator : public XMLValidator {
public:
    // ID values by name; the names come from documents.
    typedef RefHashTableOf<XMLRefInfo, SeededStringHasher> IDRefTable;

    explicit DTDValidator(XMLErrorReporter* errReporter = nullptr,
                          MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    ~DTDValidator() override;

    bool checkContent(XMLElementDecl* elemDecl, QName** children, XMLSize_t childCount,
                      XMLSize_t* indexFailingChild) override;
    void faultInAttr(XMLAttr& toFill, const XMLAttDef& attDef) const override;
    void preContentValidation(bool reuseGrammar, bool validateDefAttr = false) override;
    void postParseValidation() override {}
    void reset() override {}
    bool requiresNamespaces() const override { return false; }
    void validateAttrValue(const XMLAttDef* attDef, const XMLCh* attrValue,
                           bool preValidation = false,
                           const XMLElementDecl* elemDecl = nullptr) override;
    void validateElement(const XMLElementDecl*) override {}
    Grammar* getGrammar() const override { return fDTDGrammar; }
    void setGrammar(Grammar* newGrammar) override;
    bool handlesDTD() const override { return true; }
    bool handlesSchema() const override { return false; }

    // The table ID values are recorded in (not owned); null records nothing.
    void setIDRefList(IDRefTable* idRefList);
    IDRefTable* getIDRefList() const { return fIDRefList; }
    // Empties the table for a new document.
    void clearIDRefs();
    // Reports every ID referenced but never declared (validity error 13),
    // in the order the values first appeared.
    void checkIDRefs();

private:
    DTDValidator(const DTDValidator&) = delete;
    DTDValidator& operator=(const DTDValidator&) = delete;

    // Splits the enumeration at single spaces: a token given twice reports
    // 77; for NOTATION a token naming no notation reports 14.
    void checkTokenList(const XMLAttDef& attDef, bool toValidateNotation);
    bool doNamespaces() const;

    DTDGrammar* fDTDGrammar;
    IDRefTable* fIDRefList;
    // The table's records in the order they were made.
    ValueVectorOf<XMLRefInfo*> fRefOrder;
};

} // namespace tarkelc_3_1

#endif
