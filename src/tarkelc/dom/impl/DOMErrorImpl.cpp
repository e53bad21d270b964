/*
 * Holds the details of one reported error. Message, type and related data are kept as plain
 * pointers and not freed here, so they must outlive their use through this object.
 */
#include <tarkelc/dom/impl/DOMErrorImpl.hpp>

#include <tarkelc/dom/DOMException.hpp>
#include <tarkelc/dom/DOMLocator.hpp>

namespace tarkelc_3_1 {

DOMErrorImpl::DOMErrorImpl(const ErrorSeverity severity)
    : fAdoptLocation(false), fSeverity(severity), fMessage(nullptr), fLocation(nullptr),
      fType(nullptr), fRelatedData(nullptr)
{
}

DOMErrorImpl::DOMErrorImpl(const ErrorSeverity severity, const XMLCh* const message,
                           DOMLocator* const location)
    : fAdoptLocation(false), fSeverity(severity), fMessage(message), fLocation(location),
      fType(nullptr), fRelatedData(nullptr)
{
}

DOMErrorImpl::DOMErrorImpl(const ErrorSeverity severity, const XMLCh* type, const XMLCh* message,
                           void* relatedData)
    : fAdoptLocation(false), fSeverity(severity), fMessage(message), fLocation(nullptr),
      fType(type), fRelatedData(relatedData)
{
}

DOMErrorImpl::~DOMErrorImpl()
{
    // Every constructor sets the flag to false, so a location is the caller's to delete unless
    // adoption is turned on.
    if (fAdoptLocation)
        delete fLocation;
}

void DOMErrorImpl::setLocation(DOMLocator* const location)
{
    // Setting the same location again must not delete it, or fLocation would be left dangling.
    if (fAdoptLocation && fLocation != location)
        delete fLocation;
    fLocation = location;
}

void DOMErrorImpl::setRelatedException(void*) const
{
    throw DOMException(DOMException::NOT_SUPPORTED_ERR, 0, XMLPlatformUtils::fgMemoryManager);
}

} // namespace tarkelc_3_1
