// Names a document or entity and opens it as a byte stream. The encoding,
// when set, overrides automatic detection; the fatal-error flag tells the
// scanner whether a source that cannot be opened is an error or is skipped.
#ifndef TARKELC_INPUTSOURCE_HPP
#define TARKELC_INPUTSOURCE_HPP

#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

class BinInputStream;

class TARKELC_EXPORT InputSource : public XMemory {
public:
    virtual ~InputSource();

    // A new stream the caller owns, or null when the source cannot be opened.
    virtual BinInputStream* makeStream() const = 0;

    virtual const XMLCh* getEncoding() const { return fEncoding; }
    virtual const XMLCh* getPublicId() const { return fPublicId; }
    virtual const XMLCh* getSystemId() const { return fSystemId; }
    virtual bool getIssueFatalErrorIfNotFound() const { return fFatalErrorIfNotFound; }

    // Each replaces its copy; null clears it.
    virtual void setEncoding(const XMLCh* const encodingStr);
    virtual void setPublicId(const XMLCh* const publicId);
    virtual void setSystemId(const XMLCh* const systemId);
    virtual void setIssueFatalErrorIfNotFound(const bool flag) { fFatalErrorIfNotFound = flag; }

    MemoryManager* getMemoryManager() const { return fMemoryManager; }

protected:
    explicit InputSource(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    InputSource(const XMLCh* const systemId,
                MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    InputSource(const XMLCh* const systemId, const XMLCh* const publicId,
                MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    InputSource(const char* const systemId,
                MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    InputSource(const char* const systemId, const char* const publicId,
                MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);

private:
    InputSource(const InputSource&) = delete;
    InputSource& operator=(const InputSource&) = delete;

    void replace(XMLCh*& field, const XMLCh* value);
    void cleanUp();

    MemoryManager* const fMemoryManager;
    XMLCh* fEncoding;
    XMLCh* fPublicId;
    XMLCh* fSystemId;
    bool fFatalErrorIfNotFound;
};

} // namespace tarkelc_3_1

#endif
