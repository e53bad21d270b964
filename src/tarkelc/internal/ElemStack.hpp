// The scanners' stack of open elements, with the namespace prefixes each
// start tag bound. ElemStack keeps the full per-element state the validating
// scanners need; WFElemStack is a lighter stack of names and bindings only.
// Both map prefixes to ids of the scanner's URI string pool.
#ifndef TARKELC_ELEMSTACK_HPP
#define TARKELC_ELEMSTACK_HPP

#include <tarkelc/util/ValueVectorOf.hpp>
#include <tarkelc/util/XMLStringPool.hpp>

namespace tarkelc_3_1 {

class Grammar;
class QName;
class XMLElementDecl;

// One binding: the prefix's id in the stack's prefix pool and the URI id.
// ElemStack also keeps there the binding the prefix had before, put back
// when the element is popped.
struct PrefMapElem {
    unsigned int fPrefId;
    unsigned int fURIId;
    unsigned int fPrevURIId;
    unsigned int fPrevLevel;
};

class TARKELC_EXPORT ElemStack : public XMemory {
public:
    struct StackElem : public XMemory {
        XMLElementDecl* fThisElement;
        XMLSize_t fReaderNum;
        XMLSize_t fChildCapacity;
        XMLSize_t fChildCount;
        QName** fChildren;
        PrefMapElem* fMap;
        XMLSize_t fMapCapacity;
        XMLSize_t fMapCount;
        bool fValidationFlag;
        bool fCommentOrPISeen;
        bool fReferenceEscaped;
        int fCurrentScope;
        Grammar* fCurrentGrammar;
        unsigned int fCurrentURI;
        XMLCh* fSchemaElemName;
        XMLSize_t fSchemaElemNameMaxLen;
        int fPrefixColonPos;
    };

    enum MapModes {
        AttributeMode = 0,
        ElementMode = 1
    };

    explicit ElemStack(MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    ~ElemStack();

    // Both return the index of the new entry (the depth before the push).
    XMLSize_t addLevel();
    XMLSize_t addLevel(XMLElementDecl* toSet, XMLSize_t readerNum)
    {
        return pushLevel<true>(toSet, readerNum);
    }

    // The same for a scanner that keeps only the element, its reader, its
    // URI and its bindings here: a reused entry's validation state (child
    // list, flags, scope, grammar) is left as it was.
    XMLSize_t addNameLevel(XMLElementDecl* toSet, XMLSize_t readerNum)
    {
        return pushLevel<false>(toSet, readerNum);
    }

    // The entry stays valid until the next push.
    const StackElem* popTop()
    {
        if (fStackTop && !fStack[fStackTop - 1]->fMapCount)
            return fStack[--fStackTop];
        return popTopSlow();
    }
    const StackElem* topElement() const;
    // The top entry, or null when the stack is empty.
    const StackElem* peekTop() const { return fStackTop ? fStack[fStackTop - 1] : nullptr; }
    // Pops the top entry that peekTop showed binding no prefix.
    void dropUnboundTop() { --fStackTop; }
    // The number of open entries: after a popTop, the index the popped
    // entry had.
    XMLSize_t getLevel() const { return fStackTop; }
    void setElement(XMLElementDecl* toSet, XMLSize_t readerNum);

    // Appends a child to the top entry, or to the one below it; returns the
    // child's index there.
    XMLSize_t addChild(QName* child, bool toParent);

    void addPrefix(const XMLCh* prefixToAdd, unsigned int uriId);
    // The binding the top element made for the prefix (empty: the default
    // namespace) maps to uriId from now on: for a declaration whose value
    // its declared type normalised after it was bound.
    void rebindPrefix(const XMLCh* prefix, unsigned int uriId);
    // Binds beneath every element.
    void addGlobalPrefix(const XMLCh* prefixToAdd, unsigned int uriId);
    // Sets `unknown` when the prefix is bound nowhere.
    unsigned int mapPrefixToURI(const XMLCh* prefixToMap, bool& unknown) const;
    // The URI a prefix id is bound to by an open element, as
    // mapPrefixToURI gives it then. False when no open element binds it.
    bool boundURI(unsigned int prefId, unsigned int& uriId) const
    {
        if (prefId >= fBindingCapacity || !fBindings[prefId].fLevel)
            return false;
        uriId = fBindings[prefId].fURIId;
        return true;
    }
    // The default namespace, as mapPrefixToURI gives it for the empty
    // prefix, when it is found at once: declared by an open element, or
    // declared nowhere. False when global bindings must be searched.
    bool defaultNamespace(unsigned int& uriId) const
    {
        if (!fGlobalPoolId)
            return false;
        if (fGlobalPoolId < fBindingCapacity && fBindings[fGlobalPoolId].fLevel) {
            uriId = fBindings[fGlobalPoolId].fURIId;
            return true;
        }
        if (fGlobalNamespaces)
            return false;
        uriId = fEmptyNamespaceId;
        return true;
    }
    // Every binding in scope, innermost entry first; reused from call to call.
    ValueVectorOf<PrefMapElem*>* getNamespaceMap();

    void reset(unsigned int emptyId, unsigned int unknownId, unsigned int xmlId,
               unsigned int xmlNSId);

    bool isEmpty() const { return fStackTop == 0; }
    unsigned int getPrefixId(const XMLCh* prefix) const;
    const XMLCh* getPrefixForId(unsigned int prefId) const;
    unsigned int getEmptyNamespaceId() const { return fEmptyNamespaceId; }

    // State of the top entry.
    unsigned int getCurrentURI() const
    {
        return fStackTop ? fStack[fStackTop - 1]->fCurrentURI : top()->fCurrentURI;
    }
    void setCurrentURI(unsigned int uri)
    {
        (fStackTop ? fStack[fStackTop - 1] : top())->fCurrentURI = uri;
    }
    int getCurrentScope() const;
    void setCurrentScope(int currentScope);
    Grammar* getCurrentGrammar() const;
    void setCurrentGrammar(Grammar* currentGrammar);
    bool getValidationFlag() const;
    void setValidationFlag(bool validationFlag);
    bool getCommentOrPISeen() const;
    void setCommentOrPISeen();
    bool getReferenceEscaped() const;
    void setReferenceEscaped();
    const XMLCh* getCurrentSchemaElemName() const;
    void setCurrentSchemaElemName(const XMLCh* schemaElemName);
    int getPrefixColonPos() const;
    void setPrefixColonPos(int colonPos);

private:
    ElemStack(const ElemStack&) = delete;
    ElemStack& operator=(const ElemStack&) = delete;

    // The binding in scope for one prefix id; level 0 when the open
    // elements bind it nowhere (the global bindings are searched then).
    struct Binding {
        unsigned int fURIId;
        unsigned int fLevel;
    };

    StackElem* top() const;
    StackElem* pushEntry();
    const StackElem* popTopSlow();
    // A reused entry keeps its arrays; only its counts and flags start over.
    // The prefix colon position is left for the scanner to set.
    void startEntry(StackElem* entry) const
    {
        entry->fChildCount = 0;
        entry->fMapCount = 0;
        entry->fValidationFlag = false;
        entry->fCommentOrPISeen = false;
        entry->fReferenceEscaped = false;
        entry->fCurrentURI = fUnknownNamespaceId;
        entry->fCurrentScope = kTopLevelScope;
        entry->fCurrentGrammar = nullptr;
    }
    // The push of addLevel (fullStart) and addNameLevel: a depth reached
    // before has its entry already.
    template <bool fullStart>
    XMLSize_t pushLevel(XMLElementDecl* toSet, XMLSize_t readerNum)
    {
        StackElem* entry = fStackTop < fStackCapacity ? fStack[fStackTop] : nullptr;
        if (entry) {
            if (fullStart) {
                startEntry(entry);
            } else {
                entry->fMapCount = 0;
                entry->fCurrentURI = fUnknownNamespaceId;
                // Set by the text of any element; a reused entry must not
                // carry it to the next one.
                entry->fReferenceEscaped = false;
            }
            ++fStackTop;
        } else {
            entry = pushEntry();
        }
        entry->fThisElement = toSet;
        entry->fReaderNum = readerNum;
        return fStackTop - 1;
    }
    static constexpr int kTopLevelScope = -2;
    PrefMapElem& bind(StackElem* entry, const XMLCh* prefix, unsigned int uriId);
    void deleteEntry(StackElem* entry);
    void unbindAll();

    unsigned int fEmptyNamespaceId;
    unsigned int fGlobalPoolId;
    XMLStringPool fPrefixPool;
    StackElem* fGlobalNamespaces;
    StackElem** fStack;
    XMLSize_t fStackCapacity;
    XMLSize_t fStackTop;
    unsigned int fUnknownNamespaceId;
    unsigned int fXMLNamespaceId;
    unsigned int fXMLPoolId;
    unsigned int fXMLNSNamespaceId;
    unsigned int fXMLNSPoolId;
    ValueVectorOf<PrefMapElem*>* fNamespaceMap;
    // Indexed by prefix id, so a look-up costs the same at any depth.
    Binding* fBindings;
    XMLSize_t fBindingCapacity;
    MemoryManager* fMemoryManager;
};

class TARKELC_EXPORT WFElemStack : public XMemory {
public:
    struct StackElem : public XMemory {
        int fTopPrefix;
        unsigned int fCurrentURI;
        XMLSize_t fReaderNum;
        XMLSize_t fElemMaxLength;
        XMLCh* fThisElement;
    };

    explicit WFElemStack(MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    ~WFElemStack();

    XMLSize_t addLevel();
    XMLSize_t addLevel(const XMLCh* toSet, XMLSize_t toSetLen, XMLSize_t readerNum);
    const StackElem* popTop();
    const StackElem* topElement() const;
    // The top entry, or null when the stack is empty.
    const StackElem* peekTop() const { return fStackTop ? fStack[fStackTop - 1] : nullptr; }
    // Pops the top entry that peekTop showed binding no prefix.
    void dropUnboundTop() { --fStackTop; }
    void setElement(const XMLCh* toSet, XMLSize_t toSetLen, XMLSize_t readerNum);

    void addPrefix(const XMLCh* prefixToAdd, unsigned int uriId);
    unsigned int mapPrefixToURI(const XMLCh* prefixToMap, bool& unknown) const;

    void reset(unsigned int emptyId, unsigned int unknownId, unsigned int xmlId,
               unsigned int xmlNSId);

    bool isEmpty() const { return fStackTop == 0; }
    unsigned int getCurrentURI() const;
    void setCurrentURI(unsigned int uri);

private:
    WFElemStack(const WFElemStack&) = delete;
    WFElemStack& operator=(const WFElemStack&) = delete;

    StackElem* top() const;
    StackElem* pushEntry();
    void setName(StackElem* entry, const XMLCh* name, XMLSize_t nameLen);

    unsigned int fEmptyNamespaceId;
    unsigned int fGlobalPoolId;
    XMLSize_t fStackCapacity;
    XMLSize_t fStackTop;
    unsigned int fUnknownNamespaceId;
    unsigned int fXMLNamespaceId;
    unsigned int fXMLPoolId;
    unsigned int fXMLNSNamespaceId;
    unsigned int fXMLNSPoolId;
    XMLSize_t fMapCapacity;
    PrefMapElem* fMap;
    XMLStringPool fPrefixPool;
    StackElem** fStack;
    MemoryManager* fMemoryManager;
};

} // namespace tarkelc_3_1

#endif
