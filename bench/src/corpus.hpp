// The fixed-seed random source and the word lists the generated documents are
// made of, shared by the document generator and the modes that build the same
// shapes in memory.
#ifndef TARKELC_BENCH_CORPUS_HPP
#define TARKELC_BENCH_CORPUS_HPP

#include <cstddef>
#include <cstdint>

namespace bench {
namespace corpus {

// Turns a seed into a repeatable stream of numbers and uses it to choose from fixed word lists.
// The state moves by one fixed odd step per call of next and the result is mixed from it, so a
// value depends only on the seed and on how many draws came before. range, chance and pick take
// one draw each. Adding, dropping or reordering a draw therefore shifts the choices after it,
// while changing the length of a list alters what its picks return without moving the stream.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next()
    {
        // The step comes before the mixing, so a seed of 0 does not give 0 first. The sum and the
        // products rely on unsigned wraparound.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [lo, hi].
    unsigned range(unsigned lo, unsigned hi) { return lo + static_cast<unsigned>(next() % (hi - lo + 1)); }
    bool chance(unsigned percent) { return next() % 100 < percent; }
    template <std::size_t N>
    const char* pick(const char* const (&list)[N])
    {
        // N comes from the array's type, so a list can grow with no count to update.
        return list[next() % N];
    }

private:
    std::uint64_t state_;
};

// Plain ASCII without markup characters: the words go unescaped into content and attribute values,
// and the in-memory builder widens them one char at a time.
const char* const kWords[] = {
    "alpha", "bracket", "steel", "river", "harbor", "signal", "copper", "meadow", "lantern", "orbit",
    "quartz", "timber", "velvet", "window", "anchor", "basket", "candle", "desert", "engine", "falcon",
    "garden", "hammer", "island", "jacket", "kettle", "ladder", "marble", "needle", "oyster", "pepper",
    "rocket", "saddle", "tunnel", "umbrella", "valley", "wagon", "yellow", "zipper", "about", "across",
    "after", "again", "always", "another", "because", "before", "between", "during", "every", "under",
    "while", "within", "without", "the", "and", "of", "to", "in", "is", "that", "for", "it", "with",
    "as", "was", "on", "be", "by", "this", "are", "from", "at", "or", "an", "have", "not", "but", "were",
    "which", "their", "has", "one", "all", "there", "been", "would", "more", "when", "will", "who",
    "measure", "system", "report", "number", "market", "process", "record", "account", "balance",
    "customer", "delivery", "payment", "shipment", "warehouse", "quantity", "invoice", "service"};
const char* const kFirst[] = {"Mira", "Jonas", "Aiko", "Pedro", "Lena", "Omar", "Sofia", "Tariq",
                              "Elena", "Noah", "Priya", "Karl", "Ines", "Yusuf", "Hana", "Marek"};
const char* const kLast[] = {"Holt", "Berger", "Tanaka", "Silva", "Novak", "Haddad", "Rossi", "Khan",
                             "Petrova", "Larsen", "Iyer", "Schmidt", "Costa", "Demir", "Sato", "Kowal"};
const char* const kCities[] = {"Northfield", "Lakeside", "Riverton", "Ashford", "Brookvale",
                               "Clearwater", "Dunmore", "Eastwick", "Fairhaven", "Glenrock"};
const char* const kCountries[] = {"DE", "FR", "US", "GB", "JP", "BR", "IN", "NL", "PL", "KR"};
const char* const kTypes[] = {"order", "invoice", "refund", "quote"};
const char* const kStatus[] = {"open", "shipped", "closed", "pending", "cancelled"};
const char* const kTiers[] = {"gold", "silver", "bronze", "none"};
const char* const kCurrency[] = {"EUR", "USD", "GBP", "JPY"};
const char* const kStreet[] = {"Street", "Road", "Lane", "Way", "Avenue"};

} // namespace corpus
} // namespace bench

#endif
