/*
 * Stores an entity's texts as private copies, all made and freed through the one memory manager,
 * which must therefore outlive the entity. The setters share replaceText(), and only the value
 * carries a cached length beside it.
 */
#include <tarkelc/framework/XMLEntityDecl.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

namespace {

// Copies before freeing, so text may point into the field being replaced, and a copy that throws
// leaves the old text in place.
void replaceText(XMLCh*& field, const XMLCh* text, MemoryManager* manager)
{
    XMLCh* copy = XMLString::replicate(text, manager);
    manager->deallocate(field);
    field = copy;
}

} // namespace

XMLEntityDecl::XMLEntityDecl(MemoryManager* manager)
    : fId(0)
    , fValueLen(0)
    , fValue(nullptr)
    , fName(nullptr)
    , fNotationName(nullptr)
    , fPublicId(nullptr)
    , fSystemId(nullptr)
    , fBaseURI(nullptr)
    , fIsExternal(false)
    , fMemoryManager(manager)
{
}

// The delegating constructors rely on the destructor running should a copy
// fail after the delegated constructor completed.
XMLEntityDecl::XMLEntityDecl(const XMLCh* entName, MemoryManager* manager)
    : XMLEntityDecl(manager)
{
    // The delegated constructor left the field null, so there is no old text to free.
    fName = XMLString::replicate(entName, fMemoryManager);
}

XMLEntityDecl::XMLEntityDecl(const XMLCh* entName, const XMLCh* value, MemoryManager* manager)
    : XMLEntityDecl(manager)
{
    fName = XMLString::replicate(entName, fMemoryManager);
    setValue(value);
}

XMLEntityDecl::XMLEntityDecl(const XMLCh* entName, XMLCh value, MemoryManager* manager)
    : XMLEntityDecl(manager)
{
    fName = XMLString::replicate(entName, fMemoryManager);
    const XMLCh text[2] = { value, 0 };
    fValue = XMLString::replicate(text, fMemoryManager);
    // Set by hand because this path bypasses setValue(), which otherwise keeps the length in step.
    fValueLen = 1;
}

XMLEntityDecl::~XMLEntityDecl()
{
    // Texts that were never set arrive here as null, so the manager's deallocate has to accept
    // null.
    fMemoryManager->deallocate(fValue);
    fMemoryManager->deallocate(fName);
    fMemoryManager->deallocate(fNotationName);
    fMemoryManager->deallocate(fPublicId);
    fMemoryManager->deallocate(fSystemId);
    fMemoryManager->deallocate(fBaseURI);
}

void XMLEntityDecl::setName(const XMLCh* entName)
{
    // getKey() returns this same pointer, so a rename also invalidates a key obtained earlier.
    replaceText(fName, entName, fMemoryManager);
}

void XMLEntityDecl::setNotationName(const XMLCh* newName)
{
    // A non-null name here is what makes isUnparsed() true.
    replaceText(fNotationName, newName, fMemoryManager);
}

void XMLEntityDecl::setPublicId(const XMLCh* newId)
{
    replaceText(fPublicId, newId, fMemoryManager);
}

void XMLEntityDecl::setSystemId(const XMLCh* newId)
{
    // Does not touch fIsExternal; setIsExternal() has to be called separately.
    replaceText(fSystemId, newId, fMemoryManager);
}

void XMLEntityDecl::setBaseURI(const XMLCh* newId)
{
    replaceText(fBaseURI, newId, fMemoryManager);
}

void XMLEntityDecl::setValue(const XMLCh* newValue)
{
    replaceText(fValue, newValue, fMemoryManager);
    // Measured on the stored copy, because newValue may have pointed into the text just freed.
    fValueLen = XMLString::stringLen(fValue);
}

} // namespace tarkelc_3_1
