// One document named on the command line, opened once: a path, a file: URI,
// '-' for standard input, or (with --net) an http URL. The bytes reach the
// parser through a stream on the one descriptor opened, so pipes and FIFOs
// work; the stream also counts the time spent reading, drives the progress
// line and keeps the recent bytes for showing source lines.
#ifndef TARKEL_INPUT_HPP
#define TARKEL_INPUT_HPP

#include "Options.hpp"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace tarkelc_3_1 {
class InputSource;
}

namespace tarkel {

// The recent bytes of an input, with enough bookkeeping to find a line and
// column in them.
class SourceWindow {
public:
    void append(const unsigned char* bytes, std::size_t n);
    // The bytes of line `line` and the offset in them of column `column`
    // (columns count UTF-16 units, as the parser's do). False when the line
    // is no longer, or not yet, in the window, or the encoding is not one
    // whose line ends and ASCII are single bytes.
    bool locate(std::uint64_t line, std::uint64_t column, std::string& lineBytes, std::size_t& offset) const;

private:
    void trim();

    std::string fBytes;
    bool fSawStart = false;
    bool fAsciiCompatible = true;
    std::uint64_t fLineAtStart = 1;  // line and column of fBytes[0]
    std::uint64_t fColumnAtStart = 1;
};

// Progress of a read on standard error: "NAME: 120 of 400 MB, 310 MB/s, 1 s left".
class ProgressLine {
public:
    ProgressLine(const std::string& name, std::uint64_t total, bool enabled);
    ~ProgressLine();
    void update(std::uint64_t bytesRead);
    // Clears the line, so that other output starts at the beginning of one.
    void clear();

private:
    std::string fName;
    std::uint64_t fTotal;
    bool fEnabled;
    bool fShown = false;
    std::chrono::steady_clock::time_point fStart;
    std::chrono::steady_clock::time_point fLastDraw;
};

class Input {
public:
    ~Input();

    const std::string& name() const { return fName; }  // as given; "<stdin>" for '-'
    const tarkelc_3_1::InputSource& source() const { return *fSource; }

    // Time spent in read calls, bytes read, and a read error (errno) if any.
    std::chrono::steady_clock::duration readTime() const { return fReadTime; }
    std::uint64_t bytesRead() const { return fBytesRead; }
    int readError() const { return fReadError; }

    // Null unless source lines were asked for.
    const SourceWindow* window() const { return fWindow.get(); }
    ProgressLine* progress() { return fProgress.get(); }

    // Called by the stream.
    std::size_t read(unsigned char* to, std::size_t max);

private:
    friend std::unique_ptr<Input> openInput(const std::string&, const InputSettings&, bool, bool,
                                            std::string&);
    Input() = default;

    std::string fName;
    std::string fPath;
    int fFd = -1;
    bool fOwnFd = false;
    std::unique_ptr<tarkelc_3_1::InputSource> fSource;
    std::unique_ptr<SourceWindow> fWindow;
    std::unique_ptr<ProgressLine> fProgress;
    std::chrono::steady_clock::duration fReadTime{};
    std::uint64_t fBytesRead = 0;
    int fReadError = 0;
};

// Opens ARG once. On failure gives null with `error` set to the reason
// (the caller reports it: an input error).
std::unique_ptr<Input> openInput(const std::string& arg, const InputSettings& settings, bool keepSource,
                                 bool showProgress, std::string& error);

// Whether standard error is a terminal (for the defaults of --source and --progress).
bool stderrIsTerminal();

} // namespace tarkel

#endif
