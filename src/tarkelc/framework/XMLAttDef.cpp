/*
 * Holds the shared state of an attribute definition and turns its type and default kind into
 * static text. The default value and the enumeration are private copies made with the object's
 * memory manager; the setters replace them and the destructor releases them.
 */
#include <tarkelc/framework/XMLAttDef.hpp>
#include <tarkelc/util/ArrayIndexOutOfBoundsException.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

namespace {

const XMLCh kCData[] = u"CDATA";
const XMLCh kImplied[] = u"#IMPLIED";

// Indexed by AttTypes; the schema-only types read as CDATA.
const XMLCh* const kAttTypeStrings[] = {
    kCData,      u"ID",       u"IDREF",    u"IDREFS", u"ENTITY", u"ENTITIES", u"NMTOKEN",
    u"NMTOKENS", u"NOTATION", u"ENUMERATION", kCData, kCData,    kCData,     kCData,
};

// Indexed by DefAttTypes; everything past #REQUIRED reads as #IMPLIED.
const XMLCh* const kDefAttTypeStrings[] = {
    u"#DEFAULT", u"#FIXED", u"#REQUIRED", kImplied, kImplied,
    kImplied,    kImplied,  kImplied,     kImplied,
};

// N is deduced from the table, so the bound follows its size. The type table has 14 entries:
// Any_List (13) gives CDATA, while AttTypes_Unknown (-1) throws.
template <XMLSize_t N>
const XMLCh* lookUp(const XMLCh* const (&table)[N], int index, MemoryManager* manager)
{
    if (index < 0 || static_cast<XMLSize_t>(index) >= N)
        ThrowXMLwithMemMgr(ArrayIndexOutOfBoundsException, XMLExcepts::IndexIsBeyondArrayBounds,
                           manager);
    return table[index];
}

} // namespace

const XMLCh* XMLAttDef::getAttTypeString(AttTypes attrType, MemoryManager* manager)
{
    return lookUp(kAttTypeStrings, attrType, manager);
}

const XMLCh* XMLAttDef::getDefAttTypeString(DefAttTypes attrType, MemoryManager* manager)
{
    return lookUp(kDefAttTypeStrings, attrType, manager);
}

// Both strings start as null, so the destructor never sees an unset pointer. The id stays at
// fgInvalidAttrId until setId is called.
XMLAttDef::XMLAttDef(AttTypes type, DefAttTypes defType, MemoryManager* manager)
    : fDefaultType(defType)
    , fType(type)
    , fCreateReason(NoReason)
    , fExternalAttribute(false)
    , fId(fgInvalidAttrId)
    , fValue(nullptr)
    , fEnumeration(nullptr)
    , fMemoryManager(manager)
{
}

XMLAttDef::XMLAttDef(const XMLCh* attValue, AttTypes type, DefAttTypes defType,
                     const XMLCh* enumValues, MemoryManager* manager)
    : XMLAttDef(type, defType, manager)
{
    // The delegated constructor has completed, so should the second copy
    // fail, the destructor runs and frees the first.
    fValue = XMLString::replicate(attValue, fMemoryManager);
    fEnumeration = XMLString::replicate(enumValues, fMemoryManager);
}

XMLAttDef::~XMLAttDef()
{
    fMemoryManager->deallocate(fValue);
    fMemoryManager->deallocate(fEnumeration);
}

void XMLAttDef::setEnumeration(const XMLCh* newValue)
{
    // Copying before freeing keeps the old enumeration if the allocation fails, and lets newValue
    // point into the current string.
    XMLCh* copy = XMLString::replicate(newValue, fMemoryManager);
    fMemoryManager->deallocate(fEnumeration);
    fEnumeration = copy;
}

void XMLAttDef::setValue(const XMLCh* newValue)
{
    // Same order as in setEnumeration: setValue(getValue()) still reads live memory, and a failed
    // copy changes nothing.
    XMLCh* copy = XMLString::replicate(newValue, fMemoryManager);
    fMemoryManager->deallocate(fValue);
    fValue = copy;
}

} // namespace tarkelc_3_1
