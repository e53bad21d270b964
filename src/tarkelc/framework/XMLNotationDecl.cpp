/*
 * Keeps a notation's four strings as private copies made with the object's memory manager.
 * Constructors and setters replicate the text they are given, and the destructor hands each copy
 * back to that same manager.
 */
#include <tarkelc/framework/XMLNotationDecl.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

namespace {

void replaceText(XMLCh*& field, const XMLCh* text, MemoryManager* manager)
{
    // The copy is made before the old text is released, so a failed allocation leaves the field as
    // it was, and text may even point into the field's present value.
    XMLCh* copy = XMLString::replicate(text, manager);
    manager->deallocate(field);
    field = copy;
}

} // namespace

XMLNotationDecl::XMLNotationDecl(MemoryManager* manager)
    : fId(0)
    , fNameSpaceId(0)
    , fName(nullptr)
    , fPublicId(nullptr)
    , fSystemId(nullptr)
    , fBaseURI(nullptr)
    , fMemoryManager(manager)
{
}

// Should a copy fail, the destructor frees the earlier ones: the delegated
// constructor has completed by then.
XMLNotationDecl::XMLNotationDecl(const XMLCh* notName, const XMLCh* pubId, const XMLCh* sysId,
                                 const XMLCh* baseURI, MemoryManager* manager)
    : XMLNotationDecl(manager)
{
    fName = XMLString::replicate(notName, fMemoryManager);
    fPublicId = XMLString::replicate(pubId, fMemoryManager);
    fSystemId = XMLString::replicate(sysId, fMemoryManager);
    fBaseURI = XMLString::replicate(baseURI, fMemoryManager);
}

XMLNotationDecl::~XMLNotationDecl()
{
    // Fields that were never set are still null here, so this relies on deallocate accepting null,
    // as replaceText does.
    fMemoryManager->deallocate(fName);
    fMemoryManager->deallocate(fPublicId);
    fMemoryManager->deallocate(fSystemId);
    fMemoryManager->deallocate(fBaseURI);
}

void XMLNotationDecl::setName(const XMLCh* notName)
{
    replaceText(fName, notName, fMemoryManager);
}

void XMLNotationDecl::setPublicId(const XMLCh* newId)
{
    replaceText(fPublicId, newId, fMemoryManager);
}

void XMLNotationDecl::setSystemId(const XMLCh* newId)
{
    replaceText(fSystemId, newId, fMemoryManager);
}

void XMLNotationDecl::setBaseURI(const XMLCh* newId)
{
    replaceText(fBaseURI, newId, fMemoryManager);
}

} // namespace tarkelc_3_1
