/*
 * Turns parse problems into text and, where the source is at hand, adds the offending line with a
 * caret under the column. begin() ties the reporter to one document; the handler methods then
 * count a problem and pass it to report(), which asks the input's window for the line, has
 * renderSourceLine() draw it and hands the text to emit(). Drawing relies on shape(), which splits
 * a line into characters of known display width, so padding and cutting work in columns instead of
 * bytes. begin() has to run before each document, because the name, system id, counters and buffer
 * belong to the current one.
 */
#include "Diagnostics.hpp"

#include "ToolSupport.hpp"

#include <tarkelc/framework/InputSource.hpp>
#include <tarkelc/sax/SAXParseException.hpp>

#include <cstdio>
#include <vector>

using namespace tarkelc;

namespace tarkel {

namespace {

constexpr std::size_t kMaxShownWidth = 100;  // longer lines are cut around the column
constexpr std::size_t kContext = 45;         // display columns kept on each side

// One character of the source line as shown: its text and its display width.
struct Shown {
    std::string text;
    std::size_t width;
    std::size_t byte;  // offset of its first byte in the line
};

// The result feeds the caret's padding: 0x4E2D lies between 0x2E80 and 0xA4CF, so it counts as two
// columns.
bool isWide(unsigned long cp)
{
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF && cp != 0x303F)
           || (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F)
           || (cp >= 0xFF00 && cp <= 0xFF60) || (cp >= 0xFFE0 && cp <= 0xFFE6)
           || (cp >= 0x1F300 && cp <= 0x1F64F) || (cp >= 0x1F900 && cp <= 0x1F9FF)
           || (cp >= 0x20000 && cp <= 0x3FFFD);
}

std::string hexByte(unsigned b)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02X", b);
    return buf;
}

// Splits the line into shown characters; tabs expand to the next multiple of 8.
std::vector<Shown> shape(const std::string& line)
{
    std::vector<Shown> out;
    std::size_t column = 0;
    std::size_t i = 0;
    while (i < line.size()) {
        const unsigned char b = static_cast<unsigned char>(line[i]);
        Shown s;
        s.byte = i;
        if (b == '\t') {
            // A tab's width depends on where it starts: at column 3 it becomes 8 - 3 = 5 spaces,
            // at column 8 a full 8.
            s.width = 8 - column % 8;
            s.text.assign(s.width, ' ');
            ++i;
        } else if (b < 0x20 || b == 0x7F) {
            s.text = hexByte(b);
            s.width = s.text.size();
            ++i;
        } else if (b < 0x80) {
            s.text.assign(1, static_cast<char>(b));
            s.width = 1;
            ++i;
        } else {
            // A well-formed UTF-8 sequence is shown as it is; anything else byte by byte.
            std::size_t len = b >= 0xF0 && b < 0xF5 ? 4 : b >= 0xE0 && b < 0xF0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
            unsigned long cp = len == 4 ? b & 0x07 : len == 3 ? b & 0x0F : b & 0x1F;
            // The length test keeps line[i + k] below within the line; a sequence cut off by the
            // line's end is escaped instead.
            bool ok = len > 0 && i + len <= line.size();
            for (std::size_t k = 1; ok && k < len; ++k) {
                const unsigned char c = static_cast<unsigned char>(line[i + k]);
                ok = (c & 0xC0) == 0x80;
                cp = (cp << 6) | (c & 0x3F);
            }
            // Rejects overlong forms, values above U+10FFFF and surrogates. Two-byte overlong
            // forms need no test, because lead bytes C0 and C1 already gave len 0.
            ok = ok && !(len == 3 && cp < 0x800) && !(len == 4 && (cp < 0x10000 || cp > 0x10FFFF))
                 && !(cp >= 0xD800 && cp <= 0xDFFF);
            if (!ok) {
                s.text = hexByte(b);
                s.width = s.text.size();
                // Consumes one byte, so a valid character right after a bad byte is still
                // recognised.
                ++i;
            } else if (cp < 0xA0) {
                char buf[12];
                std::snprintf(buf, sizeof buf, "\\u%04lX", cp);
                s.text = buf;
                s.width = s.text.size();
                i += len;
            } else {
                s.text = line.substr(i, len);
                s.width = isWide(cp) ? 2 : 1;
                i += len;
            }
        }
        column += s.width;
        out.push_back(std::move(s));
    }
    return out;
}

} // namespace

std::string renderSourceLine(std::uint64_t lineNumber, const std::string& line, std::size_t offset)
{
    const std::vector<Shown> chars = shape(line);
    // Keeps this value when the offset is at or past the end, which puts the caret just after the
    // last character.
    std::size_t caretIndex = chars.size();
    for (std::size_t k = 0; k < chars.size(); ++k) {
        if (chars[k].byte >= offset) {
            caretIndex = k;
            break;
        }
    }
    std::size_t total = 0;
    for (const Shown& c : chars)
        total += c.width;

    // The shown part: all of a short line, or the context around the caret.
    std::size_t from = 0, to = chars.size();
    // With 200 ASCII characters and offset 120, from becomes 75 and to 165; the caret's padding is
    // 3 for the dots plus 45.
    if (total > kMaxShownWidth) {
        std::size_t width = 0;
        from = caretIndex;
        while (from > 0 && width + chars[from - 1].width <= kContext)
            width += chars[--from].width;
        width = 0;
        to = caretIndex;
        while (to < chars.size() && width + chars[to].width <= kContext)
            width += chars[to++].width;
    }
    std::string text = from > 0 ? "..." : "";
    std::size_t pad = text.size();
    for (std::size_t k = from; k < to; ++k) {
        if (k < caretIndex)
            pad += chars[k].width;
        text += chars[k].text;
    }
    if (to < chars.size())
        text += "...";

    char number[32];
    std::snprintf(number, sizeof number, "%5llu", static_cast<unsigned long long>(lineNumber));
    const std::string blank(std::string(number).size(), ' ');
    // The blank is as wide as the printed number, so the bars line up even past five digits.
    // Without the parentheses, number + " | " would add two pointers.
    std::string out = number + (" | " + text) + "\n" + blank + " | " + std::string(pad, ' ') + "^\n";
    return out;
}

bool showSource(const DiagnosticSettings& settings)
{
    // A source of 1 forces the lines on, -1 leaves it to the terminal check, and quiet overrides
    // both.
    return !settings.quiet && (settings.source == 1 || (settings.source == -1 && stderrIsTerminal()));
}

void writeStderr(const std::string& text, ProgressLine* progress)
{
    if (progress)
        progress->clear();
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

void DiagnosticReporter::begin(Input& input, std::string* buffer)
{
    // Kept as a pointer, so the input must outlive the reports made about it.
    fInput = &input;
    fSystemId = narrow(input.source().getSystemId());
    fBuffer = buffer;
    warnings = errors = fatals = 0;
}

void DiagnosticReporter::warning(const SAXParseException& e)
{
    // Counted before report(), which returns early when quiet, so the totals hold even if nothing
    // is printed.
    ++warnings;
    report("warning", e);
}

void DiagnosticReporter::error(const SAXParseException& e)
{
    ++errors;
    report("error", e);
}

void DiagnosticReporter::fatalError(const SAXParseException& e)
{
    ++fatals;
    report("fatal error", e);
}

void DiagnosticReporter::note(const std::string& text)
{
    if (!fSettings.quiet)
        emit(text);
}

void DiagnosticReporter::report(const char* kind, const SAXParseException& e)
{
    if (fSettings.quiet)
        return;
    // Problems inside other entities name that entity; the document keeps the name given.
    std::string where = narrow(e.getSystemId());
    // The window holds the document's own bytes; a position in another entity would pick an
    // unrelated line from it.
    const bool inDocument = where.empty() || where == fSystemId;
    if (inDocument)
        where = fInput ? fInput->name() : std::string();
    char position[64];
    std::snprintf(position, sizeof position, ":%llu:%llu: ", static_cast<unsigned long long>(e.getLineNumber()),
                  static_cast<unsigned long long>(e.getColumnNumber()));
    std::string text = where + position + kind + ": " + narrow(e.getMessage()) + "\n";
    const SourceWindow* window = fInput ? fInput->window() : nullptr;
    std::string line;
    std::size_t offset = 0;
    if (inDocument && window && window->locate(e.getLineNumber(), e.getColumnNumber(), line, offset))
        text += renderSourceLine(e.getLineNumber(), line, offset);
    emit(text);
}

void DiagnosticReporter::emit(const std::string& text)
{
    // Buffered text leaves the progress line alone; direct output clears it first.
    if (fBuffer)
        *fBuffer += text;
    else
        writeStderr(text, fInput ? fInput->progress() : nullptr);
}

} // namespace tarkel
