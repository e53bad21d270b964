// The part of an attribute definition that every grammar shares: its type,
// its default kind and default value, and the allowed values of enumerated
// types. DTD and schema definitions derive from it and supply the name.
#ifndef TARKELC_XMLATTDEF_HPP
#define TARKELC_XMLATTDEF_HPP

#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT XMLAttDef : public XMemory {
public:
    enum AttTypes {
        CData = 0,
        ID = 1,
        IDRef = 2,
        IDRefs = 3,
        Entity = 4,
        Entities = 5,
        NmToken = 6,
        NmTokens = 7,
        Notation = 8,
        Enumeration = 9,
        Simple = 10,    // schema attribute with a simple type
        Any_Any = 11,   // wildcard: any namespace
        Any_Other = 12, // wildcard: not the target namespace
        Any_List = 13,  // wildcard: a list of namespaces
        // A wildcard whose intersection or union with another cannot be
        // expressed; it has no text.
        AttTypes_Unknown = -1
    };

    enum DefAttTypes {
        Default = 0,
        Fixed = 1,
        Required = 2,
        Required_And_Fixed = 3,
        Implied = 4,
        ProcessContents_Skip = 5,
        ProcessContents_Lax = 6,
        ProcessContents_Strict = 7,
        Prohibited = 8
    };

    enum CreateReasons {
        NoReason = 0,
        JustFaultIn = 1
    };

    static constexpr unsigned int fgInvalidAttrId = 0xFFFFFFFE;

    // Static texts; ArrayIndexOutOfBoundsException for a value out of range.
    static const XMLCh* getAttTypeString(AttTypes attrType,
                                         MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    static const XMLCh* getDefAttTypeString(DefAttTypes attrType,
                                            MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);

    virtual ~XMLAttDef();

    virtual const XMLCh* getFullName() const = 0;
    virtual void reset() = 0;

    DefAttTypes getDefaultType() const { return fDefaultType; }
    AttTypes getType() const { return fType; }
    CreateReasons getCreateReason() const { return fCreateReason; }
    // Allowed values separated by single spaces, or null.
    const XMLCh* getEnumeration() const { return fEnumeration; }
    XMLSize_t getId() const { return fId; }
    // The default or fixed value, or null.
    const XMLCh* getValue() const { return fValue; }
    bool isExternal() const { return fExternalAttribute; }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

    void setDefaultType(DefAttTypes newValue) { fDefaultType = newValue; }
    void setType(AttTypes newValue) { fType = newValue; }
    void setCreateReason(CreateReasons newReason) { fCreateReason = newReason; }
    void setEnumeration(const XMLCh* newValue);
    void setId(XMLSize_t newId) { fId = newId; }
    void setValue(const XMLCh* newValue);
    void setExternalAttDeclaration(bool aValue) { fExternalAttribute = aValue; }

protected:
    XMLAttDef(AttTypes type = CData, DefAttTypes defType = Implied,
              MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    XMLAttDef(const XMLCh* attValue, AttTypes type, DefAttTypes defType,
              const XMLCh* enumValues = nullptr,
              MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);

private:
    XMLAttDef(const XMLAttDef&) = delete;
    XMLAttDef& operator=(const XMLAttDef&) = delete;

    DefAttTypes fDefaultType;
    AttTypes fType;
    CreateReasons fCreateReason;
    bool fExternalAttribute;
    XMLSize_t fId;
    XMLCh* fValue;
    XMLCh* fEnumeration;
    MemoryManager* fMemoryManager;
};

} // namespace tarkelc_3_1

#endif
