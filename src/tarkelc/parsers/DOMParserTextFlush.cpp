/*
 * Flushes a parser's pending text at scope exit, comparing uncaught-exception counts to tell
 * unwinding from a normal return.
 */
#include <tarkelc/parsers/DOMParserTextFlush.hpp>

#include <tarkelc/parsers/AbstractDOMParser.hpp>

#include <exception>

namespace tarkelc_3_1 {

DOMParserTextFlush::DOMParserTextFlush(AbstractDOMParser& parser)
    : fParser(parser), fUncaught(std::uncaught_exceptions())
{
}

DOMParserTextFlush::~DOMParserTextFlush() noexcept(false)
{
    if (std::uncaught_exceptions() > fUncaught) {
        try {
            fParser.flushText();
        } catch (...) {
            fParser.dropPendingText();
        }
        return;
    }
    // Outside unwinding a failed flush reaches the caller, hence noexcept(false).
    fParser.flushText();
}

} // namespace tarkelc_3_1
