// Small conversions for comparing library texts in tests.
#ifndef TARKELC_TESTS_TEXTHELPERS_HPP
#define TARKELC_TESTS_TEXTHELPERS_HPP

#include <tarkelc/util/MalformedURLException.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <initializer_list>
#include <string>
#include <vector>

namespace tarkelc_tests {

// A printable copy; null shows as "<null>".
inline std::u16string u16(const tarkelc::XMLCh* s)
{
    return s ? std::u16string(s) : std::u16string(u"<null>");
}

// ASCII for traces; other characters show as '?'.
inline std::string ascii(const tarkelc::XMLCh* s)
{
    std::string out;
    for (; s && *s; ++s)
        out += *s < 128 ? static_cast<char>(*s) : '?';
    return out;
}

// A narrow text through the library's local code page.
inline std::u16string wide(const std::string& s)
{
    tarkelc::XMLCh* w = tarkelc::XMLString::transcode(s.c_str());
    std::u16string out(w);
    tarkelc::XMLString::release(&w);
    return out;
}

// The code of the MalformedURLException that `run` throws, or -1.
template <class F>
int malformedCode(F run)
{
    try {
        run();
    } catch (const tarkelc::MalformedURLException& e) {
        return e.getCode();
    }
    return -1;
}

// Deterministic random texts: one of the prefixes, then up to maxTail
// characters of the alphabet.
class RandomTexts {
public:
    RandomTexts(unsigned seed, std::initializer_list<const char16_t*> prefixes,
                const char16_t* alphabet, unsigned maxTail)
        : fSeed(seed), fPrefixes(prefixes.begin(), prefixes.end()), fAlphabet(alphabet), fMaxTail(maxTail)
    {
    }

    std::u16string next()
    {
        std::u16string text = fPrefixes[draw() % fPrefixes.size()];
        const unsigned len = draw() % (fMaxTail + 1);
        for (unsigned j = 0; j < len; ++j)
            text += fAlphabet[draw() % fAlphabet.size()];
        return text;
    }

private:
    unsigned draw()
    {
        fSeed = fSeed * 1103515245u + 12345u;
        return fSeed >> 16;
    }

    unsigned fSeed;
    std::vector<std::u16string> fPrefixes;
    std::u16string fAlphabet;
    unsigned fMaxTail;
};

} // namespace tarkelc_tests

#endif
