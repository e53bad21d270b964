/*
 * Holds the type name and validation results of an element or attribute and answers both the plain
 * type queries and the property queries from them. Numeric properties are packed into one integer
 * and string properties are bare pointers, with one switch for reading and one for writing each
 * group. The getters for the type name add a rule on top: under schema validation a member type
 * can replace the declared one. A set of static instances covers the DTD outcomes, so those need
 * no object per node.
 */
#include <tarkelc/dom/impl/DOMTypeInfoImpl.hpp>

#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLUni.hpp>

#include <cassert>

namespace tarkelc_3_1 {

namespace {
const XMLCh kCDATA[] = u"CDATA";
const XMLCh kID[] = u"ID";
const XMLCh kIDREF[] = u"IDREF";
const XMLCh kIDREFS[] = u"IDREFS";
const XMLCh kENTITY[] = u"ENTITY";
const XMLCh kENTITIES[] = u"ENTITIES";
const XMLCh kNMTOKEN[] = u"NMTOKEN";
const XMLCh kNMTOKENS[] = u"NMTOKENS";
const XMLCh kNOTATION[] = u"NOTATION";
const XMLCh kENUMERATION[] = u"ENUMERATION";
} // namespace

// This one and the next carry neither name nor namespace, so both getters return null for them.
DOMTypeInfoImpl DOMTypeInfoImpl::g_DtdValidatedElement;
DOMTypeInfoImpl DOMTypeInfoImpl::g_DtdNotValidatedAttribute;
// From here on, each instance pairs the infoset namespace with one attribute type name. The name
// arrays have static storage, so the stored pointers stay valid for the whole run.
DOMTypeInfoImpl DOMTypeInfoImpl::g_DtdValidatedCDATAAttribute(XMLUni::fgInfosetURIName, kCDATA);
DOMTypeInfoImpl DOMTypeInfoImpl::g_DtdValidatedIDAttribute(XMLUni::fgInfosetURIName, kID);
DOMTypeInfoImpl DOMTypeInfoImpl::g_DtdValidatedIDREFAttribute(XMLUni::fgInfosetURIName, kIDREF);
DOMTypeInfoImpl DOMTypeInfoImpl::g_DtdValidatedIDREFSAttribute(XMLUni::fgInfosetURIName, kIDREFS);
DOMTypeInfoImpl DOMTypeInfoImpl::g_DtdValidatedENTITYAttribute(XMLUni::fgInfosetURIName, kENTITY);
DOMTypeInfoImpl DOMTypeInfoImpl::g_DtdValidatedENTITIESAttribute(XMLUni::fgInfosetURIName,
                                                                 kENTITIES);
DOMTypeInfoImpl DOMTypeInfoImpl::g_DtdValidatedNMTOKENAttribute(XMLUni::fgInfosetURIName,
                                                                kNMTOKEN);
DOMTypeInfoImpl DOMTypeInfoImpl::g_DtdValidatedNMTOKENSAttribute(XMLUni::fgInfosetURIName,
                                                                 kNMTOKENS);
DOMTypeInfoImpl DOMTypeInfoImpl::g_DtdValidatedNOTATIONAttribute(XMLUni::fgInfosetURIName,
                                                                 kNOTATION);
DOMTypeInfoImpl DOMTypeInfoImpl::g_DtdValidatedENUMERATIONAttribute(XMLUni::fgInfosetURIName,
                                                                    kENUMERATION);

// Storage comes from the document and is given back with it, which is why the matching delete
// operators do nothing.
void* DOMTypeInfoImpl::operator new(std::size_t size, DOMDocumentImpl* doc)
{
    return doc->allocate(size);
}

// Stores the two pointers as they are. All flag bits start clear, so the info does not count as
// schema specified until that property is set.
DOMTypeInfoImpl::DOMTypeInfoImpl(const XMLCh* namespaceUri, const XMLCh* name)
    : fBitFields(0), fTypeName(name), fTypeNamespace(namespaceUri), fMemberTypeName(nullptr),
      fMemberTypeNamespace(nullptr), fDefaultValue(nullptr), fNormalizedValue(nullptr)
{
}

// Copies through the public property interface, so the source may be any implementation. The bits
// must start at zero because setNumericProperty merges values in with OR.
DOMTypeInfoImpl::DOMTypeInfoImpl(DOMDocumentImpl* doc, const DOMPSVITypeInfo* source)
    : fBitFields(0), fTypeName(nullptr), fTypeNamespace(nullptr), fMemberTypeName(nullptr),
      fMemberTypeNamespace(nullptr), fDefaultValue(nullptr), fNormalizedValue(nullptr)
{
    // Each property belongs in exactly one of these two tables. One placed in the wrong table
    // would reach the default branch of a switch and trip its assertion, and one left out would
    // not be copied.
    static const PSVIProperty numeric[] = {
        PSVI_Validity, PSVI_Validation_Attempted, PSVI_Type_Definition_Type,
        PSVI_Type_Definition_Anonymous, PSVI_Nil, PSVI_Member_Type_Definition_Anonymous,
        PSVI_Schema_Specified};
    static const PSVIProperty strings[] = {
        PSVI_Type_Definition_Name, PSVI_Type_Definition_Namespace,
        PSVI_Member_Type_Definition_Name, PSVI_Member_Type_Definition_Namespace,
        PSVI_Schema_Default, PSVI_Schema_Normalized_Value};
    for (PSVIProperty p : numeric)
        setNumericProperty(p, source->getNumericProperty(p));
    // Pooling gives the strings the lifetime of doc, so the copy does not depend on the source's
    // strings.
    for (PSVIProperty p : strings)
        setStringProperty(p, doc->getPooledString(source->getStringProperty(p)));
}

const XMLCh* DOMTypeInfoImpl::getTypeName() const
{
    // A union member type, when validation settled on one, is the real type.
    if ((fBitFields & kSchemaSpecified) && (fBitFields & 3) && fMemberTypeName)
        return fMemberTypeName;
    return fTypeName;
}

// Tests the member type's name, not its namespace, so that this and getTypeName switch together. A
// member type without a namespace then yields null here, not the namespace of the union.
const XMLCh* DOMTypeInfoImpl::getTypeNamespace() const
{
    if ((fBitFields & kSchemaSpecified) && (fBitFields & 3) && fMemberTypeName)
        return fMemberTypeNamespace;
    return fTypeNamespace;
}

// Answers false for an info without the schema flag, which covers the shared DTD instances as they
// are built. Otherwise both namespace and name must match.
bool DOMTypeInfoImpl::isDerivedFrom(const XMLCh* typeNamespaceArg, const XMLCh* typeNameArg,
                                    DerivationMethods) const
{
    // Only the type itself is known here, not its derivation chain.
    if (!(fBitFields & kSchemaSpecified))
        return false;
    // Uses the getters, not the fields, so a member type in effect is the one compared.
    return XMLString::equals(typeNamespaceArg, getTypeNamespace()) &&
           XMLString::equals(typeNameArg, getTypeName());
}

// Returns the raw fields. Unlike getTypeName, it reports declared and member type separately,
// whatever the validity.
const XMLCh* DOMTypeInfoImpl::getStringProperty(PSVIProperty prop) const
{
    switch (prop) {
    case PSVI_Type_Definition_Name: return fTypeName;
    case PSVI_Type_Definition_Namespace: return fTypeNamespace;
    case PSVI_Member_Type_Definition_Name: return fMemberTypeName;
    case PSVI_Member_Type_Definition_Namespace: return fMemberTypeNamespace;
    case PSVI_Schema_Default: return fDefaultValue;
    case PSVI_Schema_Normalized_Value: return fNormalizedValue;
    default:
        // The negated literal is false, so the assertion always fires in debug builds; with
        // assertions disabled the caller gets null.
        assert(!"numeric property asked as a string");
        return nullptr;
    }
}

int DOMTypeInfoImpl::getNumericProperty(PSVIProperty prop) const
{
    switch (prop) {
    // Validity takes the two lowest bits, and any nonzero value there lets a member type name take
    // over in getTypeName.
    case PSVI_Validity: return fBitFields & 3;
    // Stored in bits 2 and 3. With validity 2 and attempted 2 the low bits hold 2 + 8 = 10, and
    // (10 >> 2) & 3 gives back 2.
    case PSVI_Validation_Attempted: return (fBitFields >> 2) & 3;
    // One flag stands for two values: 15 when it is set, 16 when it is clear. A new info therefore
    // reports 16.
    case PSVI_Type_Definition_Type: return (fBitFields & kTypeDefinitionTypeComplex) ? 15 : 16;
    case PSVI_Type_Definition_Anonymous: return (fBitFields & kAnonymous) ? 1 : 0;
    case PSVI_Nil: return (fBitFields & kNil) ? 1 : 0;
    case PSVI_Member_Type_Definition_Anonymous: return (fBitFields & kMemberAnonymous) ? 1 : 0;
    case PSVI_Schema_Specified: return (fBitFields & kSchemaSpecified) ? 1 : 0;
    default:
        assert(!"string property asked as a number");
        return 0;
    }
}

// Keeps the pointer without copying, so the caller must supply a string that outlives this info.
// The copying constructor pools its strings first for that reason.
void DOMTypeInfoImpl::setStringProperty(PSVIProperty prop, const XMLCh* value)
{
    switch (prop) {
    case PSVI_Type_Definition_Name: fTypeName = value; break;
    case PSVI_Type_Definition_Namespace: fTypeNamespace = value; break;
    case PSVI_Member_Type_Definition_Name: fMemberTypeName = value; break;
    case PSVI_Member_Type_Definition_Namespace: fMemberTypeNamespace = value; break;
    case PSVI_Schema_Default: fDefaultValue = value; break;
    case PSVI_Schema_Normalized_Value: fNormalizedValue = value; break;
    default: assert(!"numeric property set as a string"); break;
    }
}

// The inverse of getNumericProperty for an info whose bits are still clear. Each case touches only
// its own bits, so the properties can be set in any order.
void DOMTypeInfoImpl::setNumericProperty(PSVIProperty prop, int value)
{
    switch (prop) {
    case PSVI_Validity: fBitFields |= (value & 3); break;
    // Masking before the shift keeps a larger value from spilling into the flags above: 5 is
    // stored as 1.
    case PSVI_Validation_Attempted: fBitFields |= ((value & 3) << 2); break;
    case PSVI_Type_Definition_Type:
        // Only 15 needs recording, since a clear flag already reads back as 16.
        if (value == 15)
            fBitFields |= kTypeDefinitionTypeComplex;
        break;
    case PSVI_Type_Definition_Anonymous:
        if (value)
            fBitFields |= kAnonymous;
        break;
    case PSVI_Nil:
        if (value)
            fBitFields |= kNil;
        break;
    case PSVI_Member_Type_Definition_Anonymous:
        if (value)
            fBitFields |= kMemberAnonymous;
        break;
    case PSVI_Schema_Specified:
        if (value)
            fBitFields |= kSchemaSpecified;
        break;
    default: assert(!"string property set as a number"); break;
    }
}

} // namespace tarkelc_3_1
