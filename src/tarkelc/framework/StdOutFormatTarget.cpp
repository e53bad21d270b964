/*
 * Hands each block to stdout and flushes at once, so output does not wait in the C library's
 * buffer.
 */
#include <tarkelc/framework/StdOutFormatTarget.hpp>

#include <tarkelc/util/XMLPlatformUtilsException.hpp>

#include <cstdio>

namespace tarkelc_3_1 {

void StdOutFormatTarget::writeChars(const XMLByte* const toWrite, const XMLSize_t count,
                                    XMLFormatter* const)
{
    // With an element size of 1, fwrite returns a byte count that compares directly with count.
    const std::size_t written = std::fwrite(toWrite, 1, count, stdout);
    std::fflush(stdout);
    if (written != count)
        ThrowXML(XMLPlatformUtilsException, XMLExcepts::UnableToWriteDataToFile);
}

void StdOutFormatTarget::flush()
{
    std::fflush(stdout);
}

} // namespace tarkelc_3_1
