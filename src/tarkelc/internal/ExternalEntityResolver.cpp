/*
 * Chooses the input source for an external entity: the application's own resolver is asked first,
 * and otherwise a URL or local file source is built after its place and file type are checked.
 * refusal() gives the reason against a path and refuse() turns that reason into an exception. The
 * remaining callbacks are passed on to the application's handler when one is set.
 */
#include <tarkelc/internal/ExternalEntityResolver.hpp>

#include <tarkelc/framework/LocalFileInputSource.hpp>
#include <tarkelc/framework/URLInputSource.hpp>
#include <tarkelc/framework/XMLBuffer.hpp>
#include <tarkelc/framework/XMLResourceIdentifier.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/MalformedURLException.hpp>
#include <tarkelc/util/RuntimeException.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLURL.hpp>
#include <tarkelc/util/XMLUri.hpp>

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarkelc_3_1 {

namespace {

// Copies the transcoded text so that its buffer can be released here; a null result becomes an
// empty string.
std::string narrow(const XMLCh* text)
{
    char* local = XMLString::transcode(text);
    std::string out = local ? local : "";
    XMLString::release(&local);
    return out;
}

} // namespace

ExternalEntityResolver::ExternalEntityResolver(MemoryManager* manager) : fMemoryManager(manager) {}

ExternalEntityResolver::~ExternalEntityResolver() {}

// Roots are stored with links and relative parts resolved, the form refusal() compares against. A
// root that cannot be resolved is kept as given.
void ExternalEntityResolver::addAllowedRoot(const XMLCh* root)
{
    const std::string path = narrow(root);
    char resolved[PATH_MAX];
    fRoots.push_back(::realpath(path.c_str(), resolved) ? std::string(resolved) : path);
}

void ExternalEntityResolver::endInputSource(const InputSource& inputSource)
{
    if (fApplication)
        fApplication->endInputSource(inputSource);
}

bool ExternalEntityResolver::expandSystemId(const XMLCh* const systemId, XMLBuffer& toFill)
{
    return fApplication && fApplication->expandSystemId(systemId, toFill);
}

void ExternalEntityResolver::resetEntities()
{
    if (fApplication)
        fApplication->resetEntities();
}

void ExternalEntityResolver::startInputSource(const InputSource& inputSource)
{
    if (fApplication)
        fApplication->startInputSource(inputSource);
}

std::string ExternalEntityResolver::refusal(const char* path) const
{
    // In untrusted mode the place is judged first: nothing outside the
    // roots is opened at all.
    if (fUntrusted) {
        // Links and ".." are followed first, so a link inside a root is judged by its target. A
        // missing file cannot be resolved and gets this same answer.
        char resolved[PATH_MAX];
        if (!::realpath(path, resolved))
            return "outside the allowed directories";
        const std::string full(resolved);
        bool inside = false;
        // The character after the root must be a slash: root "/data" admits "/data/a.dtd" but not
        // "/database/a.dtd". With no roots, every path is refused.
        for (const std::string& root : fRoots) {
            if (full.size() > root.size() && full.compare(0, root.size(), root) == 0
                && (root.back() == '/' || full[root.size()] == '/'))
                inside = true;
        }
        if (!inside)
            return "outside the allowed directories";
    }
    // Opened without blocking: a FIFO with no writer would wait forever.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st;
        const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
        ::close(fd);
        if (!regular)
            return "not a regular file";
    } else {
        // Some objects, such as sockets, cannot be opened this way, but stat still tells their
        // type.
        struct stat st;
        if (::stat(path, &st) == 0 && !S_ISREG(st.st_mode))
            return "not a regular file";
        // A missing file is left to the reader to report.
    }
    // An empty reason means the path is accepted.
    return std::string();
}

void ExternalEntityResolver::refuse(const XMLCh* what, const std::string& why) const
{
    // The catalog text quotes its parameter; the reason goes inside.
    XMLCh* param = XMLString::transcode((narrow(what) + " (" + why + ")").c_str(), fMemoryManager);
    // Frees the text when the throw below leaves this method, which has no normal return.
    ArrayJanitor<XMLCh> janParam(param, fMemoryManager);
    ThrowXMLwithMemMgr1(RuntimeException, XMLExcepts::UnableToOpenExternalEntity, param,
                        fMemoryManager);
}

InputSource* ExternalEntityResolver::resolveEntity(XMLResourceIdentifier* resourceIdentifier)
{
    // A source from the application is returned as it is, without the checks below.
    if (fApplication) {
        if (InputSource* given = fApplication->resolveEntity(resourceIdentifier))
            return given;
    }
    if (fDisableDefault)
        return nullptr;

    // What the reader manager would make, checked before anything is opened.
    const XMLCh* base = resourceIdentifier->getBaseURI();
    const XMLCh* sysId = resourceIdentifier->getSystemId();
    XMLURL urlTmp(fMemoryManager);
    // Text that gives no absolute URL is taken as a file path relative to the base, unless strict
    // URI conformance is on, which makes it an error.
    if (!urlTmp.setURL(base, sysId, urlTmp) || urlTmp.isRelative()) {
        if (fStandardUriConformant)
            ThrowXMLwithMemMgr(MalformedURLException, XMLExcepts::MalformedURL, fMemoryManager);
        XMLBuffer normalizedURI(1023, fMemoryManager);
        XMLUri::normalizeURI(sysId, normalizedURI);
        LocalFileInputSource* src = new (fMemoryManager)
            LocalFileInputSource(base, normalizedURI.getRawBuffer(), fMemoryManager);
        // Holds the source while it is checked, since refuse() throws; release() then hands it to
        // the caller.
        Janitor<InputSource> janSrc(src);
        const std::string why = refusal(narrow(src->getSystemId()).c_str());
        if (!why.empty())
            refuse(src->getSystemId(), why);
        return janSrc.release();
    }
    if (fStandardUriConformant && urlTmp.hasInvalidChar())
        ThrowXMLwithMemMgr(MalformedURLException, XMLExcepts::MalformedURL, fMemoryManager);
    // File URLs get the same path check as plain paths. Other protocols are refused only in
    // untrusted mode.
    if (urlTmp.getProtocol() == XMLURL::File) {
        const std::string why = refusal(narrow(urlTmp.getPath()).c_str());
        if (!why.empty())
            refuse(urlTmp.getURLText(), why);
    } else if (fUntrusted) {
        refuse(urlTmp.getURLText(), "network access is off for untrusted input");
    }
    return new (fMemoryManager) URLInputSource(urlTmp, fMemoryManager);
}

} // namespace tarkelc_3_1
