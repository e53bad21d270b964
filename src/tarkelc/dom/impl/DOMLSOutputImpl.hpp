// A serializer destination: a format target, an encoding and a system id.
#ifndef TARKELC_DOMLSOUTPUTIMPL_HPP
#define TARKELC_DOMLSOUTPUTIMPL_HPP

#include <tarkelc/dom/DOMLSOutput.hpp>
#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

// Carries the settings of one destination to the serializer. A stream takes precedence there; the
// system id is used to open a file only when no stream is set.
class TARKELC_EXPORT DOMLSOutputImpl : public XMemory, public DOMLSOutput {
public:
    explicit DOMLSOutputImpl(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~DOMLSOutputImpl() override;

    // The stream is borrowed: the destructor leaves it alone, and it must stay alive while a write
    // uses it.
    XMLFormatTarget* getByteStream() const override { return fByteStream; }
    // The returned string lasts only until the next setEncoding or the end of this object.
    const XMLCh* getEncoding() const override { return fEncoding; }
    const XMLCh* getSystemId() const override { return fSystemId; }
    void setByteStream(XMLFormatTarget* stream) override { fByteStream = stream; }
    // The encoding and system id are copied.
    void setEncoding(const XMLCh* encodingStr) override;
    void setSystemId(const XMLCh* systemId) override;
    void release() override;

private:
    DOMLSOutputImpl(const DOMLSOutputImpl&) = delete;
    DOMLSOutputImpl& operator=(const DOMLSOutputImpl&) = delete;

    XMLFormatTarget* fByteStream;
    XMLCh* fEncoding;
    XMLCh* fSystemId;
    // Used to allocate and to free both strings, so it must outlive this object.
    MemoryManager* fMemoryManager;
};

} // namespace tarkelc_3_1

#endif
