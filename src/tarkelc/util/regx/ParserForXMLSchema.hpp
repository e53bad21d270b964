// The XML Schema dialect: no anchors, no back references, no non-greedy or
// capturing groups, and no '$' escape.
#ifndef TARKELC_PARSERFORXMLSCHEMA_HPP
#define TARKELC_PARSERFORXMLSCHEMA_HPP

#include <tarkelc/util/regx/RegxParser.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT ParserForXMLSchema : public RegxParser {
public:
    explicit ParserForXMLSchema(MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    ~ParserForXMLSchema() override;

protected:
    bool checkQuestion(XMLSize_t off) override;
    XMLInt32 decodeEscaped() override;
    Token* processCaret() override;
    Token* processDollar() override;
    Token* processBackReference() override;
    Token* processStar(Token* tok) override;
    Token* processPlus(Token* tok) override;
    Token* processQuestion(Token* tok) override;
    int openParen() override;
    Token* processParen(Token* content, int groupNo) override;
};

} // namespace tarkelc_3_1

#endif
