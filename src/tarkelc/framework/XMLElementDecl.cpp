/*
 * Keeps the name of an element declaration, which the declaration owns and creates lazily. The
 * setters all go through ensureName(), while the getters must cope with a name that does not exist
 * yet.
 */
#include <tarkelc/framework/XMLElementDecl.hpp>
#include <tarkelc/util/QName.hpp>

namespace tarkelc_3_1 {

const XMLCh XMLElementDecl::fgPCDataElemName[] = u"#PCDATA";

XMLElementDecl::XMLElementDecl(MemoryManager* manager)
    : fMemoryManager(manager)
    , fElementName(nullptr)
    , fCreateReason(NoReason)
    , fId(fgInvalidElemId)
    , fExternalElement(false)
{
}

XMLElementDecl::~XMLElementDecl()
{
    delete fElementName;
}

const XMLCh* XMLElementDecl::getBaseName() const
{
    return fElementName ? fElementName->getLocalPart() : nullptr;
}

XMLCh* XMLElementDecl::getBaseName()
{
    return fElementName ? fElementName->getLocalPart() : nullptr;
}

unsigned int XMLElementDecl::getURI() const
{
    // 0 stands in for the id while there is no name, so a caller that must tell the two apart has
    // to check getElementName() as well.
    return fElementName ? fElementName->getURI() : 0;
}

const XMLCh* XMLElementDecl::getFullName() const
{
    return fElementName ? fElementName->getRawName() : nullptr;
}

// The QName object stays the same across renames, so a pointer from getElementName() remains valid
// until the declaration is destroyed.
QName* XMLElementDecl::ensureName()
{
    if (!fElementName)
        fElementName = new (fMemoryManager) QName(fMemoryManager);
    return fElementName;
}

void XMLElementDecl::setElementName(const XMLCh* prefix, const XMLCh* localPart,
                                    unsigned int uriId)
{
    ensureName()->setName(prefix, localPart, uriId);
}

void XMLElementDecl::setElementName(const XMLCh* rawName, unsigned int uriId)
{
    ensureName()->setName(rawName, uriId);
}

void XMLElementDecl::setElementName(const QName* elementName)
{
    // The argument is dereferenced and so must not be null; it is not adopted.
    ensureName()->setValues(*elementName);
}

} // namespace tarkelc_3_1
