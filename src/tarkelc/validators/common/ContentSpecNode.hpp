// One node of an element's content specification: a leaf naming an element
// (or #PCDATA), a wildcard, or an operator over one or two children. The DTD
// scanner and the schema traverser build these trees; the content models are
// compiled from them.
//
// Every walk over a tree (copy, destruction, formatting, the range sums) uses
// an explicit stack, so a specification nested to any depth is safe.
#ifndef TARKELC_CONTENTSPECNODE_HPP
#define TARKELC_CONTENTSPECNODE_HPP

#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

class QName;
class XMLBuffer;
class XMLElementDecl;

class TARKELC_EXPORT ContentSpecNode : public XMemory {
public:
    // The low four bits give the base kind; 16 marks lax and 32 skip
    // wildcards, and the model-group flavours of choice and sequence.
    enum NodeTypes {
        Leaf = 0,
        ZeroOrOne,
        ZeroOrMore,
        OneOrMore,
        Choice,
        Sequence,
        Any,
        Any_Other,
        Any_NS,
        All,
        Loop,
        Any_NS_Choice = 20,
        ModelGroupSequence = 21,
        Any_Lax = 22,
        Any_Other_Lax = 23,
        Any_NS_Lax = 24,
        ModelGroupChoice = 36,
        Any_Skip = 38,
        Any_Other_Skip = 39,
        Any_NS_Skip = 40,

        UnknownType = -1
    };

    explicit ContentSpecNode(MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    // Copies the name.
    ContentSpecNode(QName* toAdopt, MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    // Copies the name, or adopts it when copy is false.
    ContentSpecNode(QName* toAdopt, bool copy,
                    MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    // Copies the declaration's name and remembers the declaration.
    ContentSpecNode(XMLElementDecl* elemDecl,
                    MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    ContentSpecNode(NodeTypes type, ContentSpecNode* firstToAdopt, ContentSpecNode* secondToAdopt,
                    bool adoptFirst = true, bool adoptSecond = true,
                    MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    // Deep copy: the name and both subtrees (a shared subtree is copied once
    // per reference).
    ContentSpecNode(const ContentSpecNode& toCopy);
    ~ContentSpecNode();

    QName* getElement() { return fElement; }
    const QName* getElement() const { return fElement; }
    XMLElementDecl* getElementDecl() { return fElementDecl; }
    const XMLElementDecl* getElementDecl() const { return fElementDecl; }
    ContentSpecNode* getFirst() { return fFirst; }
    const ContentSpecNode* getFirst() const { return fFirst; }
    ContentSpecNode* getSecond() { return fSecond; }
    const ContentSpecNode* getSecond() const { return fSecond; }
    NodeTypes getType() const { return fType; }
    int getMinOccurs() const { return fMinOccurs; }
    int getMaxOccurs() const { return fMaxOccurs; }
    bool isFirstAdopted() const { return fAdoptFirst; }
    bool isSecondAdopted() const { return fAdoptSecond; }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

    // Returns the child and stops owning it.
    ContentSpecNode* orphanFirst();
    ContentSpecNode* orphanSecond();

    // Replaces the name (copied); null removes it.
    void setElement(QName* toAdopt);
    void setElementDecl(XMLElementDecl* elemDecl) { fElementDecl = elemDecl; }
    // Deletes the old child when it was adopted.
    void setFirst(ContentSpecNode* toAdopt);
    void setSecond(ContentSpecNode* toAdopt);
    void setType(NodeTypes type) { fType = type; }
    void setMinOccurs(int min) { fMinOccurs = min; }
    void setMaxOccurs(int max) { fMaxOccurs = max; }
    void setAdoptFirst(bool adoptFirst) { fAdoptFirst = adoptFirst; }
    void setAdoptSecond(bool adoptSecond) { fAdoptSecond = adoptSecond; }

    // Writes the specification as DTD-like text into the buffer (reset
    // first).
    void formatSpec(XMLBuffer& bufToFill) const;
    // All, or ZeroOrOne over All.
    bool hasAllContent() const;
    // Occurrence ranges summed over the tree; -1 means unbounded. The sums
    // saturate at the int range.
    int getMinTotalRange() const;
    int getMaxTotalRange() const;

private:
    ContentSpecNode& operator=(const ContentSpecNode&) = delete;

    void deleteChildren();

    MemoryManager* fMemoryManager;
    QName* fElement;
    XMLElementDecl* fElementDecl;
    ContentSpecNode* fFirst;
    ContentSpecNode* fSecond;
    NodeTypes fType;
    bool fAdoptFirst;
    bool fAdoptSecond;
    int fMinOccurs;
    int fMaxOccurs;
};

} // namespace tarkelc_3_1

#endif
