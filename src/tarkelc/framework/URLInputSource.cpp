/*
 * Builds a URL member from the constructor arguments and then copies its full text into the system
 * id, so the id names the resolved address and not the possibly relative input. Streams are later
 * opened from the same member.
 */
#include <tarkelc/framework/URLInputSource.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

URLInputSource::URLInputSource(const XMLURL& urlId, MemoryManager* const manager)
    : InputSource(manager), fURL(manager)
{
    fURL = urlId;
    setSystemId(fURL.getURLText());
}

URLInputSource::URLInputSource(const XMLCh* const baseId, const XMLCh* const systemId,
                               MemoryManager* const manager)
    : InputSource(manager), fURL(baseId, systemId, manager)
{
    setSystemId(fURL.getURLText());
}

URLInputSource::URLInputSource(const XMLCh* const baseId, const XMLCh* const systemId,
                               const XMLCh* const publicId, MemoryManager* const manager)
    : InputSource(nullptr, publicId, manager), fURL(baseId, systemId, manager)
{
    setSystemId(fURL.getURLText());
}

URLInputSource::URLInputSource(const XMLCh* const baseId, const char* const systemId,
                               MemoryManager* const manager)
    : InputSource(manager), fURL(baseId, systemId, manager)
{
    setSystemId(fURL.getURLText());
}

URLInputSource::URLInputSource(const XMLCh* const baseId, const char* const systemId,
                               const char* const publicId, MemoryManager* const manager)
    : InputSource(manager), fURL(baseId, systemId, manager)
{
    // A null public id is left unset. A narrow one is converted first, and the janitor frees the
    // converted string when the block ends.
    if (publicId) {
        XMLCh* wide = XMLString::transcode(publicId, manager);
        ArrayJanitor<XMLCh> janWide(wide, manager);
        setPublicId(wide);
    }
    setSystemId(fURL.getURLText());
}

} // namespace tarkelc_3_1
