/*
 * Turns static range tables and category runs into RangeToken sets and hands them to a
 * RangeTokenMap under fixed names. Work goes in two phases: initializeKeywordMap registers a
 * factory's names, then buildRanges creates the sets through the map's TokenFactory and stores
 * them with setRangeToken. The order matters, because setRangeToken throws for a name that was not
 * registered. Each phase has a flag in the base class that turns repeated calls into no-ops, and
 * the flag is set last, so a call that threw partway can be run again. Complements are mostly left
 * for the map to derive.
 */
#include <tarkelc/util/regx/RangeFactory.hpp>

#include <tarkelc/util/regx/RangeTokenMap.hpp>
#include <tarkelc/util/regx/TokenFactory.hpp>
#include <tarkelc/util/regx/UnicodePropsData.hpp>
#include <tarkelc/util/regx/XMLUniCharacter.hpp>

#include <initializer_list>

namespace tarkelc_3_1 {

namespace {

// These four must match the category names that RangeTokenMap.cpp registers under its own
// constants. addKeywordMap looks the category up by text and throws when it is not found.
const XMLCh kXML[] = u"XML";
const XMLCh kASCII[] = u"ASCII";
const XMLCh kUnicode[] = u"UNICODE";
const XMLCh kBlock[] = u"BLOCK";

const XMLCh kXMLSpace[] = u"xml:isSpace";
const XMLCh kXMLDigit[] = u"xml:isDigit";
const XMLCh kXMLNameChar[] = u"xml:isNameChar";
const XMLCh kXMLInitialNameChar[] = u"xml:isInitialNameChar";
const XMLCh kXMLWord[] = u"xml:isWord";

const XMLCh kASCIISpace[] = u"ascii:isSpace";
const XMLCh kASCIIDigit[] = u"ascii:isDigit";
const XMLCh kASCIIWord[] = u"ascii:isWord";
const XMLCh kASCIIXDigit[] = u"ascii:isXDigit";
const XMLCh kASCIIAscii[] = u"ascii:isAscii";

// In the order of XMLUniCharacter's category numbers.
const XMLCh* const kCategoryNames[30] = {
    u"Cn", u"Lu", u"Ll", u"Lt", u"Lm", u"Lo", u"Mn", u"Me", u"Mc", u"Nd",
    u"Nl", u"No", u"Zs", u"Zl", u"Zp", u"Cc", u"Cf", u"Co", u"Cs", u"Pd",
    u"Ps", u"Pe", u"Pc", u"Po", u"Sm", u"Sc", u"Sk", u"So", u"Pi", u"Pf"};
// The major category of each general one: index into kMajorNames.
const int kMajorOf[30] = {4, 0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3,
                          4, 4, 4, 4, 5, 5, 5, 5, 5, 6, 6, 6, 6, 5, 5};
// Indexed by the values of kMajorOf. Nd is category 9, for example, and kMajorOf[9] is 2, which
// selects N.
const XMLCh* const kMajorNames[7] = {u"L", u"M", u"N", u"Z", u"C", u"P", u"S"};

const XMLCh kAll[] = u"ALL";
const XMLCh kIsAlpha[] = u"IsAlpha";
const XMLCh kIsAlnum[] = u"IsAlnum";
const XMLCh kIsWord[] = u"IsWord";
const XMLCh kAssigned[] = u"ASSIGNED";
const XMLCh kIsSpace[] = u"IsSpace";

// Here count is the number of pairs, not of values, so pairs must hold 2 * count entries. Both
// ends of a pair are inclusive.
RangeToken* rangesFrom(TokenFactory* f, const XMLInt32* pairs, XMLSize_t count)
{
    RangeToken* tok = f->createRange();
    for (XMLSize_t i = 0; i < count; ++i)
        tok->addRange(pairs[2 * i], pairs[2 * i + 1]);
    return tok;
}

// Calls fn(start, end, category) for each run of the BMP category table.
template <class Fn> void forEachCategoryRun(Fn fn)
{
    using namespace regxdata;
    for (XMLSize_t i = 0; i < kCategoryRunCount; ++i) {
        const XMLInt32 start = kCategoryRunStart[i];
        // The table stores starts only, so a run ends just before the next one begins: starts 0x41
        // and 0x5B would give the run 0x41 to 0x5A. The last run has no successor and is closed at
        // 0xFFFF.
        const XMLInt32 end = i + 1 < kCategoryRunCount ? kCategoryRunStart[i + 1] - 1 : 0xFFFF;
        fn(start, end, kCategoryRunType[i]);
    }
}

} // namespace

// ---------------------------------------------------------------------------
void XMLRangeFactory::initializeKeywordMap(RangeTokenMap* map)
{
    if (fKeywordsInitialized)
        return;
    for (const XMLCh* name : {kXMLSpace, kXMLDigit, kXMLWord, kXMLNameChar, kXMLInitialNameChar})
        map->addKeywordMap(name, kXML);
    fKeywordsInitialized = true;
}

void XMLRangeFactory::buildRanges(RangeTokenMap* map)
{
    // The map calls this with its mutex held; neither this flag nor setRangeToken takes a lock of
    // its own.
    if (fRangesCreated)
        return;
    using namespace regxdata;
    TokenFactory* f = map->getTokenFactory();

    RangeToken* space = f->createRange();
    space->addRange(0x9, 0xA);
    space->addRange(0xD, 0xD);
    space->addRange(0x20, 0x20);
    map->setRangeToken(kXMLSpace, space);

    map->setRangeToken(kXMLDigit, rangesFrom(f, kXMLDigitRanges, kXMLDigitRangeCount));
    map->setRangeToken(kXMLNameChar, rangesFrom(f, kXMLNameCharRanges, kXMLNameCharRangeCount));
    map->setRangeToken(kXMLInitialNameChar,
                       rangesFrom(f, kXMLInitialNameCharRanges, kXMLInitialNameCharRangeCount));

    // Word characters: all but the BMP punctuation, separators and others.
    RangeToken* nonWord = f->createRange();
    // Majors 3, 4 and 5 are Z, C and P in kMajorNames. Collecting what is excluded leaves letters,
    // marks, numbers and symbols as word characters.
    forEachCategoryRun([&](XMLInt32 s, XMLInt32 e, unsigned char cat) {
        const int major = kMajorOf[cat];
        if (major == 3 || major == 4 || major == 5)
            nonWord->addRange(s, e);
    });
    nonWord->compactRanges();
    // The runs stop at 0xFFFF but the complement extends to UTF16_MAX, so code points from 0x10000
    // up count as word characters here.
    map->setRangeToken(kXMLWord, RangeToken::complementRanges(nonWord, f), false);
    // The excluded set is already at hand, so it is stored as the complement and the map does not
    // have to derive one.
    map->setRangeToken(kXMLWord, nonWord, true);
    fRangesCreated = true;
}

// ---------------------------------------------------------------------------
void ASCIIRangeFactory::initializeKeywordMap(RangeTokenMap* map)
{
    if (fKeywordsInitialized)
        return;
    for (const XMLCh* name : {kASCIISpace, kASCIIDigit, kASCIIWord, kASCIIXDigit, kASCIIAscii})
        map->addKeywordMap(name, kASCII);
    fKeywordsInitialized = true;
}

void ASCIIRangeFactory::buildRanges(RangeTokenMap* map)
{
    if (fRangesCreated)
        return;
    TokenFactory* f = map->getTokenFactory();
    RangeToken* tok = f->createRange();
    tok->addRange(0x9, 0xA);
    // Starting at 0xC adds the form feed, which xml:isSpace leaves out. 0xB stays outside both
    // sets.
    tok->addRange(0xC, 0xD);
    tok->addRange(0x20, 0x20);
    map->setRangeToken(kASCIISpace, tok);

    tok = f->createRange();
    tok->addRange('0', '9');
    map->setRangeToken(kASCIIDigit, tok);

    tok = f->createRange();
    // Ranges are added in ascending code order ('_' is 0x5F, between 'Z' and 'a'), so addRange
    // keeps the token sorted and compacted without a later sort.
    tok->addRange('0', '9');
    tok->addRange('A', 'Z');
    tok->addRange('_', '_');
    tok->addRange('a', 'z');
    map->setRangeToken(kASCIIWord, tok);

    tok = f->createRange();
    tok->addRange('0', '9');
    tok->addRange('A', 'F');
    tok->addRange('a', 'f');
    map->setRangeToken(kASCIIXDigit, tok);

    tok = f->createRange();
    tok->addRange(0, 0x7F);
    map->setRangeToken(kASCIIAscii, tok);
    fRangesCreated = true;
}

// ---------------------------------------------------------------------------
void UnicodeRangeFactory::initializeKeywordMap(RangeTokenMap* map)
{
    if (fKeywordsInitialized)
        return;
    // Registered names share one table across categories, and a name that is already there keeps
    // its first category.
    for (const XMLCh* name : kCategoryNames)
        map->addKeywordMap(name, kUnicode);
    for (const XMLCh* name : kMajorNames)
        map->addKeywordMap(name, kUnicode);
    for (const XMLCh* name : {kAll, kIsAlpha, kIsAlnum, kIsWord, kAssigned, kIsSpace})
        map->addKeywordMap(name, kUnicode);
    fKeywordsInitialized = true;
}

void UnicodeRangeFactory::buildRanges(RangeTokenMap* map)
{
    if (fRangesCreated)
        return;
    TokenFactory* f = map->getTokenFactory();
    // The arrays are indexed by category number and by kMajorOf value. They only hold pointers for
    // the length of this call; the sets themselves stay reachable through the map.
    RangeToken* cats[30];
    RangeToken* majors[7];
    for (RangeToken*& t : cats)
        t = f->createRange();
    for (RangeToken*& t : majors)
        t = f->createRange();
    // One pass fills both levels. A run of category 9 goes into Nd and, through kMajorOf[9] = 2,
    // into N as well.
    forEachCategoryRun([&](XMLInt32 s, XMLInt32 e, unsigned char cat) {
        cats[cat]->addRange(s, e);
        majors[kMajorOf[cat]]->addRange(s, e);
    });
    // Code points beyond the BMP have no category here: they are unassigned.
    cats[XMLUniCharacter::UNASSIGNED]->addRange(0x10000, Token::UTF16_MAX);
    // Index 4 is C, the major category of Cn. Both sets need the upper range, or C would no longer
    // contain all of Cn.
    majors[4]->addRange(0x10000, Token::UTF16_MAX);
    for (int i = 0; i < 30; ++i) {
        // The category sets have to be complete by this point, since the derived classes below
        // copy from them.
        cats[i]->compactRanges();
        map->setRangeToken(kCategoryNames[i], cats[i]);
    }
    for (int i = 0; i < 7; ++i) {
        majors[i]->compactRanges();
        map->setRangeToken(kMajorNames[i], majors[i]);
    }

    RangeToken* tok = f->createRange();
    tok->addRange(0, Token::UTF16_MAX);
    map->setRangeToken(kAll, tok);

    RangeToken* alpha = f->createRange();
    // mergeRanges copies the ranges, so the category sets are left as they were. Three of the
    // letter categories go in, which makes IsAlpha narrower than L.
    alpha->mergeRanges(cats[XMLUniCharacter::UPPERCASE_LETTER]);
    alpha->mergeRanges(cats[XMLUniCharacter::LOWERCASE_LETTER]);
    alpha->mergeRanges(cats[XMLUniCharacter::OTHER_LETTER]);
    map->setRangeToken(kIsAlpha, alpha);

    RangeToken* alnum = f->createRange();
    alnum->mergeRanges(alpha);
    alnum->mergeRanges(cats[XMLUniCharacter::DECIMAL_DIGIT_NUMBER]);
    map->setRangeToken(kIsAlnum, alnum);

    RangeToken* word = f->createRange();
    word->mergeRanges(alnum);
    // The underscore lies below ranges already present, so addRange appends it out of order and
    // marks the token unsorted. compactRanges then sorts it into place.
    word->addRange('_', '_');
    word->compactRanges();
    map->setRangeToken(kIsWord, word);

    // Cn includes everything from 0x10000 up, so ASSIGNED holds BMP code points only.
    map->setRangeToken(kAssigned,
                       RangeToken::complementRanges(cats[XMLUniCharacter::UNASSIGNED], f));

    RangeToken* space = f->createRange();
    space->mergeRanges(cats[XMLUniCharacter::SPACE_SEPARATOR]);
    space->mergeRanges(cats[XMLUniCharacter::LINE_SEPARATOR]);
    map->setRangeToken(kIsSpace, space);
    fRangesCreated = true;
}

// ---------------------------------------------------------------------------
void BlockRangeFactory::initializeKeywordMap(RangeTokenMap* map)
{
    if (fKeywordsInitialized)
        return;
    using namespace regxdata;
    for (XMLSize_t i = 0; i < kBlockCount; ++i)
        map->addKeywordMap(kBlocks[i].name, kBlock);
    fKeywordsInitialized = true;
}

void BlockRangeFactory::buildRanges(RangeTokenMap* map)
{
    if (fRangesCreated)
        return;
    using namespace regxdata;
    TokenFactory* f = map->getTokenFactory();
    for (XMLSize_t i = 0; i < kBlockCount; ++i) {
        const BlockEntry& b = kBlocks[i];
        // firstPair and pairCount count pairs while kBlockRanges is a flat array, hence the factor
        // of two. With firstPair 3 and pairCount 2, the values at indexes 6 to 9 are read.
        map->setRangeToken(b.name, rangesFrom(f, kBlockRanges + 2 * b.firstPair, b.pairCount));
    }
    fRangesCreated = true;
}

} // namespace tarkelc_3_1
