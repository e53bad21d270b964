#include <tarkelc/validators/datatype/BooleanDatatypeValidator.hpp>
#include <tarkelc/util/InvalidDatatypeFacetException.hpp>
#include <tarkelc/util/InvalidDatatypeValueException.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

namespace {

const XMLCh gFalse[] = u"false";
const XMLCh gTrue[] = u"true";
const XMLCh gZero[] = u"0";
const XMLCh gOne[] = u"1";

// 0 for false, 1 for true, -1 for anything else.
int truthOf(const XMLCh* text)
{
    if (XMLString::equals(text, gFalse) || XMLString::equals(text, gZero))
        return 0;
    if (XMLString::equals(text, gTrue) || XMLString::equals(text, gOne))
        return 1;
    return -1;
}

} // namespace

BooleanDatatypeValidator::BooleanDatatypeValidator(MemoryManager* const manager)
    : DatatypeValidator(nullptr, nullptr, 0, Boolean, manager)
{
    setFinite(true);
}

BooleanDatatypeValidator::BooleanDatatypeValidator(DatatypeValidator* const baseValidator,
                                                   RefHashTableOf<KVStringPair>* const facets,
                                                   RefArrayVectorOf<XMLCh>* const enums,
                                                   const int finalSet,
                                                   MemoryManager* const manager)
    : DatatypeValidator(baseValidator, facets, finalSet, Boolean, manager)
{
    setFinite(true);
    if (enums) {
        delete enums;
        ThrowXMLwithMemMgr1(InvalidDatatypeFacetException, XMLExcepts::InvalidFacetTag,
                            fgEnumeration, manager);
    }
    if (facets) {
        RefHashTableOfEnumerator<KVStringPair> e(facets);
        while (e.hasMoreElements()) {
            KVStringPair& pair = e.nextElement();
            if (XMLString::equals(pair.getKey(), fgPattern)) {
                setPattern(pair.getValue());
                setFacetsDefined(FACET_PATTERN);
            } else {
                ThrowXMLwithMemMgr1(InvalidDatatypeFacetException, XMLExcepts::InvalidFacetTag,
                                    pair.getKey(), manager);
            }
        }
    }
}

BooleanDatatypeValidator::~BooleanDatatypeValidator() = default;

DatatypeValidator* BooleanDatatypeValidator::newInstance(
    RefHashTableOf<KVStringPair>* const facets, RefArrayVectorOf<XMLCh>* const enums,
    const int finalSet, MemoryManager* const manager)
{
    return new (manager) BooleanDatatypeValidator(this, facets, enums, finalSet, manager);
}

void BooleanDatatypeValidator::checkContent(const XMLCh* const content,
                                            ValidationContext* const context, bool asBase,
                                            MemoryManager* const manager)
{
    if (fBaseValidator)
        static_cast<BooleanDatatypeValidator*>(fBaseValidator)
            ->checkContent(content, context, true, manager);
    checkPattern(content, manager);
    if (asBase)
        return;
    if (truthOf(content) < 0)
        ThrowXMLwithMemMgr2(InvalidDatatypeValueException, XMLExcepts::ValueIsInvalid, content,
                            u"boolean", manager);
}

void BooleanDatatypeValidator::validate(const XMLCh* const content,
                                        ValidationContext* const context,
                                        MemoryManager* const manager)
{
    checkContent(content, context, false, manager);
}

int BooleanDatatypeValidator::compare(const XMLCh* const value1, const XMLCh* const value2,
                                      MemoryManager* const)
{
    const int left = truthOf(value1);
    if (left < 0)
        return 1;
    return truthOf(value2) == left ? 0 : 1;
}

const XMLCh* BooleanDatatypeValidator::getCanonicalRepresentation(const XMLCh* const rawData,
                                                                  MemoryManager* const memMgr,
                                                                  bool toValidate) const
{
    MemoryManager* const toUse = memMgr ? memMgr : fMemoryManager;
    if (toValidate && !isValidQuietly(rawData, toUse))
        return nullptr;
    return XMLString::replicate(truthOf(rawData) == 0 ? gFalse : gTrue, toUse);
}

} // namespace tarkelc_3_1
