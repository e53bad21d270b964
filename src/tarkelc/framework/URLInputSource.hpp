// A document named by a URL, parsed and resolved against a base when the
// source is made; its system id is the URL's full text.
#ifndef TARKELC_URLINPUTSOURCE_HPP
#define TARKELC_URLINPUTSOURCE_HPP

#include <tarkelc/framework/InputSource.hpp>
#include <tarkelc/util/XMLURL.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT URLInputSource : public InputSource {
public:
    URLInputSource(const XMLURL& urlId,
                   MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    // These throw MalformedURLException for a malformed URL.
    URLInputSource(const XMLCh* const baseId, const XMLCh* const systemId,
                   MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    URLInputSource(const XMLCh* const baseId, const XMLCh* const systemId,
                   const XMLCh* const publicId,
                   MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    URLInputSource(const XMLCh* const baseId, const char* const systemId,
                   MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    URLInputSource(const XMLCh* const baseId, const char* const systemId,
                   const char* const publicId,
                   MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~URLInputSource() override {}

    BinInputStream* makeStream() const override { return fURL.makeNewStream(); }
    const XMLURL& urlSrc() const { return fURL; }

private:
    XMLURL fURL;
};

} // namespace tarkelc_3_1

#endif
