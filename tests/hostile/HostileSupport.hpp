// Support for the hostile-document tests: a memory manager that keeps the
// peak of the bytes it has out, a light SAX 2 handler that records what a
// hostile document did (errors, depth, counts, entity resolutions), and a
// runner that parses in a child process under a deadline, so that a hang or
// a crash fails the test that caused it instead of the whole binary.
#ifndef TARKELC_TESTS_HOSTILESUPPORT_HPP
#define TARKELC_TESTS_HOSTILESUPPORT_HPP

#include <tarkelc/framework/MemBufInputSource.hpp>
#include <tarkelc/parsers/SAX2XMLReaderImpl.hpp>
#include <tarkelc/sax/Attributes.hpp>
#include <tarkelc/sax/DefaultHandler.hpp>
#include <tarkelc/sax/SAXParseException.hpp>
#include <tarkelc/sax/XMLReaderFactory.hpp>
#include <tarkelc/util/MemoryManager.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>
#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMLException.hpp>
#include <tarkelc/util/XMLUni.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace hostile {

using namespace tarkelc;

// Counts the bytes handed out and their peak. Each block carries its size in
// a header in front of it.
class PeakMemoryManager : public MemoryManager {
public:
    MemoryManager* getExceptionMemoryManager() override { return this; }

    void* allocate(XMLSize_t size) override
    {
        void* raw = std::malloc(size + kHeader);
        if (!raw)
            throw OutOfMemoryException();
        *static_cast<XMLSize_t*>(raw) = size;
        const std::size_t now = fCurrent += size;
        std::size_t peak = fPeak.load();
        while (now > peak && !fPeak.compare_exchange_weak(peak, now)) {
        }
        return static_cast<char*>(raw) + kHeader;
    }

    void deallocate(void* p) override
    {
        if (!p)
            return;
        void* raw = static_cast<char*>(p) - kHeader;
        fCurrent -= *static_cast<XMLSize_t*>(raw);
        std::free(raw);
    }

    std::size_t current() const { return fCurrent; }
    std::size_t peak() const { return fPeak; }
    void resetPeak() { fPeak = fCurrent.load(); }

private:
    static constexpr std::size_t kHeader = 16; // keeps blocks 16-byte aligned
    std::atomic<std::size_t> fCurrent{0};
    std::atomic<std::size_t> fPeak{0};
};

// What one parse did, passed from the child process to the test.
struct Result {
    int fatals = 0;
    int errors = 0;
    int warnings = 0;
    int resolverCalls = 0;
    long maxDepth = 0;
    long elements = 0;
    long maxAttributes = 0;
    long characters = 0;
    std::uint64_t peakBytes = 0;
    std::uint64_t leakedBytes = 0;
    bool escaped = false;          // an exception came out of parse()
    char firstFatal[512] = {};
    char firstWarning[256] = {};
    char exception[256] = {};
};

// The message as UTF-8 into a fixed buffer (cut when longer).
inline void copyMessage(const XMLCh* msg, char* out, std::size_t cap)
{
    std::string s;
    for (const XMLCh* p = msg; p && *p && s.size() + 4 < cap; ++p) {
        const char32_t c = *p;
        if (c < 0x80) {
            s.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            s.push_back(static_cast<char>(0xC0 | (c >> 6)));
            s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            s.push_back(static_cast<char>(0xE0 | (c >> 12)));
            s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    std::memcpy(out, s.c_str(), s.size() + 1);
}

class RecordingHandler : public DefaultHandler {
public:
    explicit RecordingHandler(Result& r) : fResult(r) {}

    void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const,
                      const Attributes& attrs) override
    {
        ++fResult.elements;
        if (++fDepth > fResult.maxDepth)
            fResult.maxDepth = fDepth;
        const long n = static_cast<long>(attrs.getLength());
        if (n > fResult.maxAttributes)
            fResult.maxAttributes = n;
    }
    void endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const) override { --fDepth; }
    void characters(const XMLCh* const, const XMLSize_t length) override
    {
        fResult.characters += static_cast<long>(length);
    }
    InputSource* resolveEntity(const XMLCh* const, const XMLCh* const) override
    {
        ++fResult.resolverCalls;
        return nullptr;
    }
    void warning(const SAXParseException& e) override
    {
        if (fResult.warnings++ == 0)
            copyMessage(e.getMessage(), fResult.firstWarning, sizeof(fResult.firstWarning));
    }
    void error(const SAXParseException&) override { ++fResult.errors; }
    void fatalError(const SAXParseException& e) override
    {
        if (fResult.fatals++ == 0)
            copyMessage(e.getMessage(), fResult.firstFatal, sizeof(fResult.firstFatal));
    }
    void resetErrors() override {}

private:
    Result& fResult;
    long fDepth = 0;
};

struct Options {
    bool namespaces = true;
    bool continueAfterFatal = false;
    XMLSize_t inputBufferSize = 0; // 0: the reader's default
};

// Parses `doc` with the well-formedness scanner, counting memory through
// `mm` (the process memory manager).
inline Result parseDocument(const std::string& doc, const Options& opts, PeakMemoryManager& mm)
{
    Result r;
    mm.resetPeak();
    const std::size_t base = mm.current();
    {
        RecordingHandler handler(r);
        std::unique_ptr<SAX2XMLReader> reader(XMLReaderFactory::createXMLReader());
        reader->setProperty(XMLUni::fgTarkelScannerName, (void*)XMLUni::fgWFXMLScanner);
        reader->setFeature(XMLUni::fgSAX2CoreNameSpaces, opts.namespaces);
        reader->setFeature(XMLUni::fgTarkelContinueAfterFatalError, opts.continueAfterFatal);
        if (opts.inputBufferSize)
            reader->setInputBufferSize(opts.inputBufferSize);
        reader->setContentHandler(&handler);
        reader->setErrorHandler(&handler);
        reader->setEntityResolver(&handler);
        MemBufInputSource src(reinterpret_cast<const XMLByte*>(doc.data()), doc.size(), "hostile");
        src.setCopyBufToStream(false);
        try {
            reader->parse(src);
        } catch (const XMLException& e) {
            r.escaped = true;
            copyMessage(e.getMessage(), r.exception, sizeof(r.exception));
        } catch (const SAXException& e) {
            r.escaped = true;
            copyMessage(e.getMessage(), r.exception, sizeof(r.exception));
        } catch (const OutOfMemoryException&) {
            r.escaped = true;
            std::strcpy(r.exception, "out of memory");
        }
    }
    r.peakBytes = mm.peak() - base;
    r.leakedBytes = mm.current() - base;
    return r;
}

// How a child run ended.
struct Isolated {
    bool finished = false;   // exited normally and sent its result
    bool timedOut = false;
    int signal = 0;          // the signal that ended it, if any
    double seconds = 0;
    Result result;
};

// Runs `work` in a child process; the child is killed at the deadline.
inline Isolated runIsolated(const std::function<Result()>& work, int deadlineSeconds)
{
    Isolated out;
    int fds[2];
    if (::pipe(fds) != 0)
        return out;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const Result r = work();
        const char* p = reinterpret_cast<const char*>(&r);
        std::size_t left = sizeof(r);
        while (left > 0) {
            const ssize_t n = ::write(fds[1], p, left);
            if (n <= 0)
                ::_exit(3);
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return out;
    }
    std::size_t got = 0;
    char* into = reinterpret_cast<char*>(&out.result);
    const auto deadline = start + std::chrono::seconds(deadlineSeconds);
    while (got < sizeof(Result)) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            out.timedOut = true;
            break;
        }
        pollfd pfd{fds[0], POLLIN, 0};
        const int ms = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count()) + 1;
        if (::poll(&pfd, 1, ms) <= 0)
            continue;
        const ssize_t n = ::read(fds[0], into + got, sizeof(Result) - got);
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fds[0]);
    if (out.timedOut)
        ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (WIFSIGNALED(status) && !out.timedOut)
        out.signal = WTERMSIG(status);
    out.finished = !out.timedOut && got == sizeof(Result) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return out;
}

} // namespace hostile

#endif
