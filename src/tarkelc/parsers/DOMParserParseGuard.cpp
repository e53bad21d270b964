/*
 * Holds a parser's in-progress flag for one scope; both checks come before the flag is set, since
 * a throwing constructor runs no destructor.
 */
#include <tarkelc/parsers/DOMParserParseGuard.hpp>

#include <tarkelc/parsers/AbstractDOMParser.hpp>

namespace tarkelc_3_1 {

DOMParserParseGuard::DOMParserParseGuard(AbstractDOMParser& parser) : fParser(parser)
{
    ParserCore::requireInitialized();
    parser.refuseDuringParse();
    parser.fParseInProgress = true;
}

DOMParserParseGuard::~DOMParserParseGuard()
{
    fParser.fParseInProgress = false;
    fParser.documentBuilt();
}

} // namespace tarkelc_3_1
