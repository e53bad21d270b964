// Pattern matching as schema validation does it: 20 patterns typical of
// schemas (dates, codes, e-mail-like, identifiers, decimal formats) over
// 10^6 values in all (50 000 per pattern, about a fifth of them not
// matching), with this library's RegularExpression in XML Schema mode and
// libxml2's xmlRegexpCompile/xmlRegexpExec in the same run. Both must give
// the same verdict on every value; the table shows the best of the rounds.
//
//   tarkelc-regex-bench [ROUNDS]      (default 5)
#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/regx/RegularExpression.hpp>

#include <libxml/xmlregexp.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace tarkelc;

namespace {

// One row of the table. make is a plain function pointer, so its lambdas cannot capture and must
// draw all randomness from the generator passed in.
struct Pattern {
    const char* name;
    // Given to both engines unchanged. It carries no anchors, since Schema patterns apply to the
    // whole value.
    const char* regex;
    // Builds a matching value from random numbers.
    std::string (*make)(std::mt19937&);
};

// A length of 0 gives an empty string, which the identifier row relies on for its optional parts.
std::string digits(std::mt19937& r, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += (char)('0' + r() % 10);
    return s;
}
std::string upper(std::mt19937& r, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += (char)('A' + r() % 26);
    return s;
}
std::string lower(std::mt19937& r, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += (char)('a' + r() % 26);
    return s;
}
std::string hex(std::mt19937& r, int n)
{
    // 22 characters, letters in both cases, hence the modulus below; the terminating zero is never
    // picked.
    static const char* h = "0123456789abcdefABCDEF";
    std::string s;
    for (int i = 0; i < n; ++i)
        s += h[r() % 22];
    return s;
}
// Holds for 0 to 99 only: 7 gives "07", but 100 would give ":0". The largest value passed in the
// table is 59.
std::string two(int v) { return std::string(1, (char)('0' + v / 10)) + (char)('0' + v % 10); }

// Each make must return a value its regex matches; spoil() supplies the failures. The order of the
// draws within one expression is up to the compiler, so the same seed can give other values in
// another build.
const Pattern kPatterns[] = {
    {"date", "\\d{4}-(0[1-9]|1[0-2])-(0[1-9]|[12]\\d|3[01])",
     [](std::mt19937& r) { return digits(r, 4) + "-" + two(1 + r() % 12) + "-" + two(1 + r() % 28); }},
    {"dateTime", "\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(\\.\\d+)?(Z|[+\\-]\\d{2}:\\d{2})?",
     [](std::mt19937& r) {
         // The fields are any two digits, so a month of 73 can occur; the pattern checks only
         // their number. The zone, optional in the pattern, is present in each value.
         return digits(r, 4) + "-" + digits(r, 2) + "-" + digits(r, 2) + "T" + digits(r, 2) + ":" +
                digits(r, 2) + ":" + digits(r, 2) + (r() % 2 ? "." + digits(r, 3) : "") +
                (r() % 2 ? "Z" : "+01:00");
     }},
    {"time", "([01]\\d|2[0-3]):[0-5]\\d(:[0-5]\\d)?",
     [](std::mt19937& r) { return two(r() % 24) + ":" + two(r() % 60) + (r() % 2 ? ":" + two(r() % 60) : ""); }},
    {"country", "[A-Z]{2}", [](std::mt19937& r) { return upper(r, 2); }},
    {"currency", "[A-Z]{3}", [](std::mt19937& r) { return upper(r, 3); }},
    {"language", "[a-zA-Z]{1,8}(-[a-zA-Z0-9]{1,8})*",
     [](std::mt19937& r) { return lower(r, 2) + (r() % 2 ? "-" + upper(r, 2) : ""); }},
    {"email", "[A-Za-z0-9._%+\\-]+@[A-Za-z0-9.\\-]+\\.[A-Za-z]{2,}",
     [](std::mt19937& r) { return lower(r, 3 + r() % 8) + "." + lower(r, 4) + "@" + lower(r, 6) + ".org"; }},
    {"identifier", "[A-Za-z_][A-Za-z0-9_]*",
     [](std::mt19937& r) { return lower(r, 1) + lower(r, r() % 12) + digits(r, r() % 3); }},
    {"ncname", "[\\i-[:]][\\c-[:]]*",
     [](std::mt19937& r) { return lower(r, 1 + r() % 6) + "-" + lower(r, 1 + r() % 6) + ".x"; }},
    {"decimal", "[+\\-]?\\d+(\\.\\d{1,4})?",
     [](std::mt19937& r) { return (r() % 3 ? "" : "-") + digits(r, 1 + r() % 7) + "." + digits(r, 2); }},
    {"amount", "\\d{1,3}(,\\d{3})*(\\.\\d{2})?",
     [](std::mt19937& r) { return digits(r, 1 + r() % 3) + "," + digits(r, 3) + "." + digits(r, 2); }},
    {"percent", "(100|[1-9]?\\d)(\\.\\d+)?%",
     [](std::mt19937& r) { return std::to_string(r() % 100) + "." + digits(r, 1) + "%"; }},
    {"isbn", "97[89]-\\d{1,5}-\\d{1,7}-\\d{1,7}-[\\dX]",
     [](std::mt19937& r) { return "978-" + digits(r, 1) + "-" + digits(r, 4) + "-" + digits(r, 4) + "-" + digits(r, 1); }},
    {"postcode", "\\d{5}(-\\d{4})?",
     [](std::mt19937& r) { return digits(r, 5) + (r() % 2 ? "-" + digits(r, 4) : ""); }},
    {"phone", "\\+?\\d{1,3}[ \\-]?\\(?\\d{2,4}\\)?[ \\-]?\\d{3,4}[ \\-]?\\d{3,4}",
     [](std::mt19937& r) { return "+" + digits(r, 2) + " (" + digits(r, 3) + ") " + digits(r, 3) + "-" + digits(r, 4); }},
    {"iban", "[A-Z]{2}\\d{2}[A-Z0-9]{11,30}",
     [](std::mt19937& r) { return upper(r, 2) + digits(r, 2) + digits(r, 18); }},
    {"uuid", "[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}",
     [](std::mt19937& r) { return hex(r, 8) + "-" + hex(r, 4) + "-" + hex(r, 4) + "-" + hex(r, 4) + "-" + hex(r, 12); }},
    {"product", "[A-Z]{3}-\\d{4}-[A-Z0-9]{2}",
     [](std::mt19937& r) { return upper(r, 3) + "-" + digits(r, 4) + "-" + upper(r, 1) + digits(r, 1); }},
    {"uri", "(https?|ftp)://[A-Za-z0-9.\\-]+(/[A-Za-z0-9._~%\\-]*)*",
     [](std::mt19937& r) { return "https://" + lower(r, 7) + ".example.org/" + lower(r, 5) + "/" + lower(r, 4) + ".html"; }},
    {"name", "\\p{Lu}\\p{Ll}+( \\p{Lu}\\p{Ll}+)*",
     [](std::mt19937& r) { return upper(r, 1) + lower(r, 2 + r() % 8) + " " + upper(r, 1) + lower(r, 3 + r() % 6); }},
};

const int kValuesPerPattern = 50000;

// Spoils about one value in five: a character replaced, added or removed.
std::string spoil(std::string s, std::mt19937& r)
{
    // Four of five draws keep the value. A spoiled value may still match, as when "ABC" becomes
    // "AZC" for currency, so no verdict is known in advance and the engines can only be checked
    // against each other.
    if (r() % 5)
        return s;
    static const char* junk = "x#/ 9Z-.:";
    // The test for empty avoids a modulo by zero. Position 0 is also valid for an insertion into
    // an empty string, which is why only the other two cases check again.
    const std::size_t at = s.empty() ? 0 : r() % s.size();
    switch (r() % 3) {
    case 0: if (!s.empty()) s[at] = junk[r() % 9]; break;
    case 1: s.insert(at, 1, junk[r() % 9]); break;
    default: if (!s.empty()) s.erase(at, 1); break;
    }
    return s;
}

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

} // namespace

// Exit status: 0 when the engines agree, 1 when a verdict differs, 2 when libxml2 cannot compile a
// pattern.
int main(int argc, char** argv)
{
    // Text that is not a number becomes 0 rounds. Nothing is timed then, but the verdicts are
    // still compared.
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    XMLPlatformUtils::Initialize();
    int status = 0;
    {
        // A fixed seed, so that repeated runs of one build measure the same values. All patterns
        // share the generator: changing one row shifts the values of the rows after it.
        std::mt19937 rng(20240517);
        const std::size_t n = sizeof(kPatterns) / sizeof(kPatterns[0]);
        std::vector<std::vector<std::string>> utf8(n);
        std::vector<std::vector<std::u16string>> utf16(n);
        // The value lists, both lists of compiled patterns and the results are all indexed by the
        // row number p, so each row must add exactly one entry to each.
        std::vector<std::unique_ptr<RegularExpression>> ours;
        std::vector<xmlRegexpPtr> theirs;
        for (std::size_t p = 0; p < n; ++p) {
            for (int i = 0; i < kValuesPerPattern; ++i) {
                const std::string v = spoil(kPatterns[p].make(rng), rng);
                utf8[p].push_back(v);
                // Widens byte by byte, which is correct only for ASCII; the generators and the
                // junk characters produce nothing else.
                utf16[p].emplace_back(v.begin(), v.end());
            }
            XMLCh* pat = XMLString::transcode(kPatterns[p].regex);
            // The option string selects the XML Schema mode. The ncname row needs it, with \i, \c
            // and class subtraction.
            ours.emplace_back(new RegularExpression(pat, u"X"));
            XMLString::release(&pat);
            theirs.push_back(xmlRegexpCompile(reinterpret_cast<const xmlChar*>(kPatterns[p].regex)));
            if (!theirs.back()) {
                std::fprintf(stderr, "libxml2 refuses %s\n", kPatterns[p].regex);
                return 2;
            }
        }

        // Starts far above any real time in seconds, so the first round replaces it.
        std::vector<double> bestOurs(n, 1e9), bestTheirs(n, 1e9);
        std::vector<long> matchedOurs(n), matchedTheirs(n);
        for (int round = 0; round < rounds; ++round) {
            for (std::size_t p = 0; p < n; ++p) {
                long m = 0;
                // Both engines run back to back on the same pattern within a round, so a change in
                // the machine's speed tends to affect both. Conversion and compilation were done
                // earlier and are not timed.
                auto t0 = std::chrono::steady_clock::now();
                for (const std::u16string& v : utf16[p])
                    m += ours[p]->matches(v.c_str());
                auto t1 = std::chrono::steady_clock::now();
                // The minimum drops rounds slowed by other work on the machine.
                bestOurs[p] = std::min(bestOurs[p], seconds(t0, t1));
                matchedOurs[p] = m;

                m = 0;
                t0 = std::chrono::steady_clock::now();
                // xmlRegexpExec returns 1 for a match, 0 for none and a negative number for an
                // error, so the comparison with 1 counts an error as no match.
                for (const std::string& v : utf8[p])
                    m += xmlRegexpExec(theirs[p], reinterpret_cast<const xmlChar*>(v.c_str())) == 1;
                t1 = std::chrono::steady_clock::now();
                bestTheirs[p] = std::min(bestTheirs[p], seconds(t0, t1));
                matchedTheirs[p] = m;
            }
        }

        // Every verdict must agree.
        for (std::size_t p = 0; p < n; ++p) {
            // Kept out of the timed loops so that comparing does not distort them. Equal totals
            // would not be enough: each engine could wrongly accept a different value and still
            // reach the same count.
            for (int i = 0; i < kValuesPerPattern; ++i) {
                const bool a = ours[p]->matches(utf16[p][i].c_str());
                const bool b = xmlRegexpExec(theirs[p], reinterpret_cast<const xmlChar*>(utf8[p][i].c_str())) == 1;
                if (a != b) {
                    std::printf("DISAGREE %s on '%s': tarkelc %d libxml2 %d\n", kPatterns[p].name,
                                utf8[p][i].c_str(), a, b);
                    status = 1;
                    // One example per pattern is enough; the remaining patterns are still checked
                    // and the table is still printed.
                    break;
                }
            }
        }

        std::printf("| pattern | matched | tarkelc Mvalues/s | libxml2 Mvalues/s | ratio |\n");
        std::printf("|---|---|---|---|---|\n");
        double totalOurs = 0, totalTheirs = 0;
        for (std::size_t p = 0; p < n; ++p) {
            totalOurs += bestOurs[p];
            totalTheirs += bestTheirs[p];
            // A best time of 0.01 s for 50 000 values prints as 5.00. The ratio is libxml2's time
            // over this library's, so above 1 means this library is faster.
            std::printf("| %s | %ld | %.2f | %.2f | %.2f |\n", kPatterns[p].name, matchedOurs[p],
                        kValuesPerPattern / bestOurs[p] / 1e6, kValuesPerPattern / bestTheirs[p] / 1e6,
                        bestTheirs[p] / bestOurs[p]);
        }
        // The overall rate is all values over the summed best times, not the mean of the rates, so
        // slow patterns weigh more. Two patterns at 0.01 s and 0.04 s give 100 000 / 0.05 s, or
        // 2.00, where averaging 5.00 and 1.25 would give 3.13.
        const double all = (double)kValuesPerPattern * n;
        std::printf("| all %zu patterns, %.0f values | | %.2f | %.2f | %.2f |\n", n, all,
                    all / totalOurs / 1e6, all / totalTheirs / 1e6, totalTheirs / totalOurs);
        // These are raw C handles with no owner to free them, unlike the expressions in ours.
        for (xmlRegexpPtr r : theirs)
            xmlRegFreeRegexp(r);
    }
    // Comes after the inner block has closed, so the RegularExpression objects are destroyed while
    // the library is still running.
    XMLPlatformUtils::Terminate();
    return status;
}
