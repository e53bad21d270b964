/*
 * Gives the source a fixed system id and opens a fresh handle to standard input for each stream
 * requested.
 */
#include <tarkelc/framework/StdInInputSource.hpp>
#include <tarkelc/util/BinFileInputStream.hpp>
#include <tarkelc/util/XMLUni.hpp>

namespace tarkelc_3_1 {

StdInInputSource::StdInInputSource(MemoryManager* const manager)
    : InputSource(XMLUni::fgStdInString, manager)
{
}

BinInputStream* StdInInputSource::makeStream() const
{
    const FileHandle duplicate = XMLPlatformUtils::openStdInHandle(getMemoryManager());
    BinFileInputStream* stream =
        new (getMemoryManager()) BinFileInputStream(duplicate, getMemoryManager());
    // A failed open becomes a null result, and the unusable stream is freed here.
    if (!stream->getIsOpen()) {
        delete stream;
        return nullptr;
    }
    return stream;
}

} // namespace tarkelc_3_1
