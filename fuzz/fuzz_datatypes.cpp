// Fuzzes the built-in datatypes: the first byte picks a type, the rest is the
// lexical value. Besides memory safety it checks that every accepted value's
// canonical form is accepted again, compares equal to the value, and is its
// own canonical form; that the verdict of a built-in, which decides from the
// text when it can, is the verdict of a restriction that computes the value
// (or of the plain definition); and that the typed-value interface never
// throws.
#include "FuzzSupport.hpp"

#include <tarkelc/psvi/XSValue.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>
#include <tarkelc/util/XMLException.hpp>
#include <tarkelc/util/XMLDouble.hpp>
#include <tarkelc/util/XMLFloat.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/validators/datatype/DatatypeValidatorFactory.hpp>

#include <string>

using namespace tarkelc;
using tarkelc_fuzz::Input;

namespace {

const char16_t* const kTypes[] = {
    u"string",        u"boolean",      u"decimal",          u"float",
    u"double",        u"duration",     u"dateTime",         u"time",
    u"date",          u"gYearMonth",   u"gYear",            u"gMonthDay",
    u"gDay",          u"gMonth",       u"hexBinary",        u"base64Binary",
    u"anyURI",        u"QName",        u"NOTATION",         u"normalizedString",
    u"token",         u"language",     u"NMTOKEN",          u"NMTOKENS",
    u"Name",          u"NCName",       u"ID",               u"IDREF",
    u"IDREFS",        u"ENTITY",       u"ENTITIES",         u"integer",
    u"nonPositiveInteger", u"negativeInteger", u"long",     u"int",
    u"short",         u"byte",         u"nonNegativeInteger", u"unsignedLong",
    u"unsignedInt",   u"unsignedShort", u"unsignedByte",    u"positiveInteger",
    u"anySimpleType"};
const std::size_t kTypeCount = sizeof(kTypes) / sizeof(kTypes[0]);

template <typename F>
bool quietly(F&& f)
{
    try {
        f();
        return true;
    } catch (const OutOfMemoryException&) {
        throw;
    } catch (const XMLException&) {
        return false;
    }
}

std::u16string take(const XMLCh* text, MemoryManager* mm)
{
    std::u16string s = text ? std::u16string(text) : std::u16string();
    if (text)
        mm->deallocate(const_cast<XMLCh*>(text));
    return s;
}

// Restrictions whose facet makes validate compute what the built-in only
// checks: the value for double and float, the digit counts for decimal and
// integer. Made once; they live as long as the process.
struct GeneralPath {
    const char16_t* builtIn;
    const char16_t* facet;
    const char16_t* facetValue;
    DatatypeValidator* restricted;
};

GeneralPath gGeneralPaths[] = {
    {u"double", u"maxInclusive", u"INF", nullptr},
    {u"float", u"maxInclusive", u"INF", nullptr},
    {u"decimal", u"totalDigits", u"2147483647", nullptr},
    {u"integer", u"totalDigits", u"2147483647", nullptr},
};

void makeGeneralPaths()
{
    static DatatypeValidatorFactory* factory = new DatatypeValidatorFactory();
    for (GeneralPath& g : gGeneralPaths) {
        auto* facets = new RefHashTableOf<KVStringPair>(3, true);
        auto* pair = new KVStringPair(g.facet, g.facetValue);
        facets->put(pair->getKey(), pair);
        const std::u16string name = std::u16string(u"urn:fuzz,") + g.builtIn;
        g.restricted = factory->createDatatypeValidator(
            name.c_str(), DatatypeValidatorFactory::getBuiltInRegistry()->get(g.builtIn), facets,
            nullptr, false, 0, true);
    }
}

bool isNaN(const std::u16string& value, const char16_t* type, MemoryManager* mm)
{
    bool nan = false;
    quietly([&] {
        if (XMLString::equals(type, u"double"))
            nan = XMLDouble(value.c_str(), mm).getType() == XMLAbstractDoubleFloat::NaN;
        else
            nan = XMLFloat(value.c_str(), mm).getType() == XMLAbstractDoubleFloat::NaN;
    });
    return nan;
}

// The verdict of the built-in against the general path's.
void checkAgainstGeneralPath(const char16_t* type, const std::u16string& value, bool valid,
                             MemoryManager* mm)
{
    const XMLCh* text = value.c_str();
    if (XMLString::equals(type, u"token"))
        FUZZ_CHECK(valid == XMLString::isWSCollapsed(text));
    if (XMLString::equals(type, u"normalizedString"))
        FUZZ_CHECK(valid == XMLString::isWSReplaced(text));
    if (XMLString::equals(type, u"boolean"))
        FUZZ_CHECK(valid == (value == u"true" || value == u"false" || value == u"1" ||
                             value == u"0"));
    for (const GeneralPath& g : gGeneralPaths) {
        if (!XMLString::equals(type, g.builtIn))
            continue;
        const bool general = quietly([&] { g.restricted->validate(text, nullptr, mm); });
        // NaN is a value, but none within a bound.
        FUZZ_CHECK(general == valid || (valid && isNaN(value, type, mm)));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tarkelc_fuzz::initOnce();
    makeGeneralPaths();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tarkelc_fuzz::initOnce();
    Input in(data, size);
    const std::size_t pick = in.byte() % kTypeCount;
    const std::u16string value = tarkelc_fuzz::toText(in.all());
    MemoryManager* mm = XMLPlatformUtils::fgMemoryManager;

    DatatypeValidator* dv = DatatypeValidatorFactory::getBuiltInRegistry()->get(kTypes[pick]);
    FUZZ_CHECK(dv != nullptr);
    const bool valid = quietly([&] { dv->validate(value.c_str(), nullptr, mm); });
    checkAgainstGeneralPath(kTypes[pick], value, valid, mm);
    const XMLCh* canonicalText = dv->getCanonicalRepresentation(value.c_str(), mm, true);
    FUZZ_CHECK(valid == (canonicalText != nullptr));
    if (valid) {
        const std::u16string canonical = take(canonicalText, mm);
        FUZZ_CHECK(quietly([&] { dv->validate(canonical.c_str(), nullptr, mm); }));
        int order = 1;
        FUZZ_CHECK(quietly([&] { order = dv->compare(value.c_str(), canonical.c_str(), mm); }));
        FUZZ_CHECK(order == 0);
        const std::u16string again =
            take(dv->getCanonicalRepresentation(canonical.c_str(), mm, false), mm);
        FUZZ_CHECK(again == canonical);
    }

    // The typed-value interface reports every failure as a status.
    const XSValue::DataType dt = XSValue::getDataType(kTypes[pick]);
    XSValue::Status status;
    (void)XSValue::validate(value.c_str(), dt, status);
    XMLCh* xsCanonical = XSValue::getCanonicalRepresentation(value.c_str(), dt, status);
    if (xsCanonical) {
        const std::u16string canonical = take(xsCanonical, mm);
        XSValue::Status again;
        FUZZ_CHECK(XSValue::validate(canonical.c_str(), dt, again));
    }
    delete XSValue::getActualValue(value.c_str(), dt, status);
    return 0;
}
