#include <tarkelc/validators/datatype/DatatypeValidatorFactory.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/XMLInitializer.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/validators/datatype/AnySimpleTypeDatatypeValidator.hpp>
#include <tarkelc/validators/datatype/AnyURIDatatypeValidator.hpp>
#include <tarkelc/validators/datatype/Base64BinaryDatatypeValidator.hpp>
#include <tarkelc/validators/datatype/BooleanDatatypeValidator.hpp>
#include <tarkelc/validators/datatype/DateDatatypeValidator.hpp>
#include <tarkelc/validators/datatype/DateTimeDatatypeValidator.hpp>
#include <tarkelc/validators/datatype/DayDatatypeValidator.hpp>
#include <tarkelc/validators/datatype/DecimalDatatypeValidator.hpp>
#include <tarkelc/validators/datatype/DoubleDatatypeValidator.hpp>
#include <tarkelc/validators/datatype/DurationDatatypeValidator.hpp>
#include <tarkelc/validators/datatype/ENTITYDatatypeValidator.hpp>
#include <tarkelc/validators/datatype/FloatDatatypeValidator.hpp>
#include <tarkelc/validators/datatype/HexBinaryDatatypeValidator.hpp>
#include <tarkelc/validators/datatype/IDDatatypeValidator.hpp>
#include <tarkelc/validators/datatype/IDREFDatatypeValidator.hpp>
#include <tarkelc/validators/datatype/ListDatatypeValidator.hpp>
#include <tarkelc/validators/datatype/MonthDatatypeValidator.hpp>
#include <tarkelc/validators/datatype/MonthDayDatatypeValidator.hpp>
#include <tarkelc/validators/datatype/NCNameDatatypeValidator.hpp>
#include <tarkelc/validators/datatype/NOTATIONDatatypeValidator.hpp>
#include <tarkelc/validators/datatype/NameDatatypeValidator.hpp>
#include <tarkelc/validators/datatype/QNameDatatypeValidator.hpp>
#include <tarkelc/validators/datatype/StringDatatypeValidator.hpp>
#include <tarkelc/validators/datatype/TimeDatatypeValidator.hpp>
#include <tarkelc/validators/datatype/UnionDatatypeValidator.hpp>
#include <tarkelc/validators/datatype/YearDatatypeValidator.hpp>
#include <tarkelc/validators/datatype/YearMonthDatatypeValidator.hpp>

namespace tarkelc_3_1 {

RefHashTableOf<DatatypeValidator>* DatatypeValidatorFactory::fBuiltInRegistry = nullptr;
RefHashTableOf<XMLCanRepGroup, PtrHasher>* DatatypeValidatorFactory::fCanRepRegistry = nullptr;

namespace {

// Derived built-ins made by restriction or list, in creation order.
struct BuiltIn {
    const XMLCh* name;
    const XMLCh* base;
    bool list;
    const XMLCh* facets[4]; // key, value, key, value
};

const BuiltIn gDerivedBuiltIns[] = {
    {u"normalizedString", u"string", false, {u"whiteSpace", u"replace", nullptr, nullptr}},
    {u"token", u"normalizedString", false, {u"whiteSpace", u"collapse", nullptr, nullptr}},
    {u"Name", u"token", false, {nullptr, nullptr, nullptr, nullptr}},
    {u"NCName", u"Name", false, {nullptr, nullptr, nullptr, nullptr}},
    {u"NMTOKEN", u"token", false, {u"pattern", u"\\c+", u"whiteSpace", u"collapse"}},
    {u"NMTOKENS", u"NMTOKEN", true, {u"minLength", u"1", nullptr, nullptr}},
    {u"language", u"token", false,
     {u"pattern", u"([a-zA-Z]{1,8})(-[a-zA-Z0-9]{1,8})*", nullptr, nullptr}},
    {u"integer", u"decimal", false, {u"fractionDigits", u"0", u"pattern", u"[+\\-]?[0-9]+"}},
    {u"nonPositiveInteger", u"integer", false, {u"maxInclusive", u"0", nullptr, nullptr}},
    {u"negativeInteger", u"nonPositiveInteger", false, {u"maxInclusive", u"-1", nullptr, nullptr}},
    {u"long", u"integer", false,
     {u"maxInclusive", u"9223372036854775807", u"minInclusive", u"-9223372036854775808"}},
    {u"int", u"long", false,
     {u"maxInclusive", u"2147483647", u"minInclusive", u"-2147483648"}},
    {u"short", u"int", false, {u"maxInclusive", u"32767", u"minInclusive", u"-32768"}},
    {u"byte", u"short", false, {u"maxInclusive", u"127", u"minInclusive", u"-128"}},
    {u"nonNegativeInteger", u"integer", false, {u"minInclusive", u"0", nullptr, nullptr}},
    {u"unsignedLong", u"nonNegativeInteger", false,
     {u"maxInclusive", u"18446744073709551615", nullptr, nullptr}},
    {u"unsignedInt", u"unsignedLong", false, {u"maxInclusive", u"4294967295", nullptr, nullptr}},
    {u"unsignedShort", u"unsignedInt", false, {u"maxInclusive", u"65535", nullptr, nullptr}},
    {u"unsignedByte", u"unsignedShort", false, {u"maxInclusive", u"255", nullptr, nullptr}},
    {u"positiveInteger", u"nonNegativeInteger", false, {u"minInclusive", u"1", nullptr, nullptr}},
    {u"ID", u"NCName", false, {nullptr, nullptr, nullptr, nullptr}},
    {u"IDREF", u"NCName", false, {nullptr, nullptr, nullptr, nullptr}},
    {u"ENTITY", u"NCName", false, {nullptr, nullptr, nullptr, nullptr}},
    {u"IDREFS", u"IDREF", true, {u"minLength", u"1", nullptr, nullptr}},
    {u"ENTITIES", u"ENTITY", true, {u"minLength", u"1", nullptr, nullptr}},
};

bool hasFacet(const RefHashTableOf<KVStringPair>* facets, const XMLCh* name)
{
    return facets && facets->containsKey(name);
}

int primitiveKind(const DatatypeValidator* dv)
{
    const int kind = dv->getType();
    if (kind == DatatypeValidator::ID || kind == DatatypeValidator::IDREF ||
        kind == DatatypeValidator::ENTITY)
        return DatatypeValidator::String;
    return kind;
}

} // namespace

DatatypeValidatorFactory::DatatypeValidatorFactory(MemoryManager* const manager)
    : fUserDefinedRegistry(nullptr), fUserDefinedKeys(nullptr), fMemoryManager(manager)
{
}

DatatypeValidatorFactory::~DatatypeValidatorFactory() { cleanUp(); }

void DatatypeValidatorFactory::cleanUp()
{
    delete fUserDefinedRegistry;
    fUserDefinedRegistry = nullptr;
    delete fUserDefinedKeys;
    fUserDefinedKeys = nullptr;
}

void DatatypeValidatorFactory::resetRegistry()
{
    if (fUserDefinedRegistry)
        fUserDefinedRegistry->removeAll();
    if (fUserDefinedKeys)
        fUserDefinedKeys->removeAllElements();
}

void DatatypeValidatorFactory::reinitRegistry()
{
    delete fBuiltInRegistry;
    fBuiltInRegistry = nullptr;
    delete fCanRepRegistry;
    fCanRepRegistry = nullptr;
}

void DatatypeValidatorFactory::registerValidator(const XMLCh* const typeName,
                                                 DatatypeValidator* const validator,
                                                 const bool isUserDefined)
{
    if (isUserDefined) {
        // Each step that can fail comes before the registry owns the
        // validator, so that a failure leaves it to the caller alone.
        if (!fUserDefinedRegistry)
            fUserDefinedRegistry = new (fMemoryManager) UserRegistry(29, true, fMemoryManager);
        if (!fUserDefinedKeys)
            fUserDefinedKeys = new (fMemoryManager) RefArrayVectorOf<XMLCh>(16, true,
                                                                             fMemoryManager);
        validator->setTypeName(typeName);
        XMLCh* key = XMLString::replicate(typeName, fMemoryManager);
        ArrayJanitor<XMLCh> janKey(key, fMemoryManager);
        fUserDefinedKeys->addElement(key);
        janKey.release();
        fUserDefinedRegistry->put(key, validator);
    } else {
        // The key is the validator's own name, which lives as long as it.
        validator->setTypeName(typeName);
        fBuiltInRegistry->put(validator->getTypeLocalName(), validator);
    }
}

void DatatypeValidatorFactory::expandRegistryToFullSchemaSet()
{
    if (fBuiltInRegistry)
        return;
    MemoryManager* const mm = XMLPlatformUtils::fgMemoryManager;
    fBuiltInRegistry = new (mm) RefHashTableOf<DatatypeValidator>(109, true, mm);

    struct Primitive {
        const XMLCh* name;
        DatatypeValidator* (*make)(MemoryManager*);
    };
    static const Primitive primitives[] = {
        {u"string", [](MemoryManager* m) -> DatatypeValidator* {
             return new (m) StringDatatypeValidator(m);
         }},
        {u"NOTATION", [](MemoryManager* m) -> DatatypeValidator* {
             return new (m) NOTATIONDatatypeValidator(m);
         }},
        {u"anySimpleType", [](MemoryManager* m) -> DatatypeValidator* {
             return new (m) AnySimpleTypeDatatypeValidator(m);
         }},
        {u"boolean", [](MemoryManager* m) -> DatatypeValidator* {
             return new (m) BooleanDatatypeValidator(m);
         }},
        {u"decimal", [](MemoryManager* m) -> DatatypeValidator* {
             return new (m) DecimalDatatypeValidator(m);
         }},
        {u"hexBinary", [](MemoryManager* m) -> DatatypeValidator* {
             return new (m) HexBinaryDatatypeValidator(m);
         }},
        {u"base64Binary", [](MemoryManager* m) -> DatatypeValidator* {
             return new (m) Base64BinaryDatatypeValidator(m);
         }},
        {u"double", [](MemoryManager* m) -> DatatypeValidator* {
             return new (m) DoubleDatatypeValidator(m);
         }},
        {u"float", [](MemoryManager* m) -> DatatypeValidator* {
             return new (m) FloatDatatypeValidator(m);
         }},
        {u"anyURI", [](MemoryManager* m) -> DatatypeValidator* {
             return new (m) AnyURIDatatypeValidator(m);
         }},
        {u"QName", [](MemoryManager* m) -> DatatypeValidator* {
             return new (m) QNameDatatypeValidator(m);
         }},
        {u"dateTime", [](MemoryManager* m) -> DatatypeValidator* {
             return new (m) DateTimeDatatypeValidator(m);
         }},
        {u"date", [](MemoryManager* m) -> DatatypeValidator* {
             return new (m) DateDatatypeValidator(m);
         }},
        {u"time", [](MemoryManager* m) -> DatatypeValidator* {
             return new (m) TimeDatatypeValidator(m);
         }},
        {u"gDay", [](MemoryManager* m) -> DatatypeValidator* {
             return new (m) DayDatatypeValidator(m);
         }},
        {u"gMonth", [](MemoryManager* m) -> DatatypeValidator* {
             return new (m) MonthDatatypeValidator(m);
         }},
        {u"gMonthDay", [](MemoryManager* m) -> DatatypeValidator* {
             return new (m) MonthDayDatatypeValidator(m);
         }},
        {u"gYear", [](MemoryManager* m) -> DatatypeValidator* {
             return new (m) YearDatatypeValidator(m);
         }},
        {u"gYearMonth", [](MemoryManager* m) -> DatatypeValidator* {
             return new (m) YearMonthDatatypeValidator(m);
         }},
        {u"duration", [](MemoryManager* m) -> DatatypeValidator* {
             return new (m) DurationDatatypeValidator(m);
         }},
    };
    // Each validator is deleted again when registering it fails.
    auto registerBuiltIn = [this](const XMLCh* name, DatatypeValidator* dv) {
        Janitor<DatatypeValidator> janDv(dv);
        registerValidator(name, dv, false);
        janDv.release();
    };
    for (const Primitive& p : primitives)
        registerBuiltIn(p.name, p.make(mm));

    for (const BuiltIn& b : gDerivedBuiltIns) {
        DatatypeValidator* base = fBuiltInRegistry->get(b.base);
        if (XMLString::equals(b.name, u"Name")) {
            registerBuiltIn(b.name, new (mm) NameDatatypeValidator(base, nullptr, nullptr, 0, mm));
            continue;
        }
        if (XMLString::equals(b.name, u"NCName")) {
            registerBuiltIn(b.name, new (mm) NCNameDatatypeValidator(base, nullptr, nullptr, 0, mm));
            continue;
        }
        if (XMLString::equals(b.name, u"ID")) {
            registerBuiltIn(b.name, new (mm) IDDatatypeValidator(base, nullptr, nullptr, 0, mm));
            continue;
        }
        if (XMLString::equals(b.name, u"IDREF")) {
            registerBuiltIn(b.name, new (mm) IDREFDatatypeValidator(base, nullptr, nullptr, 0, mm));
            continue;
        }
        if (XMLString::equals(b.name, u"ENTITY")) {
            registerBuiltIn(b.name, new (mm) ENTITYDatatypeValidator(base, nullptr, nullptr, 0, mm));
            continue;
        }
        RefHashTableOf<KVStringPair>* facets = new (mm) RefHashTableOf<KVStringPair>(3, true, mm);
        Janitor<RefHashTableOf<KVStringPair>> janFacets(facets);
        for (int i = 0; i < 4 && b.facets[i]; i += 2) {
            KVStringPair* pair = new (mm) KVStringPair(b.facets[i], b.facets[i + 1], mm);
            Janitor<KVStringPair> janPair(pair);
            facets->put(pair->getKey(), pair);
            janPair.release();
        }
        createDatatypeValidator(b.name, base, janFacets.release(), nullptr, b.list, 0, false, mm);
    }
}

void DatatypeValidatorFactory::initCanRepRegistory()
{
    if (fCanRepRegistry)
        return;
    MemoryManager* const mm = XMLPlatformUtils::fgMemoryManager;
    fCanRepRegistry = new (mm) RefHashTableOf<XMLCanRepGroup, PtrHasher>(29, true, mm);
    struct Entry {
        const XMLCh* name;
        XMLCanRepGroup::CanRepGroup group;
    };
    static const Entry entries[] = {
        {u"decimal", XMLCanRepGroup::Decimal},
        {u"integer", XMLCanRepGroup::Decimal_Derived_signed},
        {u"long", XMLCanRepGroup::Decimal_Derived_signed},
        {u"int", XMLCanRepGroup::Decimal_Derived_signed},
        {u"short", XMLCanRepGroup::Decimal_Derived_signed},
        {u"byte", XMLCanRepGroup::Decimal_Derived_signed},
        {u"nonNegativeInteger", XMLCanRepGroup::Decimal_Derived_signed},
        {u"positiveInteger", XMLCanRepGroup::Decimal_Derived_signed},
        {u"negativeInteger", XMLCanRepGroup::Decimal_Derived_unsigned},
        {u"unsignedLong", XMLCanRepGroup::Decimal_Derived_unsigned},
        {u"unsignedInt", XMLCanRepGroup::Decimal_Derived_unsigned},
        {u"unsignedShort", XMLCanRepGroup::Decimal_Derived_unsigned},
        {u"unsignedByte", XMLCanRepGroup::Decimal_Derived_unsigned},
        {u"nonPositiveInteger", XMLCanRepGroup::Decimal_Derived_npi},
    };
    for (const Entry& e : entries) {
        DatatypeValidator* dv = fBuiltInRegistry ? fBuiltInRegistry->get(e.name) : nullptr;
        if (dv) {
            Janitor<XMLCanRepGroup> group(new (mm) XMLCanRepGroup(e.group));
            fCanRepRegistry->put(dv, group.get());
            group.release();
        }
    }
}

XMLCanRepGroup::CanRepGroup DatatypeValidatorFactory::getCanRepGroup(
    const DatatypeValidator* const validator)
{
    if (!validator || !fCanRepRegistry)
        return XMLCanRepGroup::String;
    for (const DatatypeValidator* dv = validator; dv; dv = dv->getBaseValidator()) {
        const XMLCanRepGroup* group = fCanRepRegistry->get(dv);
        if (group)
            return group->getGroup();
    }
    return XMLCanRepGroup::String;
}

DatatypeValidator* DatatypeValidatorFactory::getBuiltInBaseValidator(
    const DatatypeValidator* const validator)
{
    if (!fBuiltInRegistry)
        return nullptr;
    for (const DatatypeValidator* dv = validator; dv; dv = dv->getBaseValidator()) {
        DatatypeValidator* found = fBuiltInRegistry->get(dv->getTypeLocalName());
        if (found == dv)
            return found;
    }
    return nullptr;
}

DatatypeValidator* DatatypeValidatorFactory::getDatatypeValidator(const XMLCh* const dvType) const
{
    if (!dvType)
        return nullptr;
    if (fBuiltInRegistry) {
        DatatypeValidator* dv = fBuiltInRegistry->get(dvType);
        if (dv)
            return dv;
    }
    return fUserDefinedRegistry ? fUserDefinedRegistry->get(dvType) : nullptr;
}

DatatypeValidator* DatatypeValidatorFactory::createDatatypeValidator(
    const XMLCh* const typeName, DatatypeValidator* const baseValidator,
    RefHashTableOf<KVStringPair>* const facets, RefArrayVectorOf<XMLCh>* const enums,
    const bool isDerivedByList, const int finalSet, const bool isUserDefined,
    MemoryManager* const userManager)
{
    if (!baseValidator) {
        delete facets;
        delete enums;
        return nullptr;
    }
    MemoryManager* const manager = isUserDefined ? userManager : XMLPlatformUtils::fgMemoryManager;
    DatatypeValidator* created = nullptr;
    // Freed if the validator's own memory cannot be had.
    DatatypeValidator::PendingAdoption pending(facets, enums);
    if (isDerivedByList) {
        created = new (manager) ListDatatypeValidator(baseValidator, facets, enums, finalSet,
                                                      manager);
        created->setOrdered(DatatypeValidator::ORDERED_FALSE);
        created->setNumeric(false);
        const bool bounded = hasFacet(facets, DatatypeValidator::fgLength) ||
                             (hasFacet(facets, DatatypeValidator::fgMinLength) &&
                              hasFacet(facets, DatatypeValidator::fgMaxLength));
        created->setBounded(bounded);
        created->setFinite(bounded);
    } else {
        if (baseValidator->getType() != DatatypeValidator::String && facets &&
            facets->containsKey(DatatypeValidator::fgWhiteSpace))
            facets->removeKey(DatatypeValidator::fgWhiteSpace);
        created = baseValidator->newInstance(facets, enums, finalSet, manager);
        created->setOrdered(baseValidator->getOrdered());
        created->setNumeric(baseValidator->getNumeric());
        const RefHashTableOf<KVStringPair>* baseFacets = baseValidator->getFacets();
        const bool hasMin = hasFacet(facets, DatatypeValidator::fgMinInclusive) ||
                            hasFacet(facets, DatatypeValidator::fgMinExclusive) ||
                            hasFacet(baseFacets, DatatypeValidator::fgMinInclusive) ||
                            hasFacet(baseFacets, DatatypeValidator::fgMinExclusive);
        const bool hasMax = hasFacet(facets, DatatypeValidator::fgMaxInclusive) ||
                            hasFacet(facets, DatatypeValidator::fgMaxExclusive) ||
                            hasFacet(baseFacets, DatatypeValidator::fgMaxInclusive) ||
                            hasFacet(baseFacets, DatatypeValidator::fgMaxExclusive);
        created->setBounded(facets && hasMin && hasMax);
        bool finite;
        if (baseValidator->getFinite()) {
            finite = true;
        } else if (!facets) {
            finite = false;
        } else if (hasFacet(facets, DatatypeValidator::fgLength) ||
                   hasFacet(facets, DatatypeValidator::fgMaxLength) ||
                   hasFacet(facets, DatatypeValidator::fgTotalDigits)) {
            finite = true;
        } else {
            const int kind = created->getType();
            const bool gregorian = kind == DatatypeValidator::Date ||
                                   kind == DatatypeValidator::MonthDay ||
                                   kind == DatatypeValidator::YearMonth ||
                                   kind == DatatypeValidator::Year ||
                                   kind == DatatypeValidator::Month ||
                                   kind == DatatypeValidator::Day;
            if (!created->getBounded() && !gregorian)
                finite = false;
            else
                finite = hasFacet(facets, DatatypeValidator::fgFractionDigits);
        }
        created->setFinite(finite);
    }
    Janitor<DatatypeValidator> janCreated(created);
    registerValidator(typeName, created, isUserDefined);
    return janCreated.release();
}

DatatypeValidator* DatatypeValidatorFactory::createDatatypeValidator(
    const XMLCh* const typeName, RefVectorOf<DatatypeValidator>* const validators,
    const int finalSet, const bool isUserDefined, MemoryManager* const userManager)
{
    if (!validators)
        return nullptr;
    MemoryManager* const manager = isUserDefined ? userManager : XMLPlatformUtils::fgMemoryManager;
    UnionDatatypeValidator* created = nullptr;
    try {
        created = new (manager) UnionDatatypeValidator(validators, finalSet, manager);
    } catch (...) {
        // The union never came to own the members.
        delete validators;
        throw;
    }
    {
        Janitor<DatatypeValidator> janCreated(created);
        registerValidator(typeName, created, isUserDefined);
        janCreated.release();
    }

    const XMLSize_t count = validators->size();
    if (count == 0) {
        created->setOrdered(DatatypeValidator::ORDERED_PARTIAL);
        created->setNumeric(true);
        created->setBounded(true);
        created->setFinite(true);
        return created;
    }
    const DatatypeValidator* first = validators->elementAt(0);
    const int firstKind = primitiveKind(first);
    bool same = firstKind != DatatypeValidator::AnySimpleType;
    bool allUnordered = true;
    bool numeric = true;
    bool bounded = true;
    bool finite = true;
    for (XMLSize_t i = 0; i < count; ++i) {
        const DatatypeValidator* member = validators->elementAt(i);
        const bool sameKind = primitiveKind(member) == firstKind;
        same = same && sameKind;
        allUnordered = allUnordered && member->getOrdered() == DatatypeValidator::ORDERED_FALSE;
        numeric = numeric && member->getNumeric();
        bounded = bounded && member->getBounded() && sameKind;
        finite = finite && member->getFinite();
    }
    if (same)
        created->setOrdered(first->getOrdered());
    else
        created->setOrdered(allUnordered ? DatatypeValidator::ORDERED_FALSE
                                         : DatatypeValidator::ORDERED_PARTIAL);
    created->setNumeric(numeric);
    created->setBounded(bounded);
    created->setFinite(finite);
    return created;
}

// ---------------------------------------------------------------------------
// Process-wide registries
// ---------------------------------------------------------------------------
void XMLInitializer::initializeDatatypeValidatorFactory()
{
    DatatypeValidatorFactory* factory =
        new (XMLPlatformUtils::fgMemoryManager) DatatypeValidatorFactory();
    Janitor<DatatypeValidatorFactory> janFactory(factory);
    factory->expandRegistryToFullSchemaSet();
    factory->initCanRepRegistory();
}

void XMLInitializer::terminateDatatypeValidatorFactory()
{
    DatatypeValidatorFactory::reinitRegistry();
}

} // namespace tarkelc_3_1
