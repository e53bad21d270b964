/*
 * Answers attribute queries by index, by qualified name, or by namespace URI and local name.
 * Records hold a URI id, which the scanner turns into text when a query needs it, so vector and
 * scanner must both stay alive while the object is in use. Searches by name end in one of two
 * getIndex loops, and the type and value queries build on those. Failed look-ups give null, false
 * or -1, depending on the return type.
 */
#include <tarkelc/internal/VecAttributesImpl.hpp>

#include <tarkelc/internal/XMLScanner.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

VecAttributesImpl::VecAttributesImpl() : fAdopt(false), fCount(0), fVector(nullptr), fScanner(nullptr)
{
}

VecAttributesImpl::~VecAttributesImpl()
{
    releaseVector();
}

void VecAttributesImpl::releaseVector()
{
    // A borrowed vector is only forgotten, as its owner still uses it.
    if (fAdopt)
        delete const_cast<RefVectorOf<XMLAttr>*>(fVector);
    fVector = nullptr;
    fAdopt = false;
    fCount = 0;
}

const XMLCh* VecAttributesImpl::typeText(const XMLAttr* attr) const
{
    return XMLAttDef::getAttTypeString(attr->getType(), fVector->getMemoryManager());
}

const XMLCh* VecAttributesImpl::getURI(const XMLSize_t index) const
{
    // The count test also guards fScanner, which is null until setVector supplies one; a list with
    // entries needs a scanner here.
    return index < fCount ? fScanner->getURIText(at(index)->getURIId()) : nullptr;
}

const XMLCh* VecAttributesImpl::getLocalName(const XMLSize_t index) const
{
    return index < fCount ? at(index)->getName() : nullptr;
}

const XMLCh* VecAttributesImpl::getQName(const XMLSize_t index) const
{
    return index < fCount ? at(index)->getQName() : nullptr;
}

const XMLCh* VecAttributesImpl::getType(const XMLSize_t index) const
{
    return index < fCount ? typeText(at(index)) : nullptr;
}

const XMLCh* VecAttributesImpl::getValue(const XMLSize_t index) const
{
    return index < fCount ? at(index)->getValue() : nullptr;
}

bool VecAttributesImpl::getIndex(const XMLCh* const qName, XMLSize_t& index) const
{
    // The caller's index is the loop counter itself, so a miss leaves it at fCount: 3 for three
    // attributes. It is a valid position only after true.
    for (index = 0; index < fCount; ++index) {
        if (XMLString::equals(at(index)->getQName(), qName))
            return true;
    }
    return false;
}

bool VecAttributesImpl::getIndex(const XMLCh* const uri, const XMLCh* const localPart,
                                 XMLSize_t& index) const
{
    for (index = 0; index < fCount; ++index) {
        const XMLAttr* attr = at(index);
        // The local name is compared first, so the URI text is looked up only for attributes that
        // match it. With a:id and b:id in different namespaces, both reach the second test and the
        // URI decides.
        if (XMLString::equals(attr->getName(), localPart)
            && XMLString::equals(fScanner->getURIText(attr->getURIId()), uri))
            return true;
    }
    return false;
}

int VecAttributesImpl::getIndex(const XMLCh* const qName) const
{
    XMLSize_t index;
    // The loop sets index before any test, so it has a value even for an empty list, where the
    // result is -1.
    return getIndex(qName, index) ? static_cast<int>(index) : -1;
}

int VecAttributesImpl::getIndex(const XMLCh* const uri, const XMLCh* const localPart) const
{
    XMLSize_t index;
    return getIndex(uri, localPart, index) ? static_cast<int>(index) : -1;
}

const XMLCh* VecAttributesImpl::getType(const XMLCh* const qName) const
{
    XMLSize_t index;
    // at does no range check of its own; a successful getIndex guarantees that the position is
    // below fCount.
    return getIndex(qName, index) ? typeText(at(index)) : nullptr;
}

const XMLCh* VecAttributesImpl::getType(const XMLCh* const uri, const XMLCh* const localPart) const
{
    XMLSize_t index;
    return getIndex(uri, localPart, index) ? typeText(at(index)) : nullptr;
}

const XMLCh* VecAttributesImpl::getValue(const XMLCh* const qName) const
{
    XMLSize_t index;
    return getIndex(qName, index) ? at(index)->getValue() : nullptr;
}

const XMLCh* VecAttributesImpl::getValue(const XMLCh* const uri, const XMLCh* const localPart) const
{
    XMLSize_t index;
    return getIndex(uri, localPart, index) ? at(index)->getValue() : nullptr;
}

} // namespace tarkelc_3_1
