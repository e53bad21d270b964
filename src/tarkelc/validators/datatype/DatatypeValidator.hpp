// Base of every datatype validator: the properties of a simple type, its
// facets, its pattern, its name, and the operations each kind of type fills
// in (validate, compare, canonical form, derivation of a restriction).
#ifndef TARKELC_DATATYPEVALIDATOR_HPP
#define TARKELC_DATATYPEVALIDATOR_HPP

#include <tarkelc/util/KVStringPair.hpp>
#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/RefArrayVectorOf.hpp>
#include <tarkelc/util/RefHashTableOf.hpp>
#include <tarkelc/util/XMemory.hpp>
#include <tarkelc/util/XMLExceptMsgs.hpp>
#include <tarkelc/validators/datatype/ValidationContext.hpp>

namespace tarkelc_3_1 {

class RegularExpression;

class TARKELC_EXPORT DatatypeValidator : public XMemory {
public:
    // Facets and enumerations handed to a validator being made: freed here
    // when the validator's memory could not be had, so that its constructor
    // never ran to adopt them. The base constructor marks them adopted.
    class PendingAdoption {
    public:
        PendingAdoption(RefHashTableOf<KVStringPair>* facets, RefArrayVectorOf<XMLCh>* enums);
        ~PendingAdoption();
        void adopted();
        // Marks the innermost adoption under way done: for code that frees
        // what it was handed itself, without making a validator.
        static void currentAdopted();

    private:
        PendingAdoption(const PendingAdoption&) = delete;
        PendingAdoption& operator=(const PendingAdoption&) = delete;
        RefHashTableOf<KVStringPair>* fFacets;
        RefArrayVectorOf<XMLCh>* fEnums;
        PendingAdoption* fOuter;
    };

    enum ValidatorType {
        String,
        AnyURI,
        QName,
        Name,
        NCName,
        Boolean,
        Float,
        Double,
        Decimal,
        HexBinary,
        Base64Binary,
        Duration,
        DateTime,
        Date,
        Time,
        MonthDay,
        YearMonth,
        Year,
        Month,
        Day,
        ID,
        IDREF,
        ENTITY,
        NOTATION,
        List,
        Union,
        AnySimpleType,
        UnKnown
    };

    // Facet bits, for the facets a type defines and those it fixes.
    enum {
        FACET_LENGTH = 0x0001,
        FACET_MINLENGTH = 0x0002,
        FACET_MAXLENGTH = 0x0004,
        FACET_PATTERN = 0x0008,
        FACET_ENUMERATION = 0x0010,
        FACET_MAXINCLUSIVE = 0x0020,
        FACET_MAXEXCLUSIVE = 0x0040,
        FACET_MININCLUSIVE = 0x0080,
        FACET_MINEXCLUSIVE = 0x0100,
        FACET_TOTALDIGITS = 0x0200,
        FACET_FRACTIONDIGITS = 0x0400,
        FACET_WHITESPACE = 0x4000
    };

    enum { PRESERVE = 0, REPLACE = 1, COLLAPSE = 2 };

    // Whether and how the value space is ordered.
    enum ORDERING { ORDERED_FALSE = 0, ORDERED_PARTIAL = 1, ORDERED_TOTAL = 2 };

    // Derivation by restriction, in the final-set bits.
    enum { DERIVATION_RESTRICTION = 4 };

    virtual ~DatatypeValidator();

    virtual bool isAtomic() const { return true; }
    virtual const RefArrayVectorOf<XMLCh>* getEnumString() const = 0;

    // A copy of `rawData` (the subclasses give the canonical text), from
    // `memMgr` or else the validator's manager; with `toValidate`, null when
    // the text is not valid.
    virtual const XMLCh* getCanonicalRepresentation(const XMLCh* const rawData,
                                                    MemoryManager* const memMgr = nullptr,
                                                    bool toValidate = false) const;

    // Raises InvalidDatatypeValueException (or the value classes'
    // exceptions) when `content` is not a value of the type.
    virtual void validate(const XMLCh* const content, ValidationContext* const context = nullptr,
                          MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) = 0;

    virtual bool isSubstitutableBy(const DatatypeValidator* const toCheck) const;

    // Order of two texts of the type; the base version compares code units.
    virtual int compare(const XMLCh* const value1, const XMLCh* const value2,
                        MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);

    // A validator of this validator's class restricting it; takes over the
    // facet table and the enumeration, also on failure.
    virtual DatatypeValidator* newInstance(RefHashTableOf<KVStringPair>* const facets,
                                           RefArrayVectorOf<XMLCh>* const enums,
                                           const int finalSet,
                                           MemoryManager* const manager) = 0;

    bool getAnonymous() const { return fAnonymous; }
    bool getFinite() const { return fFinite; }
    bool getBounded() const { return fBounded; }
    bool getNumeric() const { return fNumeric; }
    short getWSFacet() const { return fWhiteSpace; }
    int getFinalSet() const { return fFinalSet; }
    int getFacetsDefined() const { return fFacetsDefined; }
    int getFixed() const { return fFixed; }
    ValidatorType getType() const { return fType; }
    ORDERING getOrdered() const { return fOrdered; }
    DatatypeValidator* getBaseValidator() const { return fBaseValidator; }
    RefHashTableOf<KVStringPair>* getFacets() const { return fFacets; }
    const XMLCh* getPattern() const { return fPattern; }
    RegularExpression* getRegex() const { return fRegex; }
    const XMLCh* getTypeName() const { return fTypeName; }
    const XMLCh* getTypeLocalName() const { return fTypeLocalName; }
    const XMLCh* getTypeUri() const { return fTypeUri; }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

    void setAnonymous() { fAnonymous = true; }
    void setFinite(bool value) { fFinite = value; }
    void setBounded(bool value) { fBounded = value; }
    void setNumeric(bool value) { fNumeric = value; }
    void setWhiteSpace(short newValue) { fWhiteSpace = newValue; }
    void setFinalSet(int value) { fFinalSet = value; }
    void setFacetsDefined(int facets) { fFacetsDefined |= facets; }
    void setFixed(int fixed) { fFixed |= fixed; }
    void setOrdered(ORDERING value) { fOrdered = value; }
    // Frees the previous pattern and expression, copies the text and
    // compiles it.
    void setPattern(const XMLCh* pattern);
    void setTypeName(const XMLCh* const typeName);
    void setTypeName(const XMLCh* const name, const XMLCh* const uri);

    // Whether the type's pattern matches the whole of `content`.
    bool matchesPattern(const XMLCh* const content, MemoryManager* const manager) const;
    // Raises InvalidDatatypeValueException when the type has a pattern that
    // `content` does not match.
    void checkPattern(const XMLCh* const content, MemoryManager* const manager) const
    {
        if (!(fFacetsDefined & FACET_PATTERN) || !fPattern)
            return;
        // The integers' pattern runs on every integer value: inline.
        if (fOwnPattern == IntegerPattern ? !matchesInteger(content)
                                          : !matchesPattern(content, manager))
            failPattern(content, manager);
    }

    static const XMLCh* getWSstring(const short theType);
    // Whether `text` is a language tag: letters 1 to 8, then any number of
    // '-' and 1 to 8 letters or digits.
    static bool isLanguageTag(const XMLCh* const text);

    // The XML Schema namespace and the facet names of the facet tables.
    static const XMLCh fgSchemaURI[];
    static const XMLCh fgLength[];
    static const XMLCh fgMinLength[];
    static const XMLCh fgMaxLength[];
    static const XMLCh fgPattern[];
    static const XMLCh fgEnumeration[];
    static const XMLCh fgMaxInclusive[];
    static const XMLCh fgMaxExclusive[];
    static const XMLCh fgMinInclusive[];
    static const XMLCh fgMinExclusive[];
    static const XMLCh fgTotalDigits[];
    static const XMLCh fgFractionDigits[];
    static const XMLCh fgWhiteSpace[];
    static const XMLCh fgFixed[];
    static const XMLCh fgPreserve[];
    static const XMLCh fgReplace[];
    static const XMLCh fgCollapse[];

protected:
    DatatypeValidator(DatatypeValidator* const baseValidator,
                      RefHashTableOf<KVStringPair>* const facets, const int finalSet,
                      const ValidatorType type,
                      MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);

    void setType(ValidatorType theType) { fType = theType; }
    void setBaseValidator(DatatypeValidator* const validator)
    {
        fBaseValidator = validator;
        fBaseChecks = baseChecksOf(validator);
    }
    // Whether the value checks of `base` and its own bases can reject a text.
    static bool baseChecksOf(const DatatypeValidator* const base)
    {
        return base && (base->fBaseChecks ||
                        ((base->fFacetsDefined & FACET_PATTERN) && base->fPattern) ||
                        base->fType == List || base->fType == Union);
    }
    // Deletes the facet table (the destructor does it too).
    void cleanUp();
    // The value of the "fixed" key of a facet table, as facet bits.
    int parseFixed(const XMLCh* value, MemoryManager* const manager) const;
    // A facet holding a non-negative integer of any size. Values beyond what
    // a text can hold are kept as the largest size, which orders the same
    // against every real length or digit count.
    static XMLSize_t parseFacetSize(const XMLCh* value, XMLExcepts::Codes invalid,
                                    XMLExcepts::Codes negative, MemoryManager* const manager);
    // The error of a text the pattern does not match.
    [[noreturn]] void failPattern(const XMLCh* const content, MemoryManager* const manager) const;
    // Whether `text` matches [+\-]?[0-9]+. The sign, there or not at random,
    // is skipped without a branch.
    static bool matchesInteger(const XMLCh* const text)
    {
        const XMLCh* p = text;
        p += (*p == u'+') | (*p == u'-');
        const XMLCh* const digits = p;
        while (static_cast<unsigned>(*p) - u'0' < 10u)
            ++p;
        return p != digits && *p == 0;
    }
    // Whether validate accepts `rawData` (for the canonical forms asked to
    // validate first, which return null rather than throw).
    bool isValidQuietly(const XMLCh* const rawData, MemoryManager* const manager) const;
    // A copy of `text` from `manager`, or the validator's manager when null.
    XMLCh* copyText(const XMLCh* text, MemoryManager* const manager) const;

    bool fAnonymous;
    bool fFinite;
    bool fBounded;
    bool fNumeric;
    short fWhiteSpace;
    int fFinalSet;
    int fFacetsDefined;
    int fFixed;
    ValidatorType fType;
    ORDERING fOrdered;
    DatatypeValidator* fBaseValidator;
    RefHashTableOf<KVStringPair>* fFacets;
    XMLCh* fPattern;
    RegularExpression* fRegex;
    XMLCh* fTypeName;
    const XMLCh* fTypeLocalName;
    const XMLCh* fTypeUri;
    MemoryManager* fMemoryManager;
    // The patterns of the built-in types, matched by hand: they run on every
    // integer, NMTOKEN and language value.
    enum OwnPattern { NoOwnPattern = 0, NmtokenPattern, LanguagePattern, IntegerPattern };
    static bool matchOwnPattern(int which, const XMLCh* text);
    // Whether this type's own pattern is the integers' one, so that a text
    // it accepted is digits with at most a sign.
    bool hasIntegerPattern() const
    {
        return fOwnPattern == IntegerPattern && (fFacetsDefined & FACET_PATTERN);
    }

    // Which of the library's own patterns fPattern is (0: none of them);
    // those are matched by hand instead of by the expression engine.
    int fOwnPattern;
    // Whether checking a value against the base chain can fail at all: some
    // ancestor has a pattern, or is a list or a union. When not, validate
    // skips the walk up the chain (the facets of a validator never change
    // once it is made, and its base is complete before it).
    bool fBaseChecks;

private:
    DatatypeValidator(const DatatypeValidator&) = delete;
    DatatypeValidator& operator=(const DatatypeValidator&) = delete;
};

} // namespace tarkelc_3_1

#endif
