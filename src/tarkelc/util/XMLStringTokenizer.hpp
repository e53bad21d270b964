// Splits a string into tokens at delimiter characters. Tokens handed out
// stay owned by the tokenizer until it is deleted.
#ifndef TARKELC_XMLSTRINGTOKENIZER_HPP
#define TARKELC_XMLSTRINGTOKENIZER_HPP

#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/RefArrayVectorOf.hpp>
#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT XMLStringTokenizer : public XMemory {
public:
    // Delimiters are space, tab, carriage return and line feed.
    XMLStringTokenizer(const XMLCh* const srcStr,
                       MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    XMLStringTokenizer(const XMLCh* const srcStr, const XMLCh* const delim,
                       MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~XMLStringTokenizer();

    // The number of tokens left, without moving on.
    unsigned int countTokens();
    bool hasMoreTokens() { return countTokens() != 0; }
    // The next token, or null when none is left.
    XMLCh* nextToken();
    // True when ch is one of the delimiters.
    bool isDelimeter(const XMLCh ch);

private:
    XMLStringTokenizer(const XMLStringTokenizer&) = delete;
    XMLStringTokenizer& operator=(const XMLStringTokenizer&) = delete;

    // Copies the string (and a caller's delimiter set) and makes the token
    // vector; frees everything and rethrows on failure.
    void initialize(const XMLCh* const srcStr, const XMLCh* const delim);
    void cleanUp();

    XMLSize_t fOffset;
    XMLSize_t fStringLen;
    XMLCh* fString;
    const XMLCh* fDelimeters;
    RefArrayVectorOf<XMLCh>* fTokens;
    MemoryManager* fMemoryManager;
};

} // namespace tarkelc_3_1

#endif
