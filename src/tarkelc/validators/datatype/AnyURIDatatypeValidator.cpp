/*
 * Decides whether a text is a URI reference. checkValueSpace builds an escaped copy of the text
 * with escapeURI, asks XMLUri about that copy and turns a refusal into an exception quoting the
 * text as given. The copy lives only for the check and is never handed out.
 */
#include <tarkelc/validators/datatype/AnyURIDatatypeValidator.hpp>
#include <tarkelc/util/InvalidDatatypeValueException.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/XMLUri.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

AnyURIDatatypeValidator::AnyURIDatatypeValidator(MemoryManager* const manager)
    : AbstractStringValidator(nullptr, nullptr, 0, AnyURI, manager)
{
}

AnyURIDatatypeValidator::AnyURIDatatypeValidator(DatatypeValidator* const baseValidator, RefHashTableOf<KVStringPair>* const facets,
             RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
             MemoryManager* const manager)
    : AbstractStringValidator(baseValidator, facets, finalSet, AnyURI, manager)
{
    // Runs in this constructor's body so that virtual calls made under init reach this class's
    // checkValueSpace; from the base constructor they would not.
    init(enums, manager);
}

AnyURIDatatypeValidator::~AnyURIDatatypeValidator() = default;

DatatypeValidator* AnyURIDatatypeValidator::newInstance(RefHashTableOf<KVStringPair>* const facets,
                                      RefArrayVectorOf<XMLCh>* const enums, const int finalSet,
                                      MemoryManager* const manager)
{
    // The new validator keeps this one as its base without owning it, so this one has to outlive
    // it.
    return new (manager) AnyURIDatatypeValidator(this, facets, enums, finalSet, manager);
}

namespace {

// Expects ASCII input. '%' is not listed, so escapes already present pass through unchanged:
// "a%20b" is not escaped a second time.
bool needsEscape(unsigned int ch)
{
    if (ch <= 0x20 || ch == 0x7F)
        return true;
    switch (ch) {
    case u'"': case u'<': case u'>': case u'\\': case u'^': case u'`':
    case u'{': case u'|': case u'}': case u'~':
        return true;
    default:
        return false;
    }
}

void writeEscaped(XMLCh*& out, unsigned int byte)
{
    static const char hex[] = "0123456789ABCDEF";
    *out++ = u'%';
    *out++ = static_cast<XMLCh>(hex[(byte >> 4) & 0xF]);
    *out++ = static_cast<XMLCh>(hex[byte & 0xF]);
}

// Up to the first non-ASCII character the text is copied with escapes; from
// there on it is taken as UTF-8 and every byte from 0x80 is escaped too.
XMLCh* escapeURI(const XMLCh* content, MemoryManager* const manager)
{
    const XMLSize_t len = XMLString::stringLen(content);
    // Four UTF-8 bytes of three characters each per surrogate pair, nine per
    // other character at most.
    XMLCh* result = static_cast<XMLCh*>(manager->allocate((9 * len + 1) * sizeof(XMLCh)));
    XMLCh* out = result;
    for (XMLSize_t i = 0; i < len; ++i) {
        unsigned int ch = content[i];
        if (ch < 0x80) {
            if (needsEscape(ch))
                writeEscaped(out, ch);
            else
                *out++ = static_cast<XMLCh>(ch);
            continue;
        }
        // A surrogate pair is joined into one code point first: D83D DE00 gives 0x10000 + 0xF400 +
        // 0x200 = 0x1F600, written as %F0%9F%98%80. A surrogate without its partner stays as it is
        // and takes the three-byte branch below.
        if (ch >= 0xD800 && ch <= 0xDBFF && i + 1 < len && content[i + 1] >= 0xDC00 &&
            content[i + 1] <= 0xDFFF) {
            ch = 0x10000 + ((ch - 0xD800) << 10) + (content[i + 1] - 0xDC00);
            // Steps over the low half, which would otherwise be encoded again on its own.
            ++i;
        }
        if (ch < 0x800) {
            // U+00E9, for instance, gives 0xC3 and 0xA9, so %C3%A9.
            writeEscaped(out, 0xC0 | (ch >> 6));
            writeEscaped(out, 0x80 | (ch & 0x3F));
        } else if (ch < 0x10000) {
            writeEscaped(out, 0xE0 | (ch >> 12));
            writeEscaped(out, 0x80 | ((ch >> 6) & 0x3F));
            writeEscaped(out, 0x80 | (ch & 0x3F));
        } else {
            writeEscaped(out, 0xF0 | (ch >> 18));
            writeEscaped(out, 0x80 | ((ch >> 12) & 0x3F));
            writeEscaped(out, 0x80 | ((ch >> 6) & 0x3F));
            writeEscaped(out, 0x80 | (ch & 0x3F));
        }
    }
    *out = 0;
    // The caller owns the buffer and must free it through the same manager.
    return result;
}

} // namespace

void AnyURIDatatypeValidator::checkValueSpace(const XMLCh* const content,
                                              MemoryManager* const manager)
{
    if (!content || !*content)
        return;
    bool valid = false;
    try {
        XMLCh* escaped = escapeURI(content, manager);
        ArrayJanitor<XMLCh> janEscaped(escaped, manager);
        valid = XMLUri::isValidURI(true, escaped, true);
    } catch (const OutOfMemoryException&) {
        // Running out of memory says nothing about the text, so it must not be reported as an
        // invalid value by the catch-all below.
        throw;
    } catch (...) {
        valid = false;
    }
    // Raised outside the try block; inside it, the catch-all would swallow the exception.
    if (!valid)
        ThrowXMLwithMemMgr1(InvalidDatatypeValueException, XMLExcepts::ValueIsInvalidAnyURI,
                            content, manager);
}

} // namespace tarkelc_3_1
