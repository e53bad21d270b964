// The error record handed to a DOMErrorHandler.
#ifndef TARKELC_DOMERRORIMPL_HPP
#define TARKELC_DOMERRORIMPL_HPP

#include <tarkelc/dom/DOMError.hpp>
#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT DOMErrorImpl : public XMemory, public DOMError {
public:
    explicit DOMErrorImpl(const ErrorSeverity severity);
    // The message and location are not copied.
    DOMErrorImpl(const ErrorSeverity severity, const XMLCh* const message,
                 DOMLocator* const location);
    DOMErrorImpl(const ErrorSeverity severity, const XMLCh* type, const XMLCh* message,
                 void* relatedData);
    // Deletes the location when it was adopted.
    ~DOMErrorImpl() override;

    ErrorSeverity getSeverity() const override { return fSeverity; }
    const XMLCh* getMessage() const override { return fMessage; }
    DOMLocator* getLocation() const override { return fLocation; }
    // Always null: the library records no related exception.
    void* getRelatedException() const override { return nullptr; }
    const XMLCh* getType() const override { return fType; }
    void* getRelatedData() const override { return fRelatedData; }

    void setSeverity(const ErrorSeverity severity) { fSeverity = severity; }
    void setMessage(const XMLCh* const message) { fMessage = message; }
    // Replaces the location (deleting the old one when adopted).
    void setLocation(DOMLocator* const location);
    void setAdoptLocation(const bool value) { fAdoptLocation = value; }
    // Raises NOT_SUPPORTED_ERR.
    void setRelatedException(void* exc) const;
    void setType(const XMLCh* type) { fType = type; }
    void setRelatedData(void* relatedData) { fRelatedData = relatedData; }

private:
    DOMErrorImpl(const DOMErrorImpl&) = delete;
    DOMErrorImpl& operator=(const DOMErrorImpl&) = delete;

    bool fAdoptLocation;
    ErrorSeverity fSeverity;
    const XMLCh* fMessage;
    DOMLocator* fLocation;
    const XMLCh* fType;
    void* fRelatedData;
};

} // namespace tarkelc_3_1

#endif
