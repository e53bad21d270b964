/*
 * Turns a file path into the system id when the source is built, and opens that id as a binary
 * stream when makeStream is called. Relative paths are joined to a base path or to the current
 * directory; absolute ones are only tidied. Temporary path strings are held by janitors, which
 * free them on every way out.
 */
#include <tarkelc/framework/LocalFileInputSource.hpp>
#include <tarkelc/util/BinFileInputStream.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

LocalFileInputSource::LocalFileInputSource(const XMLCh* const basePath,
                                           const XMLCh* const relativePath,
                                           MemoryManager* const manager)
    : InputSource(manager)
{
    // The base path matters only for a relative path; an absolute one ignores it.
    if (XMLPlatformUtils::isRelative(relativePath, manager)) {
        XMLCh* woven = XMLPlatformUtils::weavePaths(basePath, relativePath, manager);
        ArrayJanitor<XMLCh> janWoven(woven, manager);
        setSystemId(woven);
    } else {
        XMLCh* copy = XMLString::replicate(relativePath, manager);
        ArrayJanitor<XMLCh> janCopy(copy, manager);
        XMLPlatformUtils::removeDotSlash(copy, manager);
        setSystemId(copy);
    }
}

LocalFileInputSource::LocalFileInputSource(const XMLCh* const filePath, MemoryManager* const manager)
    : InputSource(manager)
{
    if (!XMLPlatformUtils::isRelative(filePath, manager)) {
        // removeDotSlash edits its argument in place, so it needs a writable copy of the caller's
        // const string.
        XMLCh* copy = XMLString::replicate(filePath, manager);
        ArrayJanitor<XMLCh> janCopy(copy, manager);
        XMLPlatformUtils::removeDotSlash(copy, manager);
        setSystemId(copy);
        return;
    }

    // Relative to the current directory; without one the path stays as given.
    XMLCh* curDir = XMLPlatformUtils::getCurrentDirectory(manager);
    ArrayJanitor<XMLCh> janDir(curDir, manager);
    if (!curDir) {
        setSystemId(filePath);
        return;
    }
    const XMLSize_t dirLen = XMLString::stringLen(curDir);
    const XMLSize_t pathLen = XMLString::stringLen(filePath);
    // The two extra characters are the slash and the terminator: "/home/a" (7) and "b.xml" (5)
    // need 14.
    XMLCh* full = static_cast<XMLCh*>(manager->allocate((dirLen + pathLen + 2) * sizeof(XMLCh)));
    ArrayJanitor<XMLCh> janFull(full, manager);
    XMLString::copyString(full, curDir);
    // Overwrites the terminator that copyString left at the end of the directory.
    full[dirLen] = u'/';
    XMLString::copyString(full + dirLen + 1, filePath);
    XMLPlatformUtils::removeDotSlash(full, manager);
    XMLPlatformUtils::removeDotDotSlash(full, manager);
    setSystemId(full);
}

BinInputStream* LocalFileInputSource::makeStream() const
{
    BinFileInputStream* stream =
        new (getMemoryManager()) BinFileInputStream(getSystemId(), getMemoryManager());
    // A file that did not open is reported as a null stream, so callers must test the result.
    if (!stream->getIsOpen()) {
        delete stream;
        return nullptr;
    }
    return stream;
}

} // namespace tarkelc_3_1
