// The entity handler the validating scanners put between their reader
// manager and the application's handler. What the application resolves is
// used as it is: it handed the stream in. Everything the library would
// resolve itself is checked first:
//  - a local file must be a regular file (not a FIFO, device, directory or
//    socket), found without blocking; anything else is refused;
//  - in untrusted-input mode, a local file must lie under one of the
//    allowed roots, and nothing but local files is read.
// A refused resource raises RuntimeException "unable to open external
// entity '{0}'" naming it and why, which ends the parse as a fatal error.
#ifndef TARKELC_EXTERNALENTITYRESOLVER_HPP
#define TARKELC_EXTERNALENTITYRESOLVER_HPP

#include <tarkelc/framework/XMLEntityHandler.hpp>
#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMemory.hpp>

#include <string>
#include <vector>

namespace tarkelc_3_1 {

class TARKELC_EXPORT ExternalEntityResolver : public XMLEntityHandler, public XMemory {
public:
    explicit ExternalEntityResolver(MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    ~ExternalEntityResolver() override;

    // The application's handler (not owned; may be null).
    void setApplicationHandler(XMLEntityHandler* handler) { fApplication = handler; }
    void setDisableDefaultEntityResolution(bool value) { fDisableDefault = value; }
    void setStandardUriConformant(bool value) { fStandardUriConformant = value; }

    // Untrusted input: local files under the allowed roots only, no network.
    void setUntrusted(bool value) { fUntrusted = value; }
    bool getUntrusted() const { return fUntrusted; }
    // Directories, as local paths; a file must resolve (symbolic links
    // followed) to a path inside one of them.
    void addAllowedRoot(const XMLCh* root);
    void clearAllowedRoots() { fRoots.clear(); }

    // XMLEntityHandler
    void endInputSource(const InputSource& inputSource) override;
    bool expandSystemId(const XMLCh* const systemId, XMLBuffer& toFill) override;
    void resetEntities() override;
    InputSource* resolveEntity(XMLResourceIdentifier* resourceIdentifier) override;
    void startInputSource(const InputSource& inputSource) override;

    // Why a local path may not be read, or empty when it may: used by
    // resolveEntity, and on its own by tools.
    std::string refusal(const char* path) const;

private:
    ExternalEntityResolver(const ExternalEntityResolver&) = delete;
    ExternalEntityResolver& operator=(const ExternalEntityResolver&) = delete;

    [[noreturn]] void refuse(const XMLCh* what, const std::string& why) const;

    MemoryManager* fMemoryManager;
    XMLEntityHandler* fApplication = nullptr;
    bool fDisableDefault = false;
    bool fStandardUriConformant = false;
    bool fUntrusted = false;
    std::vector<std::string> fRoots;
};

} // namespace tarkelc_3_1

#endif
