// Datatype validation against libxml2's built-in type validation, in one run:
// 10^6 generated values of each type, every one validated by both libraries
// (the median of five passes each, the two libraries' passes alternating).
// Prints ns per value and the speed ratio.
//   tarkelc-bench-datatypes [VALUES [TYPE]]
#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMLException.hpp>
#include <tarkelc/validators/datatype/DatatypeValidatorFactory.hpp>

#include <libxml/xmlschemastypes.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace tarkelc;

namespace {

// Times two libraries on the same generated values, one type at a time, and prints a line for each
// type. A table row ties a printed name to the type's key in either library and to a generator;
// main fills one pool from it, medianSeconds alternates the passes over that pool, and the
// accepted counts are then compared with the number of values. Both libraries must be initialised
// before the loop and released after it. The exit status becomes 1 as soon as either library
// rejects a value.
struct Family {
    const char* name;
    const char16_t* ourType;
    xmlSchemaValType theirType;
    std::string (*make)(std::mt19937_64&);
};

// Leading zeros are possible, so a count of 3 may give "007".
std::string digits(std::mt19937_64& rng, int count)
{
    std::string s;
    for (int i = 0; i < count; ++i)
        s += static_cast<char>('0' + rng() % 10);
    return s;
}

// Holds for 0 to 99 only: 7 gives "07" and 42 gives "42", while 100 would start with a colon.
std::string two(unsigned v) { return std::string(1, char('0' + v / 10)) + char('0' + v % 10); }

const Family kFamilies[] = {
    {"decimal", u"decimal", XML_SCHEMAS_DECIMAL,
     [](std::mt19937_64& r) {
         return std::string(r() % 2 ? "-" : "") + digits(r, 1 + r() % 8) + "." + digits(r, 1 + r() % 6);
     }},
    {"integer", u"integer", XML_SCHEMAS_INTEGER,
     [](std::mt19937_64& r) { return std::string(r() % 3 ? "" : "-") + digits(r, 1 + r() % 12); }},
    {"double", u"double", XML_SCHEMAS_DOUBLE,
     [](std::mt19937_64& r) {
         // The exponent stays within -299 to 299, so even 9.99E299 fits a double.
         return digits(r, 1) + "." + digits(r, 1 + r() % 10) + "E" + (r() % 2 ? "-" : "") +
                std::to_string(r() % 300);
     }},
    {"dateTime", u"dateTime", XML_SCHEMAS_DATETIME,
     [](std::mt19937_64& r) {
         // Days stop at 28 so that every month and year drawn gives a real date.
         std::string s = std::to_string(1900 + r() % 200) + "-" + two(1 + r() % 12) + "-" +
                         two(1 + r() % 28) + "T" + two(r() % 24) + ":" + two(r() % 60) + ":" +
                         two(r() % 60);
         if (r() % 2)
             s += "." + digits(r, 3);
         // UTC, a fixed offset and no zone take different paths through a time zone parser.
         switch (r() % 3) {
         case 0: return s + "Z";
         case 1: return s + "-05:00";
         default: return s;
         }
     }},
    {"date", u"date", XML_SCHEMAS_DATE,
     [](std::mt19937_64& r) {
         return std::to_string(1900 + r() % 200) + "-" + two(1 + r() % 12) + "-" + two(1 + r() % 28);
     }},
    {"boolean", u"boolean", XML_SCHEMAS_BOOLEAN,
     [](std::mt19937_64& r) {
         static const char* v[] = {"true", "false", "1", "0"};
         return std::string(v[r() % 4]);
     }},
    {"token", u"token", XML_SCHEMAS_TOKEN,
     [](std::mt19937_64& r) {
         // Single spaces inside and none at the ends: the value is already in a token's collapsed
         // form.
         std::string s;
         const int words = 1 + r() % 4;
         for (int w = 0; w < words; ++w) {
             if (w)
                 s += ' ';
             for (int i = 0, n = 2 + r() % 8; i < n; ++i)
                 s += static_cast<char>('a' + r() % 26);
         }
         return s;
     }},
};

// The median time of five passes of each of two pieces of work, run in
// alternation so that a change in the machine's load falls on both.
template <typename A, typename B>
std::pair<double, double> medianSeconds(A&& a, B&& b)
{
    const auto timed = [](auto& f) {
        const auto start = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::vector<double> as, bs;
    for (int pass = 0; pass < 5; ++pass) {
        as.push_back(timed(a));
        bs.push_back(timed(b));
    }
    // Each list is sorted on its own and its middle entry taken: 5, 9, 6, 7, 30 gives 7, so one
    // slow pass has no effect.
    std::sort(as.begin(), as.end());
    std::sort(bs.begin(), bs.end());
    return {as[2], bs[2]};
}

} // namespace

int main(int argc, char** argv)
{
    const std::size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1000000;
    // Comes before the memory manager is read and before any lookup of a built-in type.
    XMLPlatformUtils::Initialize();
    xmlSchemaInitTypes();
    MemoryManager* mm = XMLPlatformUtils::fgMemoryManager;

    std::printf("%-10s %10s %14s %14s %8s\n", "type", "values", "tarkelc ns/v", "libxml2 ns/v",
                "ratio");
    int status = 0;
    const std::string only = argc > 2 ? argv[2] : "";
    for (const Family& f : kFamilies) {
        if (!only.empty() && only != f.name)
            continue;
        // Seeded afresh for each type, so a run limited to one type sees the same values as a full
        // run.
        std::mt19937_64 rng(42);
        // Both libraries read the values from one contiguous block each, in
        // the same order, so that memory layout favours neither.
        std::string narrowPool;
        // Offsets rather than pointers, because the pool reallocates as it grows; they also index
        // the wide copy.
        std::vector<std::size_t> offsets(count);
        for (std::size_t i = 0; i < count; ++i) {
            offsets[i] = narrowPool.size();
            narrowPool += f.make(rng);
            narrowPool += '\0';
        }
        // Widening char by char is enough because the generators produce only ASCII.
        const std::u16string widePool(narrowPool.begin(), narrowPool.end());
        DatatypeValidator* ours = DatatypeValidatorFactory::getBuiltInRegistry()->get(f.ourType);
        xmlSchemaTypePtr theirs = xmlSchemaGetBuiltInType(f.theirType);

        std::size_t ourValid = 0, theirValid = 0;
        const auto [ourTime, theirTime] = medianSeconds(
            [&] {
                // Reset in each pass, so the count is that of the last pass and not the sum of
                // five.
                ourValid = 0;
                for (std::size_t off : offsets) {
                    // A rejection arrives as an exception; catching it per value lets the pass go
                    // on.
                    try {
                        ours->validate(widePool.data() + off, nullptr, mm);
                        ++ourValid;
                    } catch (const XMLException&) {
                    }
                }
            },
            [&] {
                theirValid = 0;
                for (std::size_t off : offsets) {
                    if (xmlSchemaValidatePredefinedType(
                            theirs, reinterpret_cast<const xmlChar*>(narrowPool.data() + off),
                            nullptr) == 0)
                        ++theirValid;
                }
            });
        // 0.25 s for 1,000,000 values prints as 250.0 ns. A ratio above 1 means libxml2 took
        // longer.
        std::printf("%-10s %10zu %14.1f %14.1f %7.2fx\n", f.name, count, ourTime * 1e9 / count,
                    theirTime * 1e9 / count, theirTime / ourTime);
        // A rejected value takes another path than an accepted one, so the times above would not
        // compare like with like.
        if (ourValid != count || theirValid != count) {
            std::printf("  accepted: tarkelc %zu, libxml2 %zu of %zu\n", ourValid, theirValid, count);
            status = 1;
        }
    }
    xmlSchemaCleanupTypes();
    XMLPlatformUtils::Terminate();
    return status;
}
