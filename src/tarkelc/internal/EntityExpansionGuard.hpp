// The bound on the text that entity expansion may produce, so that a small
// document cannot make the parser build an enormous one (nested entities
// each referring several times to the next). Past a free allowance, the
// characters produced may not exceed a factor times the bytes read from the
// document and its external entities. Every expansion costs at least
// kMinimumCost, so references to empty entities count too.
//
// The scanners charge each entity they push (nested ones included, as each
// is pushed) and tell the guard how far into its input the innermost
// external entity has read.
#ifndef TARKELC_ENTITYEXPANSIONGUARD_HPP
#define TARKELC_ENTITYEXPANSIONGUARD_HPP

#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

class XMLScanner;

class TARKELC_EXPORT EntityExpansionGuard : public XMemory {
public:
    static constexpr XMLUInt64 kDefaultAllowance = 8 * 1024 * 1024;
    static constexpr XMLUInt64 kDefaultFactor = 100;
    static constexpr XMLUInt64 kMinimumCost = 20;
    // What one expansion of an external entity costs, whatever its text:
    // each opens a resource and a reader of its own, and the same entities
    // referring to each other in turn (without recursion) would otherwise
    // fan out without bound, every read counting as fresh input.
    static constexpr XMLUInt64 kExternalCost = 4096;
    // Entities open one inside another at most (each open entity holds a
    // reader with its buffers).
    static constexpr XMLSize_t kMaxDepth = 256;

    EntityExpansionGuard() = default;

    // For a new parse: nothing produced, nothing read.
    void reset()
    {
        fExpanded = 0;
        fInput = 0;
    }
    void setEnabled(bool enabled) { fEnabled = enabled; }
    bool getEnabled() const { return fEnabled; }
    void setLimits(XMLUInt64 factor, XMLUInt64 allowance)
    {
        fFactor = factor;
        fAllowance = allowance;
    }
    XMLUInt64 getFactor() const { return fFactor; }
    XMLUInt64 getAllowance() const { return fAllowance; }

    // The input read so far has reached `bytes` (the largest figure counts).
    void noteInput(XMLUInt64 bytes)
    {
        if (bytes > fInput)
            fInput = bytes;
    }
    // One expansion of `length` characters; false once the text produced
    // passes the limit.
    bool charge(XMLUInt64 length)
    {
        fExpanded += length < kMinimumCost ? kMinimumCost : length;
        return !fEnabled || fExpanded <= limit();
    }

    // What the scanners call for each entity they push: notes the input
    // the scanner's innermost external entity has read and charges the
    // expansion; past the limit, or with entities nested deeper than
    // kMaxDepth, it reports the fatal error and ends the parse (throws the
    // error code).
    void chargeOrStop(XMLScanner& scanner, XMLUInt64 length);

    XMLUInt64 getExpanded() const { return fExpanded; }
    XMLUInt64 getInput() const { return fInput; }
    XMLUInt64 limit() const
    {
        // Saturates rather than wraps for huge inputs or factors.
        const XMLUInt64 scaled =
            fFactor && fInput > (~XMLUInt64(0) - fAllowance) / fFactor ? ~XMLUInt64(0)
                                                                        : fInput * fFactor;
        return scaled > ~XMLUInt64(0) - fAllowance ? ~XMLUInt64(0) : scaled + fAllowance;
    }

private:
    bool fEnabled = true;
    XMLUInt64 fFactor = kDefaultFactor;
    XMLUInt64 fAllowance = kDefaultAllowance;
    XMLUInt64 fExpanded = 0;
    XMLUInt64 fInput = 0;
};

} // namespace tarkelc_3_1

#endif
