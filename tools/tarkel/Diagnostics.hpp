// Problems in documents, printed the way compilers print them:
//   FILE:LINE:COLUMN: fatal error|error|warning: MESSAGE
// optionally followed by the source line and a caret under the column.
#ifndef TARKEL_DIAGNOSTICS_HPP
#define TARKEL_DIAGNOSTICS_HPP

#include "Input.hpp"
#include "Options.hpp"

#include <tarkelc/sax/ErrorHandler.hpp>

#include <cstdint>
#include <string>

namespace tarkel {

// The source line and caret lines for byte `offset` of `line` (no line end):
// long lines are cut around the offset, control characters and bytes that
// are not UTF-8 are shown escaped. Ends with a newline.
std::string renderSourceLine(std::uint64_t lineNumber, const std::string& line, std::size_t offset);

// Reports the parser's problems for one document at a time. Text goes to
// standard error at once, or into a buffer when documents are checked in
// parallel and printed in order later.
class DiagnosticReporter : public tarkelc_3_1::ErrorHandler {
public:
    explicit DiagnosticReporter(const DiagnosticSettings& settings) : fSettings(settings) {}

    // Starts a document; `buffer` null prints directly.
    void begin(Input& input, std::string* buffer);

    void warning(const tarkelc_3_1::SAXParseException& e) override;
    void error(const tarkelc_3_1::SAXParseException& e) override;
    void fatalError(const tarkelc_3_1::SAXParseException& e) override;
    void resetErrors() override {}

    // A message about the document that is not a parse diagnostic.
    void note(const std::string& text);

    int warnings = 0;
    int errors = 0;
    int fatals = 0;

private:
    void report(const char* kind, const tarkelc_3_1::SAXParseException& e);
    void emit(const std::string& text);

    const DiagnosticSettings& fSettings;
    Input* fInput = nullptr;
    std::string fSystemId;
    std::string* fBuffer = nullptr;
};

// Whether source lines are shown under these settings.
bool showSource(const DiagnosticSettings& settings);

// Writes text to standard error, first clearing a progress line if one shows.
void writeStderr(const std::string& text, ProgressLine* progress = nullptr);

} // namespace tarkel

#endif
