/*
 * Opens a command-line argument as a parser input and watches the bytes as they are read.
 * openInput() sorts the argument into standard input, a local path, a file URI or an http URL;
 * except for URLs, the parser then pulls bytes through FdInputSource and FdStream into
 * Input::read(). That one method does the reading, timing and counting, and feeds the SourceWindow
 * and ProgressLine if they exist. The window keeps recent bytes with the line and column of its
 * first byte, so locate() can later map a parser position to a source line. The stream and source
 * refer back to the Input, which must therefore outlive them.
 */
#include "Input.hpp"

#include "ToolSupport.hpp"

#include <tarkelc/framework/InputSource.hpp>
#include <tarkelc/framework/URLInputSource.hpp>
#include <tarkelc/util/BinInputStream.hpp>
#include <tarkelc/util/IOException.hpp>
#include <tarkelc/util/XMLException.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tarkelc;

namespace tarkel {

namespace {

using Clock = std::chrono::steady_clock;

// The gap between the two sizes means that each trim drops about 4 MiB or more, so the cost of
// moving the kept bytes is spread over many reads.
constexpr std::size_t kWindowKeep = 4u << 20;   // bytes kept after a trim
constexpr std::size_t kWindowLimit = 8u << 20;  // size that starts a trim
constexpr std::uint64_t kLargeInput = 64ull << 20;
constexpr auto kSlowParse = std::chrono::seconds(2);
constexpr auto kRedraw = std::chrono::milliseconds(250);

// UTF-16 units a byte adds to the column: a lead byte of a four-byte
// sequence makes a surrogate pair, continuation bytes add nothing.
inline unsigned columnUnits(unsigned char b)
{
    // Bytes from 0xF8 up cannot lead a UTF-8 sequence and count as one unit each.
    if (b < 0x80 || b >= 0xF8)
        return 1;
    if (b < 0xC0)
        return 0;
    return b >= 0xF0 ? 2 : 1;
}

// Owns neither the Input nor its descriptor; destroying the stream closes nothing.
class FdStream : public BinInputStream {
public:
    explicit FdStream(Input& input) : fInput(input) {}
    XMLFilePos curPos() const override { return fInput.bytesRead(); }
    XMLSize_t readBytes(XMLByte* const toFill, const XMLSize_t maxToRead) override
    {
        return fInput.read(toFill, maxToRead);
    }
    const XMLCh* getContentType() const override { return nullptr; }

private:
    Input& fInput;
};

class FdInputSource : public InputSource {
public:
    FdInputSource(Input& input, const XMLCh* systemId) : InputSource(systemId), fInput(input) {}
    // Streams made from the same source share one descriptor and byte count, so a second one
    // continues where the first stopped instead of rewinding.
    BinInputStream* makeStream() const override { return new (getMemoryManager()) FdStream(fInput); }

private:
    Input& fInput;
};

bool startsWith(const std::string& s, const char* prefix)
{
    return s.compare(0, std::strlen(prefix), prefix) == 0;
}

// Returns -1 for anything but a hex digit, which lets fileUriToPath() test both digits before
// decoding.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "file:///a/b%20c", "file://localhost/a", "file:/a" and "file:a" as paths.
bool fileUriToPath(const std::string& uri, std::string& path, std::string& error)
{
    // Drops "file:"; the caller has already checked that prefix.
    std::string rest = uri.substr(5);
    if (startsWith(rest, "//")) {
        const std::size_t slash = rest.find('/', 2);
        // For "//localhost/a" the slash is at 11, so the host is the 9 characters from 2 and the
        // rest becomes "/a". An empty host is accepted too.
        const std::string host = rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
        if (!host.empty() && host != "localhost") {
            error = "file URI names another host ('" + host + "')";
            return false;
        }
        rest = slash == std::string::npos ? std::string() : rest.substr(slash);
    }
    // Cut before decoding, so an escaped %3F or %23 stays part of the file name.
    const std::size_t end = rest.find_first_of("?#");
    if (end != std::string::npos)
        rest.resize(end);
    path.clear();
    for (std::size_t i = 0; i < rest.size(); ++i) {
        // "%20" gives 2 * 16 + 0 = 32, a space. A percent sign without two hex digits after it is
        // kept literally.
        if (rest[i] == '%' && i + 2 < rest.size() && hexValue(rest[i + 1]) >= 0 && hexValue(rest[i + 2]) >= 0) {
            path += static_cast<char>(hexValue(rest[i + 1]) * 16 + hexValue(rest[i + 2]));
            i += 2;
        } else {
            path += rest[i];
        }
    }
    if (path.empty()) {
        error = "file URI without a path";
        return false;
    }
    return true;
}

// A scheme followed by "://": the argument is a URL, not a file name.
bool hasUrlScheme(const std::string& arg, std::string& scheme)
{
    const std::size_t colon = arg.find("://");
    if (colon == std::string::npos || colon == 0)
        return false;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = arg[i];
        const bool ok = std::isalpha(static_cast<unsigned char>(c))
                        || (i > 0 && (std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'));
        if (!ok)
            return false;
    }
    scheme = arg.substr(0, colon);
    // Lower case lets openInput() compare "HTTP" and "http" alike.
    for (char& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// SourceWindow
// ---------------------------------------------------------------------------
void SourceWindow::append(const unsigned char* bytes, std::size_t n)
{
    if (!fSawStart && n > 0) {
        fSawStart = true;
        // Encodings whose line ends are not single ASCII bytes: UTF-16, UCS-4, EBCDIC.
        const unsigned b0 = bytes[0], b1 = n > 1 ? bytes[1] : 0x100;
        if ((b0 == 0xFE && b1 == 0xFF) || (b0 == 0xFF && b1 == 0xFE) || b0 == 0x00 || b1 == 0x00 || b0 == 0x4C)
            fAsciiCompatible = false;
        // The parser counts columns after a UTF-8 byte order mark.
        if (n >= 3 && b0 == 0xEF && b1 == 0xBB && bytes[2] == 0xBF) {
            bytes += 3;
            n -= 3;
        }
    }
    // Nothing is stored for such encodings, and locate() refuses them as well.
    if (!fAsciiCompatible)
        return;
    fBytes.append(reinterpret_cast<const char*>(bytes), n);
    if (fBytes.size() > kWindowLimit)
        trim();
}

void SourceWindow::trim()
{
    // More than kWindowLimit bytes are present here, so cut starts above 4 MiB and fBytes[cut - 1]
    // below is valid.
    std::size_t cut = fBytes.size() - kWindowKeep;
    // Never inside a UTF-8 sequence or between CR and LF.
    while (cut < fBytes.size() && (static_cast<unsigned char>(fBytes[cut]) & 0xC0) == 0x80)
        ++cut;
    if (cut < fBytes.size() && fBytes[cut - 1] == '\r' && fBytes[cut] == '\n')
        ++cut;
    const char* bytes = fBytes.data();
    std::size_t lineStart = 0;  // after the last line end in the cut part
    if (!std::memchr(bytes, '\r', cut)) {
        // The usual case, LF only: count and find the last one at memory speed.
        const std::size_t lines = static_cast<std::size_t>(std::count(bytes, bytes + cut, '\n'));
        // Without a line end in the cut part, the line number stays and the column continues from
        // its old value, as the window still begins inside the same long line.
        if (lines) {
            fLineAtStart += lines;
            fColumnAtStart = 1;
            lineStart = static_cast<const char*>(::memrchr(bytes, '\n', cut)) - bytes + 1;
        }
    } else {
        for (std::size_t i = 0; i < cut; ++i) {
            // A CR LF pair is counted once, at its LF. Reading bytes[i + 1] is valid even at the
            // end, where std::string keeps a terminating zero.
            if (bytes[i] == '\n' || (bytes[i] == '\r' && bytes[i + 1] != '\n')) {
                ++fLineAtStart;
                fColumnAtStart = 1;
                lineStart = i + 1;
            }
        }
    }
    for (std::size_t i = lineStart; i < cut; ++i) {
        if (bytes[i] != '\r')
            fColumnAtStart += columnUnits(static_cast<unsigned char>(bytes[i]));
    }
    // Line and column must already describe the byte at cut, since it becomes the first one and
    // the earlier bytes are gone.
    fBytes.erase(0, cut);
}

bool SourceWindow::locate(std::uint64_t line, std::uint64_t column, std::string& lineBytes,
                          std::size_t& offset) const
{
    // A line before the window has been trimmed away. On each false return the output arguments
    // are left untouched.
    if (!fAsciiCompatible || line < fLineAtStart)
        return false;
    const std::size_t size = fBytes.size();
    std::size_t pos = 0;
    std::uint64_t at = fLineAtStart;
    std::uint64_t col = fColumnAtStart;
    while (at < line) {
        while (pos < size && fBytes[pos] != '\n' && fBytes[pos] != '\r')
            ++pos;
        if (pos == size)
            return false;
        if (fBytes[pos] == '\r' && pos + 1 < size && fBytes[pos + 1] == '\n')
            ++pos;
        ++pos;
        ++at;
        // The window's first line may begin in mid-line, but later ones are complete from column
        // 1.
        col = 1;
    }
    // True when the wanted column lies in the trimmed part of the window's first line.
    if (col > column)
        return false;
    const std::size_t start = pos;
    std::size_t end = start;
    while (end < size && fBytes[end] != '\n' && fBytes[end] != '\r')
        ++end;
    std::size_t i = start;
    // For "a€b" and column 3, the a brings col to 2 and the three-byte sign to 3, so offset is 4.
    // A column past the end yields the line's length.
    while (i < end && col < column) {
        col += columnUnits(static_cast<unsigned char>(fBytes[i]));
        ++i;
        // Step over the rest of the character.
        while (i < end && (static_cast<unsigned char>(fBytes[i]) & 0xC0) == 0x80)
            ++i;
    }
    lineBytes.assign(fBytes, start, end - start);
    offset = i - start;
    return true;
}

// ---------------------------------------------------------------------------
// ProgressLine
// ---------------------------------------------------------------------------
ProgressLine::ProgressLine(const std::string& name, std::uint64_t total, bool enabled)
    : fName(name), fTotal(total), fEnabled(enabled), fStart(Clock::now()), fLastDraw(fStart)
{
}

ProgressLine::~ProgressLine()
{
    clear();
}

void ProgressLine::update(std::uint64_t bytesRead)
{
    if (!fEnabled)
        return;
    const auto now = Clock::now();
    // Inputs above kLargeInput draw at once; smaller ones, and those of unknown size (0), wait
    // until the parse proves slow.
    if (fTotal <= kLargeInput && now - fStart < kSlowParse)
        return;
    // Tests fShown first, so the line comes back at the next update after clear() instead of
    // waiting for the redraw interval.
    if (fShown && now - fLastDraw < kRedraw)
        return;
    fLastDraw = now;
    const double seconds = std::chrono::duration<double>(now - fStart).count();
    const double mb = bytesRead / 1e6;
    const double rate = seconds > 0 ? mb / seconds : 0;
    if (fTotal > 0) {
        // With 25 of 100 MB read in 5 s the rate is 5 MB/s, leaving 75 / 5 = 15 s. A file that
        // grows past its initial size would give a negative figure, which is printed as 0.
        const double left = rate > 0 ? (fTotal / 1e6 - mb) / rate : 0;
        std::fprintf(stderr, "\r%s: %.1f of %.1f MB, %.0f MB/s, %.0f s left\033[K", fName.c_str(), mb,
                     fTotal / 1e6, rate, left > 0 ? left : 0);
    } else {
        std::fprintf(stderr, "\r%s: %.1f MB, %.0f MB/s\033[K", fName.c_str(), mb, rate);
    }
    std::fflush(stderr);
    fShown = true;
}

void ProgressLine::clear()
{
    if (!fShown)
        return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    fShown = false;
}

// ---------------------------------------------------------------------------
// Input
// ---------------------------------------------------------------------------
Input::~Input()
{
    // The progress line is cleared first, and the source goes before the descriptor it reads from
    // is closed.
    fProgress.reset();
    fSource.reset();
    if (fOwnFd && fFd >= 0)
        ::close(fFd);
}

std::size_t Input::read(unsigned char* to, std::size_t max)
{
    const auto start = Clock::now();
    ssize_t n;
    do {
        n = ::read(fFd, to, max);
    } while (n < 0 && errno == EINTR);
    fReadTime += Clock::now() - start;
    if (n < 0) {
        // Saved before the calls below, which may change errno.
        fReadError = errno;
        XMLCh* wide = XMLString::transcode(fPath.c_str());
        IOException e(__FILE__, __LINE__, XMLExcepts::UnableToReadDataFromFile, wide);
        // Released before the throw, as nothing after it would run.
        XMLString::release(&wide);
        throw e;
    }
    fBytesRead += static_cast<std::uint64_t>(n);
    // The window gets the bytes before the parser does, so a problem found in them can already be
    // located. At end of input n is 0 and nothing is added.
    if (fWindow)
        fWindow->append(to, static_cast<std::size_t>(n));
    if (fProgress)
        fProgress->update(fBytesRead);
    return static_cast<std::size_t>(n);
}

bool stderrIsTerminal()
{
    static const bool terminal = ::isatty(2) == 1;
    return terminal;
}

namespace {

// The working directory, read once: relative paths become absolute system ids.
const std::string& workingDirectory()
{
    // A failed getcwd() gives an empty string, and openInput() then leaves relative paths as they
    // are.
    static const std::string cwd = [] {
        char buf[4096];
        return std::string(::getcwd(buf, sizeof buf) ? buf : "");
    }();
    return cwd;
}

} // namespace

std::unique_ptr<Input> openInput(const std::string& arg, const InputSettings& settings, bool keepSource,
                                 bool showProgress, std::string& error)
{
    std::unique_ptr<Input> in(new Input());
    in->fName = arg == "-" ? "<stdin>" : arg;

    std::string scheme;
    std::string path = arg;
    if (startsWith(arg, "file:")) {
        if (!fileUriToPath(arg, path, error))
            return nullptr;
    } else if (hasUrlScheme(arg, scheme)) {
        if (scheme != "http" && scheme != "https") {
            error = "'" + scheme + "' URLs are not supported";
            return nullptr;
        }
        if (!settings.net) {
            error = "network access is off, so no connection was made (--net allows http URLs)";
            return nullptr;
        }
        // The library fetches it; problems surface as parse exceptions.
        try {
            in->fSource = std::make_unique<URLInputSource>(nullptr, arg.c_str());
        } catch (const XMLException& e) {
            error = narrow(e.getMessage());
            return nullptr;
        }
        // URL inputs return here without a descriptor, window or progress line, whatever
        // keepSource and showProgress say.
        return in;
    }

    std::uint64_t size = 0;
    std::string systemId;
    if (arg == "-") {
        in->fFd = 0;
        systemId = "stdin";
        in->fPath = "<stdin>";
    } else {
        // The one open of this input: a FIFO's writer sees a single reader.
        int fd;
        do {
            fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            error = std::strerror(errno);
            return nullptr;
        }
        in->fFd = fd;
        // Set only for descriptors opened here, so the destructor leaves standard input open;
        // early returns below also close the file through it.
        in->fOwnFd = true;
        in->fPath = path;
        struct stat st;
        if (::fstat(fd, &st) == 0) {
            // Opening a directory read-only succeeds, so it is refused here instead of failing at
            // the first read.
            if (S_ISDIR(st.st_mode)) {
                error = std::strerror(EISDIR);
                return nullptr;
            }
            // Pipes and devices keep size 0, which the progress line treats as an unknown total.
            if (S_ISREG(st.st_mode))
                size = static_cast<std::uint64_t>(st.st_size);
        }
        systemId = path;
        if (path[0] != '/' && !workingDirectory().empty())
            systemId = workingDirectory() + "/" + path;
    }
    XMLCh* wide = XMLString::transcode(systemId.c_str());
    // The source stores a reference to *in; returning the unique_ptr moves the pointer, not the
    // object, so the reference stays valid.
    in->fSource = std::make_unique<FdInputSource>(*in, wide);
    XMLString::release(&wide);
    if (keepSource)
        in->fWindow = std::make_unique<SourceWindow>();
    if (showProgress)
        in->fProgress = std::make_unique<ProgressLine>(in->fName, size, true);
    return in;
}

} // namespace tarkel
