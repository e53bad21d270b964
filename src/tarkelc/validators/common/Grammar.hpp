// What every grammar offers the scanners, whatever language it was written
// in: element declarations by name or id, notations, and the description
// that keys it in a grammar pool. DTD grammars ignore the URI id and scope of
// an element look-up.
#ifndef TARKELC_GRAMMAR_HPP
#define TARKELC_GRAMMAR_HPP

#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

class XMLElementDecl;
class XMLGrammarDescription;
class XMLNotationDecl;

class TARKELC_EXPORT Grammar : public XMemory {
public:
    enum GrammarType {
        DTDGrammarType = 0,
        SchemaGrammarType = 1,
        UnKnown = 2
    };

    virtual ~Grammar() {}

    virtual GrammarType getGrammarType() const = 0;
    // Empty for a DTD.
    virtual const XMLCh* getTargetNamespace() const = 0;
    // Whether the validator already ran its checks on this grammar.
    virtual bool getValidated() const = 0;

    // Creates an undeclared declaration (and sets wasAdded) when none exists.
    virtual XMLElementDecl* findOrAddElemDecl(unsigned int uriId, const XMLCh* baseName,
                                              const XMLCh* prefixName, const XMLCh* qName,
                                              unsigned int scope, bool& wasAdded) = 0;
    // The id, or XMLElementDecl::fgInvalidElemId.
    virtual XMLSize_t getElemId(unsigned int uriId, const XMLCh* baseName, const XMLCh* qName,
                                unsigned int scope) const = 0;
    // The declared element with that id, or null.
    virtual XMLElementDecl* getElemDecl(XMLSize_t elemId) = 0;
    virtual const XMLElementDecl* getElemDecl(XMLSize_t elemId) const = 0;
    // Declared elements first, then undeclared ones.
    virtual XMLElementDecl* getElemDecl(unsigned int uriId, const XMLCh* baseName,
                                        const XMLCh* qName, unsigned int scope) = 0;
    virtual const XMLElementDecl* getElemDecl(unsigned int uriId, const XMLCh* baseName,
                                              const XMLCh* qName, unsigned int scope) const = 0;
    virtual XMLNotationDecl* getNotationDecl(const XMLCh* notName) = 0;
    virtual const XMLNotationDecl* getNotationDecl(const XMLCh* notName) const = 0;

    // Adopts the declaration (into the undeclared pool when notDeclared) and
    // returns its id.
    virtual XMLSize_t putElemDecl(XMLElementDecl* elemDecl, bool notDeclared = false) = 0;
    // Creates a declaration, adopts it as above and returns it.
    virtual XMLElementDecl* putElemDecl(unsigned int uriId, const XMLCh* baseName,
                                        const XMLCh* prefixName, const XMLCh* qName,
                                        unsigned int scope, bool notDeclared = false) = 0;
    // Adopts the notation and returns its id.
    virtual XMLSize_t putNotationDecl(XMLNotationDecl* notationDecl) const = 0;
    virtual void setValidated(bool newState) = 0;
    // Empties every pool and clears the validated flag.
    virtual void reset() = 0;
    // Adopts a description of this grammar's type (others are ignored) and
    // deletes the old one.
    virtual void setGrammarDescription(XMLGrammarDescription* gramDesc) = 0;
    virtual XMLGrammarDescription* getGrammarDescription() const = 0;

protected:
    Grammar() {}

private:
    Grammar(const Grammar&) = delete;
    Grammar& operator=(const Grammar&) = delete;
};

} // namespace tarkelc_3_1

#endif
