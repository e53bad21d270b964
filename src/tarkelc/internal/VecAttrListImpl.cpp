/*
 * Answers attribute queries by index or by qualified name from a vector that is either borrowed or
 * adopted. setVector installs the vector with its count, and look-ups stay below that count.
 * Queries by name share one linear search, find. A position out of range or an unknown name gives
 * null.
 */
#include <tarkelc/internal/VecAttrListImpl.hpp>

#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

VecAttrListImpl::VecAttrListImpl() : fAdopt(false), fCount(0), fVector(nullptr) {}

VecAttrListImpl::~VecAttrListImpl()
{
    releaseVector();
}

void VecAttrListImpl::releaseVector()
{
    // The vector is held as const because it may be borrowed; only an adopted one is deleted.
    if (fAdopt)
        delete const_cast<RefVectorOf<XMLAttr>*>(fVector);
    fVector = nullptr;
    fAdopt = false;
    fCount = 0;
}

void VecAttrListImpl::setVector(const RefVectorOf<XMLAttr>* const srcVec, const XMLSize_t count,
                                const bool adopt)
{
    // Setting the same vector again must not delete it, or srcVec would dangle.
    if (srcVec != fVector)
        releaseVector();
    fVector = srcVec;
    // A null vector forces the count to 0, which keeps the look-ups from dereferencing it. The
    // count is not compared with the vector's size.
    fCount = srcVec ? count : 0;
    fAdopt = adopt;
}

const XMLCh* VecAttrListImpl::getName(const XMLSize_t index) const
{
    return index < fCount ? fVector->elementAt(index)->getQName() : nullptr;
}

const XMLCh* VecAttrListImpl::getType(const XMLSize_t index) const
{
    if (index >= fCount)
        return nullptr;
    return XMLAttDef::getAttTypeString(fVector->elementAt(index)->getType(),
                                       fVector->getMemoryManager());
}

const XMLCh* VecAttrListImpl::getValue(const XMLSize_t index) const
{
    return index < fCount ? fVector->elementAt(index)->getValue() : nullptr;
}

const XMLAttr* VecAttrListImpl::find(const XMLCh* qName) const
{
    for (XMLSize_t index = 0; index < fCount; ++index) {
        const XMLAttr* attr = fVector->elementAt(index);
        if (XMLString::equals(attr->getQName(), qName))
            return attr;
    }
    return nullptr;
}

const XMLCh* VecAttrListImpl::getType(const XMLCh* const name) const
{
    const XMLAttr* attr = find(name);
    return attr ? XMLAttDef::getAttTypeString(attr->getType(), fVector->getMemoryManager())
                : nullptr;
}

const XMLCh* VecAttrListImpl::getValue(const XMLCh* const name) const
{
    const XMLAttr* attr = find(name);
    return attr ? attr->getValue() : nullptr;
}

const XMLCh* VecAttrListImpl::getValue(const char* const name) const
{
    if (!fCount || !name)
        return nullptr;
    MemoryManager* manager = fVector->getMemoryManager();
    XMLCh* wideName = XMLString::transcode(name, manager);
    // Frees the transcoded name on return; the result comes from the attribute record, not from
    // this copy.
    ArrayJanitor<XMLCh> janName(wideName, manager);
    return getValue(wideName);
}

} // namespace tarkelc_3_1
