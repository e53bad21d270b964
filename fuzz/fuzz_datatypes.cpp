// Fuzzes the built-in datatypes: the first byte picks a type, the rest is the
// lexical value. Besides memory safety it checks that every accepted value's
// canonical form is accepted again, compares equal to the value, and is its
// own canonical form; and that the typed-value interface never throws.
#include "FuzzSupport.hpp"

#include <tarkelc/psvi/XSValue.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>
#include <tarkelc/util/XMLException.hpp>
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

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tarkelc_fuzz::initOnce();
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
