/*
 * Walks a private copy of the source from left to right and cuts out one token per call to
 * nextToken. fOffset is the only scan state: nextToken moves it past the token, and countTokens
 * reads on from it without changing it. Runs of delimiters act as one break, so no token is empty.
 */
#include <tarkelc/util/XMLStringTokenizer.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

namespace {

const XMLCh kDefaultDelims[] = u" \t\r\n";

} // namespace

XMLStringTokenizer::XMLStringTokenizer(const XMLCh* const srcStr, MemoryManager* const manager)
    : fOffset(0), fStringLen(XMLString::stringLen(srcStr)), fString(nullptr),
      fDelimeters(kDefaultDelims), fTokens(nullptr), fMemoryManager(manager)
{
    initialize(srcStr, nullptr);
}

XMLStringTokenizer::XMLStringTokenizer(const XMLCh* const srcStr, const XMLCh* const delim,
                                       MemoryManager* const manager)
    : fOffset(0), fStringLen(XMLString::stringLen(srcStr)), fString(nullptr),
      fDelimeters(kDefaultDelims), fTokens(nullptr), fMemoryManager(manager)
{
    // A null set becomes an empty one, not the default, which makes the whole text a single token.
    initialize(srcStr, delim ? delim : u"");
}

void XMLStringTokenizer::initialize(const XMLCh* const srcStr, const XMLCh* const delim)
{
    try {
        fString = XMLString::replicate(srcStr ? srcStr : u"", fMemoryManager);
        if (delim)
            fDelimeters = XMLString::replicate(delim, fMemoryManager);
        // An empty source gets no vector; nextToken returns before it would need one.
        if (fStringLen)
            fTokens = new (fMemoryManager) RefArrayVectorOf<XMLCh>(4, true, fMemoryManager);
    } catch (...) {
        cleanUp();
        throw;
    }
}

XMLStringTokenizer::~XMLStringTokenizer()
{
    cleanUp();
}

void XMLStringTokenizer::cleanUp()
{
    fMemoryManager->deallocate(fString);
    fString = nullptr;
    // The default set is a static array and must not reach the manager. A caller's set, even an
    // empty one, was copied.
    if (fDelimeters != kDefaultDelims)
        fMemoryManager->deallocate(const_cast<XMLCh*>(fDelimeters));
    fDelimeters = kDefaultDelims;
    delete fTokens;
    fTokens = nullptr;
}

bool XMLStringTokenizer::isDelimeter(const XMLCh ch)
{
    for (const XMLCh* d = fDelimeters; *d; ++d) {
        if (*d == ch)
            return true;
    }
    return false;
}

XMLCh* XMLStringTokenizer::nextToken()
{
    while (fOffset < fStringLen && isDelimeter(fString[fOffset]))
        ++fOffset;
    if (fOffset >= fStringLen)
        return nullptr;
    // For a space, ab, two spaces and c, the first call takes [1, 3), the second skips to 5 and
    // takes [5, 6), and the third returns null.
    const XMLSize_t start = fOffset;
    while (fOffset < fStringLen && !isDelimeter(fString[fOffset]))
        ++fOffset;

    const XMLSize_t len = fOffset - start;
    XMLCh* token = static_cast<XMLCh*>(fMemoryManager->allocate((len + 1) * sizeof(XMLCh)));
    XMLString::moveChars(token, fString + start, len);
    token[len] = 0;
    try {
        fTokens->addElement(token);
    } catch (...) {
        // The vector does not own the token until addElement succeeds.
        fMemoryManager->deallocate(token);
        throw;
    }
    return token;
}

unsigned int XMLStringTokenizer::countTokens()
{
    unsigned int count = 0;
    bool inToken = false;
    // fOffset is 0 or just behind a token, never inside one, so inToken can start as false.
    for (XMLSize_t i = fOffset; i < fStringLen; ++i) {
        if (isDelimeter(fString[i])) {
            inToken = false;
        } else if (!inToken) {
            inToken = true;
            ++count;
        }
    }
    return count;
}

} // namespace tarkelc_3_1
