/*
 * Brings the library up and down for a subcommand, opens its inputs and runs its parses, turning
 * failures into messages on standard error plus a null source or an IOError status. A subcommand
 * holds a PlatformScope first, then passes what openInput returns to parseWith. Library text
 * reaches those messages through narrow, so error reporting too depends on the platform being
 * initialised.
 */
#include "ToolSupport.hpp"

#include <tarkelc/framework/LocalFileInputSource.hpp>
#include <tarkelc/framework/StdInInputSource.hpp>
#include <tarkelc/sax/SAX2XMLReader.hpp>
#include <tarkelc/sax/SAXException.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>
#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMLException.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

using namespace tarkelc;

namespace tarkel {

PlatformScope::PlatformScope()
{
    XMLPlatformUtils::Initialize();
}

PlatformScope::~PlatformScope()
{
    XMLPlatformUtils::Terminate();
}

std::string narrow(const XMLCh* text)
{
    if (!text)
        return std::string();
    // The transcoded buffer belongs to this function, so it is copied into the string before being
    // released.
    char* n = XMLString::transcode(text);
    std::string out(n ? n : "");
    XMLString::release(&n);
    return out;
}

std::string displayName(const std::string& file)
{
    return file == "-" ? "<stdin>" : file;
}

std::unique_ptr<InputSource> openInput(const std::string& file)
{
    if (file == "-")
        return std::make_unique<StdInInputSource>();

    // Refuse what cannot be read before the parser sees it, so that a
    // missing file is an I/O error and not a document error.
    struct stat st;
    if (::stat(file.c_str(), &st) != 0) {
        std::fprintf(stderr, "tarkel: cannot open '%s': %s\n", file.c_str(), std::strerror(errno));
        return nullptr;
    }
    // stat succeeds on a directory and leaves no error behind, so EISDIR is named explicitly. The
    // test is needed because opening a directory for reading can succeed on POSIX systems.
    if (S_ISDIR(st.st_mode)) {
        std::fprintf(stderr, "tarkel: cannot open '%s': %s\n", file.c_str(), std::strerror(EISDIR));
        return nullptr;
    }
    // Opening the file is the real test of read permission, which stat does not check. The handle
    // is only a probe and is closed at once.
    FILE* probe = std::fopen(file.c_str(), "rb");
    if (!probe) {
        std::fprintf(stderr, "tarkel: cannot open '%s': %s\n", file.c_str(), std::strerror(errno));
        return nullptr;
    }
    std::fclose(probe);

    XMLCh* path = XMLString::transcode(file.c_str());
    std::unique_ptr<InputSource> source;
    try {
        source = std::make_unique<LocalFileInputSource>(path);
    } catch (const XMLException& e) {
        // Does not return here: source is still null, and control goes on to release path before
        // handing that null back.
        std::fprintf(stderr, "tarkel: cannot open '%s': %s\n", file.c_str(), narrow(e.getMessage()).c_str());
    }
    XMLString::release(&path);
    return source;
}

ParseStatus parseWith(SAX2XMLReader& reader, const InputSource& source, const std::string& file)
{
    const std::string name = displayName(file);
    try {
        reader.parse(source);
    } catch (const OutOfMemoryException&) {
        std::fprintf(stderr, "tarkel: %s: out of memory\n", name.c_str());
        return ParseStatus::IOError;
    } catch (const XMLException& e) {
        std::fprintf(stderr, "tarkel: %s: %s\n", name.c_str(), narrow(e.getMessage()).c_str());
        return ParseStatus::IOError;
    } catch (const SAXException& e) {
        std::fprintf(stderr, "tarkel: %s: %s\n", name.c_str(), narrow(e.getMessage()).c_str());
        return ParseStatus::IOError;
    }
    return ParseStatus::Parsed;
}

} // namespace tarkel
