/*
 * Stores one attribute's name, value and type in a record meant to be refilled many times. Setters
 * update the name first, then the value, then the type, and reuse the value buffer when it is
 * large enough. fNameWhole is false while a name is being changed, so a name left half set by an
 * exception is not mistaken for a match later.
 */
#include <tarkelc/framework/XMLAttr.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <cstring>

namespace tarkelc_3_1 {

XMLAttr::XMLAttr(MemoryManager* manager)
    : fSpecified(false)
    , fNameWhole(true)
    , fPrefixed(false)
    , fRawLen(0)
    , fRawText(nullptr)
    , fType(XMLAttDef::CData)
    , fValueBufSz(0)
    , fValue(nullptr)
    , fAttName(nullptr)
    , fMemoryManager(manager)
{
    // If this throws, the destructor does not run, but nothing else is owned yet.
    fAttName = new (fMemoryManager) QName(fMemoryManager);
}

// Once the delegated constructor has run, a failure in the body runs the
// destructor, which frees what was made.
XMLAttr::XMLAttr(unsigned int uriId, const XMLCh* attrName, const XMLCh* attrPrefix,
                 const XMLCh* attrValue, XMLAttDef::AttTypes type, bool specified,
                 MemoryManager* manager, DatatypeValidator*, bool)
    : XMLAttr(manager)
{
    set(uriId, attrName, attrPrefix, attrValue, type);
    // set does not touch this flag, so it is stored separately.
    fSpecified = specified;
}

XMLAttr::XMLAttr(unsigned int uriId, const XMLCh* qName, const XMLCh* attrValue,
                 XMLAttDef::AttTypes type, bool specified, MemoryManager* manager,
                 DatatypeValidator*, bool)
    : XMLAttr(manager)
{
    set(uriId, qName, attrValue, type);
    fSpecified = specified;
}

XMLAttr::~XMLAttr()
{
    cleanUp();
}

void XMLAttr::cleanUp()
{
    // Pointers and size are reset together, so a second call finds nothing to free.
    delete fAttName;
    fAttName = nullptr;
    if (fValue)
        fMemoryManager->deallocate(fValue);
    fValue = nullptr;
    fValueBufSz = 0;
}

void XMLAttr::set(unsigned int uriId, const XMLCh* attrName, const XMLCh* attrPrefix,
                  const XMLCh* attrValue, XMLAttDef::AttTypes type, DatatypeValidator*, bool)
{
    setName(uriId, attrName, attrPrefix);
    setValue(attrValue);
    fType = type;
}

void XMLAttr::set(unsigned int uriId, const XMLCh* qName, const XMLCh* attrValue,
                  XMLAttDef::AttTypes type, DatatypeValidator*, bool)
{
    // Attribute objects are reused from tag to tag, and mostly see the same
    // name again: splitting it anew is the dearer part.
    if (fNameWhole && qName && *qName && XMLString::equals(fAttName->getRawName(), qName)) {
        // Equal raw names have the same prefix and local part, but the prefix may now be bound to
        // another namespace.
        fAttName->setURI(uriId);
    } else {
        fNameWhole = false;
        // Zero marks the recorded raw text as out of date; only setAnew records it again.
        fRawLen = 0;
        fAttName->setName(qName, uriId);
        fNameWhole = true;
    }
    setValue(attrValue);
    fType = type;
}

// The name differs from the one the record has.
void XMLAttr::setAnew(unsigned int uriId, const XMLCh* qName, XMLSize_t qNameLen, int colonPos,
                      const XMLCh* attrValue, XMLSize_t valueLen, XMLAttDef::AttTypes type)
{
    fNameWhole = false;
    fRawLen = 0;
    // For "xml:lang" with colonPos 3, the prefix has 3 characters and the local part starts at 4
    // with length 4. For "id" with colonPos -1, the prefix is empty and the local part starts at
    // 0.
    const XMLSize_t prefixLen = colonPos < 0 ? 0 : static_cast<XMLSize_t>(colonPos);
    const XMLSize_t localStart = colonPos < 0 ? 0 : prefixLen + 1;
    fAttName->setNPrefix(qName, prefixLen);
    // The test keeps the unsigned subtraction from wrapping; a name that ends in its colon gets an
    // empty local part.
    fAttName->setNLocalPart(qName + localStart, qNameLen > localStart ? qNameLen - localStart : 0);
    fAttName->setURI(uriId);
    fNameWhole = true;
    fPrefixed = colonPos >= 0;
    // Fetched after the parts are set, since changing them can change the raw name.
    fRawText = fAttName->getRawName();
    fRawLen = qNameLen;
    setValue(attrValue, valueLen);
    fType = type;
}

void XMLAttr::setName(unsigned int uriId, const XMLCh* attrName, const XMLCh* attrPrefix)
{
    fNameWhole = false;
    fRawLen = 0;
    fAttName->setName(attrPrefix, attrName, uriId);
    fNameWhole = true;
}

void XMLAttr::setValue(const XMLCh* newValue)
{
    // Null is stored as an empty string.
    setValue(newValue, newValue ? XMLString::stringLen(newValue) : 0);
}

void XMLAttr::setValue(const XMLCh* newValue, XMLSize_t length)
{
    // The null test makes even a first empty value allocate, so there is room for its terminator.
    if (!fValue || length > fValueBufSz) {
        // Eight spare characters save later allocations: a value of 10 gets 19 slots and a
        // recorded size of 18, so values up to 18 fit without a new buffer.
        XMLCh* fresh = static_cast<XMLCh*>(
            fMemoryManager->allocate((length + 8 + 1) * sizeof(XMLCh)));
        if (fValue)
            fMemoryManager->deallocate(fValue);
        fValue = fresh;
        fValueBufSz = length + 8;
    }
    // Skipped for an empty value, where newValue may be null.
    if (length)
        std::memcpy(fValue, newValue, length * sizeof(XMLCh));
    fValue[length] = 0;
}

} // namespace tarkelc_3_1
