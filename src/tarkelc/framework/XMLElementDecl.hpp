// The part of an element declaration that every grammar shares: its name,
// why it exists, its id in the grammar and where it was declared. DTD and
// schema declarations derive from it and supply the content and attributes.
#ifndef TARKELC_XMLELEMENTDECL_HPP
#define TARKELC_XMLELEMENTDECL_HPP

#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

class ContentSpecNode;
class QName;
class XMLAttDefList;
class XMLContentModel;

class TARKELC_EXPORT XMLElementDecl : public XMemory {
public:
    enum CreateReasons {
        NoReason = 0,
        Declared = 1,       // an element-type declaration was seen
        AttList = 2,        // an attribute-list declaration named it
        InContentModel = 3, // another element's content model named it
        AsRootElem = 4,     // the DOCTYPE's root name
        JustFaultIn = 5     // an undeclared element met by a scanner
    };

    // What character data a validator accepts in the element.
    enum CharDataOpts {
        NoCharData = 0,
        SpaceIgnorable = 1, // only white space, reported as ignorable
        AllCharData = 2
    };

    // Tag written in front of a stored declaration.
    enum objectType {
        Schema = 0,
        DTD = 1,
        UnKnown = 2
    };

    static constexpr unsigned int fgInvalidElemId = 0xFFFFFFFE;
    // The id of a #PCDATA leaf in a content model.
    static constexpr unsigned int fgPCDataElemId = 0xFFFFFFFF;
    static const XMLCh fgPCDataElemName[];

    virtual ~XMLElementDecl();

    virtual XMLAttDefList& getAttDefList() const = 0;
    virtual CharDataOpts getCharDataOpts() const = 0;
    virtual bool hasAttDefs() const = 0;
    virtual ContentSpecNode* getContentSpec() = 0;
    virtual const ContentSpecNode* getContentSpec() const = 0;
    virtual void setContentSpec(ContentSpecNode* toAdopt) = 0;
    virtual XMLContentModel* getContentModel() = 0;
    virtual void setContentModel(XMLContentModel* newModelToAdopt) = 0;
    virtual const XMLCh* getFormattedContentModel() const = 0;
    virtual objectType getObjectType() const = 0;

    // The name accessors give null while no name has been set.
    const XMLCh* getBaseName() const;
    XMLCh* getBaseName();
    unsigned int getURI() const;
    const QName* getElementName() const { return fElementName; }
    QName* getElementName() { return fElementName; }
    const XMLCh* getFullName() const;
    CreateReasons getCreateReason() const { return fCreateReason; }
    XMLSize_t getId() const { return fId; }
    bool isDeclared() const { return fCreateReason == Declared; }
    bool isExternal() const { return fExternalElement; }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

    // The first call creates the name; later calls update it in place.
    void setElementName(const XMLCh* prefix, const XMLCh* localPart, unsigned int uriId);
    void setElementName(const XMLCh* rawName, unsigned int uriId);
    void setElementName(const QName* elementName);
    void setCreateReason(CreateReasons newReason) { fCreateReason = newReason; }
    void setId(XMLSize_t newId) { fId = newId; }
    void setExternalElemDeclaration(bool aValue) { fExternalElement = aValue; }

protected:
    explicit XMLElementDecl(MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);

private:
    XMLElementDecl(const XMLElementDecl&) = delete;
    XMLElementDecl& operator=(const XMLElementDecl&) = delete;

    QName* ensureName();

    MemoryManager* fMemoryManager;
    QName* fElementName;
    CreateReasons fCreateReason;
    XMLSize_t fId;
    bool fExternalElement;
};

} // namespace tarkelc_3_1

#endif
