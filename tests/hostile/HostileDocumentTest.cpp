// Hostile documents through the SAX 2 reader with the well-formedness
// scanner: entity bombs, extreme nesting, counts and sizes, broken
// encodings, documents cut inside every construct, and references to local
// files that must never be read. Each parse runs in a child process under a
// deadline far above the fraction of a second it takes, so a hang fails its
// own case; peak memory is counted through the process memory manager.
#include "hostile/HostileSupport.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <ostream>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <vector>

using namespace hostile;

namespace {

// A parse that takes this long is taken to hang.
const int kDeadlineSeconds = 60;

// The same object goes to Initialize and to parseDocument, so the peak and leak figures describe
// the memory the library takes. Static storage keeps it alive from before Initialize until after
// Terminate.
PeakMemoryManager gMemory;

class HostileTest : public ::testing::Test {
protected:
    // Runs once per suite, not per test. The parameterized suite inherits it, so a full run
    // initializes and terminates the platform once for each of the two suites.
    static void SetUpTestSuite() { XMLPlatformUtils::Initialize(nullptr, nullptr, nullptr, &gMemory); }
    static void TearDownTestSuite() { XMLPlatformUtils::Terminate(); }
};

std::string repeat(const std::string& s, std::size_t n)
{
    std::string out;
    out.reserve(s.size() * n);
    for (std::size_t i = 0; i < n; ++i)
        out += s;
    return out;
}

// Writes the low byte first, so U+FEFF becomes FF FE, the little-endian byte order mark. Code
// units are not checked: an unpaired surrogate goes through as it is, which the surrogate cases
// need.
std::string utf16le(const std::u16string& s)
{
    std::string out;
    for (char16_t c : s) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
    return out;
}

// Writes four bytes per character, lowest first, with no range check: 0x110000 comes out as 00 00
// 11 00, which the case above U+10FFFF depends on.
std::string ucs4le(const std::u32string& s)
{
    std::string out;
    for (char32_t c : s)
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<char>((c >> (8 * i)) & 0xFF));
    return out;
}

std::string ebcdic037(const std::string& ascii)
{
    // Enough of code page 037 for a declaration and a small element.
    std::string out;
    // Lower-case letters lie in three separate runs in this code page, so each run has its own
    // base: 'x' is 0xA2 + 5 = 0xA7. A character that no branch names, the blank included, becomes
    // 0x40, the EBCDIC space, so new input needs its characters added here first.
    for (char c : ascii) {
        unsigned char e = 0x40;
        if (c >= 'a' && c <= 'i') e = static_cast<unsigned char>(0x81 + (c - 'a'));
        else if (c >= 'j' && c <= 'r') e = static_cast<unsigned char>(0x91 + (c - 'j'));
        else if (c >= 's' && c <= 'z') e = static_cast<unsigned char>(0xA2 + (c - 's'));
        else if (c >= '0' && c <= '9') e = static_cast<unsigned char>(0xF0 + (c - '0'));
        else if (c == '<') e = 0x4C;
        else if (c == '?') e = 0x6F;
        else if (c == '>') e = 0x6E;
        else if (c == '=') e = 0x7E;
        else if (c == '\'') e = 0x7D;
        else if (c == '.') e = 0x4B;
        else if (c == '/') e = 0x61;
        out.push_back(static_cast<char>(e));
    }
    return out;
}

// The classic exponential entity bomb; `body` holds the reference.
std::string billionLaughs(const std::string& root)
{
    std::string doc = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n <!ENTITY lol \"lol\">\n";
    // Each level refers ten times to the one below, and level 1 to the plain 'lol'. Full expansion
    // of lol9 would give 10^9 copies of three characters, about 3 GB, from a document of under 1
    // KB.
    for (int i = 1; i <= 9; ++i) {
        doc += " <!ENTITY lol" + std::to_string(i) + " \"";
        const std::string prev = i == 1 ? "lol" : "lol" + std::to_string(i - 1);
        doc += repeat("&" + prev + ";", 10) + "\">\n";
    }
    return doc + "]>\n" + root;
}

// One large entity referenced many times.
std::string quadraticBlowup(std::size_t valueSize, std::size_t refs)
{
    // With a value of 64 KB and 20000 references the document takes about 125 KB, yet full
    // expansion would give 65536 * 20000, or about 1.3 * 10^9, characters.
    return "<!DOCTYPE r [<!ENTITY a \"" + std::string(valueSize, 'x') + "\">]><r>" +
           repeat("&a;", refs) + "</r>";
}

// The end tags are fixed as "</a>", so a custom `open` must still start an element named 'a'. Pass
// false for `close` to leave the elements open or to append another ending.
std::string nested(std::size_t depth, bool close, const std::string& open = "<a>")
{
    std::string doc = repeat(open, depth);
    if (close)
        doc += repeat("</a>", depth);
    return doc;
}

// `extra` lands inside the tag, straight after the last generated attribute, so it must bring its
// own leading space. For n = 2 and no extra the result is <r a0="v" a1="v"/>.
std::string manyAttributes(std::size_t n, const std::string& extra = "")
{
    std::string doc = "<r";
    for (std::size_t i = 0; i < n; ++i)
        doc += " a" + std::to_string(i) + "=\"v\"";
    return doc + extra + "/>";
}

// Distinct prefixes all bound to one namespace, each with the same local
// name: every attribute after the first has the expanded name of the first.
std::string sameExpandedNames(std::size_t n)
{
    // Declarations and attributes are gathered apart so that all the bindings come first in the
    // tag. For n = 2 it ends up with p0 and p1 both bound to urn:u, followed by p0:x and p1:x.
    std::string decls, attrs;
    for (std::size_t i = 0; i < n; ++i) {
        decls += " xmlns:p" + std::to_string(i) + "=\"urn:u\"";
        attrs += " p" + std::to_string(i) + ":x=\"v\"";
    }
    return "<r" + decls + attrs + "/>";
}

const std::size_t MB = 1024 * 1024;

// Bounded asserts neither acceptance nor rejection; the limits on time, memory, leaks and entity
// requests still hold for it.
enum class Outcome { WellFormed, Fatal, Bounded };

// The table fills this by position, so a field added in the middle shifts the values of the rows
// that go past it; new fields belong at the end, with a default. `make` is a function so that a
// document of many megabytes exists just while its own test runs, not for the life of the table.
struct HostileCase {
    const char* name;
    std::function<std::string()> make;
    Outcome outcome;
    // WellFormed: a warning that must be reported (null: none expected).
    // Fatal: parts, separated by '|', that the first fatal message holds
    // (null: any fatal error).
    const char* message;
    Options options;
    // Peak memory allowed: this many bytes per input byte plus 16 MB.
    double bytesPerInputByte = 16;
    long expectDepth = -1;       // deepest element nesting, when checked
    long expectFatals = -1;      // number of fatal errors, when checked
    long expectAttributes = -1;  // most attributes on one element, when checked
    long expectCharacters = -1;  // characters delivered, when checked
};

// GoogleTest calls this to print a parameter; without it a failure would show the raw bytes of the
// struct instead of the case name.
void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.name;
}

// With parsing carried on after a fatal error, a case can check how many such errors there are and
// that their handling stays within the limits too.
Options continuing()
{
    Options o;
    o.continueAfterFatal = true;
    return o;
}

// A buffer this small makes a text of 100000 bytes cross many refills.
Options smallInputBuffer()
{
    Options o;
    o.inputBufferSize = 1000;
    return o;
}

Options noNamespaces()
{
    Options o;
    o.namespaces = false;
    return o;
}

std::vector<HostileCase> hostileCases()
{
    // The encoding lambdas capture these two by value, because they are called long after this
    // function has returned. `bad` leaves the root open on purpose, and `end` closes it after the
    // broken bytes.
    const std::string bad = "<r>ok";
    const std::string end = "</r>";
    std::vector<HostileCase> c;
    // Entity bombs: the declarations are skipped, so the references are unknown.
    c.push_back({"billion_laughs", [] { return billionLaughs("<lolz>&lol9;</lolz>"); },
                 Outcome::Fatal, "entity 'lol9' not found", {}});
    c.push_back({"billion_laughs_in_attribute", [] { return billionLaughs("<lolz a=\"&lol9;\"/>"); },
                 Outcome::Fatal, "entity 'lol9' not found", {}});
    // One fatal error is expected per reference, so 1000 in all; the -1 before it leaves the depth
    // unchecked.
    c.push_back({"billion_laughs_continuing", [] { return billionLaughs("<lolz>" + repeat("&lol9;", 1000) + "</lolz>"); },
                 Outcome::Fatal, "entity 'lol9' not found", continuing(), 16, -1, 1000});
    c.push_back({"quadratic_blowup", [] { return quadraticBlowup(64 * 1024, 20000); },
                 Outcome::Fatal, "entity 'a' not found", {}});
    // The final 0 demands that no character is delivered: an unknown reference may not put any
    // replacement text into the content.
    c.push_back({"quadratic_blowup_continuing", [] { return quadraticBlowup(64 * 1024, 20000); },
                 Outcome::Fatal, "entity 'a' not found", continuing(), 16, -1, 20000, -1, 0});
    // Nesting.
    c.push_back({"deep_nesting", [] { return nested(100000, true); }, Outcome::WellFormed, nullptr, {},
                 64, 100000});
    c.push_back({"deep_nesting_without_namespaces", [] { return nested(100000, true); },
                 Outcome::WellFormed, nullptr, noNamespaces(), 64, 100000});
    // Without end tags each open element has just three input bytes to pay for it, so the limit is
    // tight: 64 * 300000 bytes plus 16 MB, about 36 MB for 100000 open elements.
    c.push_back({"deep_nesting_unclosed", [] { return nested(100000, false); }, Outcome::Fatal,
                 "input ended before all started tags were ended; last tag started is 'a'", {}, 64});
    // Each level binds the prefix p again and uses it at once, so 100000 bindings of one prefix
    // are in scope at the deepest element.
    c.push_back({"deep_nesting_declaring_namespaces",
                 [] { return nested(100000, false, "<a xmlns:p=\"urn:p\" p:x=\"1\">") + repeat("</a>", 100000); },
                 Outcome::WellFormed, nullptr, {}, 64, 100000});
    c.push_back({"deep_nesting_wrong_end_tag", [] { return nested(100000, false) + "</b>"; },
                 Outcome::Fatal, "expected end of tag 'a'", {}, 64});
    c.push_back({"many_declarations_above_many_children",
                 [] {
                     // Every child is scanned with 300000 declarations in scope. Work per child
                     // that grew with that number would mean about 9 * 10^10 steps and overrun the
                     // deadline.
                     std::string doc = "<r";
                     for (int i = 0; i < 300000; ++i)
                         doc += " xmlns:p" + std::to_string(i) + "=\"urn:u" + std::to_string(i) + "\"";
                     return doc + ">" + repeat("<c/>", 300000) + "</r>";
                 },
                 Outcome::WellFormed, nullptr, {}, 32, 2});
    // Depth stays at 2 however many siblings there are, so this catches storage kept for elements
    // that have already ended, as well as slow handling of each one.
    c.push_back({"many_siblings", [] { return "<r>" + repeat("<a/>", 1000000) + "</r>"; },
                 Outcome::WellFormed, nullptr, {}, 16, 2});
    // Attribute counts.
    c.push_back({"many_attributes", [] { return manyAttributes(100000); }, Outcome::WellFormed, nullptr, {},
                 32, 1, -1, 100000});
    c.push_back({"many_attributes_without_namespaces", [] { return manyAttributes(100000); },
                 Outcome::WellFormed, nullptr, noNamespaces(), 32, 1, -1, 100000});
    // The repeat stands as far as it can from its original. Comparing every pair of attributes
    // would take about 5 * 10^9 comparisons, so the duplicate check must do better than that to
    // finish in time.
    c.push_back({"many_attributes_last_repeats_first", [] { return manyAttributes(100000, " a0=\"w\""); },
                 Outcome::Fatal, "attribute 'a0' is already specified for element 'r'", {}, 32});
    c.push_back({"many_attributes_last_repeats_first_without_namespaces",
                 [] { return manyAttributes(100000, " a0=\"w\""); }, Outcome::Fatal,
                 "attribute 'a0' is already specified for element 'r'", noNamespaces(), 32});
    // The prefixes all differ, so the clash shows up only after they are resolved to the
    // namespace; the message then names the local part 'x' alone.
    c.push_back({"many_prefixes_one_expanded_name", [] { return sameExpandedNames(20000); },
                 Outcome::Fatal, "attribute 'x' is already specified for element 'r'", {}, 32});
    // The first attribute is legal and each later one repeats it, hence 20000 - 1 = 19999 fatal
    // errors.
    c.push_back({"many_prefixes_one_expanded_name_continuing", [] { return sameExpandedNames(20000); },
                 Outcome::Fatal, "attribute 'x' is already specified for element 'r'", continuing(), 32,
                 -1, 19999});
    // Sizes.
    c.push_back({"huge_attribute_value", [] { return "<r a=\"" + std::string(8 * MB, 'v') + "\"/>"; },
                 Outcome::WellFormed, nullptr, {}, 16, 1, -1, 1});
    // Each repeat is 15 input bytes and stands for three UTF-16 code units: one for the ampersand
    // and a surrogate pair for U+10FFFF.
    c.push_back({"huge_attribute_value_of_references", [] { return "<r a=\"" + repeat("&amp;&#x10FFFF;", MB) + "\"/>"; },
                 Outcome::WellFormed, nullptr, {}, 16, 1, -1, 1});
    c.push_back({"huge_element_name", [] { const std::string n(MB, 'n'); return "<" + n + ">t</" + n + ">"; },
                 Outcome::WellFormed, nullptr, {}, 32, 1, -1, -1, 1});
    c.push_back({"huge_attribute_name", [] { return "<r " + std::string(MB, 'n') + "=\"v\"/>"; },
                 Outcome::WellFormed, nullptr, {}, 32, 1, -1, 1});
    c.push_back({"huge_prefix", [] { const std::string p(MB, 'p'); return "<" + p + ":r xmlns:" + p + "=\"urn:p\"/>"; },
                 Outcome::WellFormed, nullptr, {}, 32, 1});
    // Only the start of the name is compared, so the case does not depend on how much of a name of
    // 1 MB the message holds.
    c.push_back({"huge_entity_name", [] { return "<r>&" + std::string(MB, 'e') + ";</r>"; },
                 Outcome::Fatal, "entity 'eeeeeeee", {}, 32});
    c.push_back({"huge_text", [] { return "<r>" + std::string(32 * MB, 't') + "</r>"; },
                 Outcome::WellFormed, nullptr, {}, 16, 1, -1, -1, long(32 * MB)});
    // Characters are counted as UTF-16 code units: U+10FFFF takes two and '<' one, which gives 3 *
    // MB for MB repeats.
    c.push_back({"huge_character_references", [] { return "<r>" + repeat("&#x10FFFF;&lt;", MB) + "</r>"; },
                 Outcome::WellFormed, nullptr, {}, 16, 1, -1, -1, long(3 * MB)});
    // The exact count shows that no character is lost or delivered twice where one buffer load
    // ends and the next begins.
    c.push_back({"text_longer_than_input_buffer", [] { return "<r>" + std::string(100000, 't') + "</r>"; },
                 Outcome::WellFormed, nullptr, smallInputBuffer(), 16, 1, -1, -1, 100000});
    c.push_back({"huge_cdata_section", [] { return "<r><![CDATA[" + std::string(8 * MB, 'c') + "]]></r>"; },
                 Outcome::WellFormed, nullptr, {}, 16, 1, -1, -1, long(8 * MB)});
    c.push_back({"huge_comment", [] { return "<r><!--" + std::string(8 * MB, 'c') + "--></r>"; },
                 Outcome::WellFormed, nullptr, {}, 16, 1});
    c.push_back({"huge_processing_instruction", [] { return "<?" + std::string(MB, 'p') + " " + std::string(8 * MB, 'd') + "?><r/>"; },
                 Outcome::WellFormed, nullptr, {}, 16, 1});
    c.push_back({"huge_white_space_in_tag", [] { return "<r" + std::string(8 * MB, ' ') + "a='1'" + std::string(MB, '\n') + "/>"; },
                 Outcome::WellFormed, nullptr, {}, 16, 1, -1, 1});
    // Declaring the same entity again is not an error in XML, so a million repeats leave the
    // document well formed; the cost of getting through them is what counts.
    c.push_back({"huge_internal_subset", [] { return "<!DOCTYPE r [" + repeat("<!ENTITY e 'v'>", MB) + "]><r/>"; },
                 Outcome::WellFormed, nullptr, {}, 16, 1});
    c.push_back({"huge_xml_declaration", [] { return "<?xml version='1.0'" + std::string(MB, ' ') + "?><r/>"; },
                 Outcome::WellFormed, nullptr, {}, 16, 1});
    // Malformed encodings.
    c.push_back({"utf8_overlong_nul", [=] { return bad + "\xC0\x80" + end; }, Outcome::Fatal,
                 "at position 1 of a 1-byte sequence", {}});
    c.push_back({"utf8_lone_continuation_byte", [=] { return bad + "\x80" + end; }, Outcome::Fatal,
                 "at position 1 of a 1-byte sequence", {}});
    // The bar in the message stands for the offending bytes, whose printed form is not compared.
    // E0 80 80 would decode to zero, which UTF-8 requires to be written in one byte.
    c.push_back({"utf8_overlong_3_byte", [=] { return bad + "\xE0\x80\x80" + end; }, Outcome::Fatal,
                 "invalid bytes '|of a 3-byte sequence", {}});
    // ED A0 80 decodes to U+D800, a surrogate, which UTF-8 may not encode.
    c.push_back({"utf8_encoded_surrogate", [=] { return bad + "\xED\xA0\x80" + end; }, Outcome::Fatal,
                 "irregular bytes '|of a 3-byte sequence", {}});
    // F4 90 80 80 decodes to 0x110000, the first value past the end of Unicode.
    c.push_back({"utf8_above_u10ffff", [=] { return bad + "\xF4\x90\x80\x80" + end; }, Outcome::Fatal,
                 "invalid bytes '|of a 4-byte sequence", {}});
    c.push_back({"utf8_five_byte_form", [=] { return bad + "\xF8\x88\x80\x80\x80" + end; }, Outcome::Fatal,
                 "exceeded byte limit at byte '|in a 5-byte sequence", {}});
    // E2 announces two continuation bytes in the range 80 to BF; 28 is an ordinary '(' and falls
    // outside it.
    c.push_back({"utf8_bad_second_byte", [=] { return bad + "\xE2\x28\xA1" + end; }, Outcome::Fatal,
                 "at position 2 of a 3-byte sequence", {}});
    c.push_back({"utf8_f5_lead", [=] { return bad + "\xF5\x80\x80\x80" + end; }, Outcome::Fatal,
                 "invalid multi-byte sequence", {}});
    // The bad byte comes after enough text to lie well past the start of the document. Read as the
    // lead of a 6-byte sequence, FF calls for five more bytes; the end tag supplies four, and the
    // newlines keep the document from ending inside the sequence.
    c.push_back({"utf8_bad_byte_after_long_text", [=] { return bad + std::string(100000, 't') + "\xFF" + end + "\n\n\n\n"; },
                 Outcome::Fatal, "of a 6-byte sequence", {}});
    c.push_back({"utf8_bad_byte_in_attribute", [] { return std::string("<r a='\xC3\x28'/>"); }, Outcome::Fatal,
                 "at position 2 of a 2-byte sequence", {}});
    c.push_back({"utf8_bad_byte_in_name", [] { return std::string("<r\xC3\x28/>"); }, Outcome::Fatal,
                 "at position 2 of a 2-byte sequence", {}});
    // The root is already complete when the cut sequence starts, so acceptance and rejection are
    // both tolerated. In the next case the root is still open, and a fatal error is required
    // whichever message comes first.
    c.push_back({"utf8_sequence_cut_by_end_of_document", [] { return std::string("<r/>\xE2\x82"); },
                 Outcome::Bounded, nullptr, {}});
    c.push_back({"utf8_sequence_cut_inside_root", [] { return std::string("<r>\xE2\x82"); }, Outcome::Fatal,
                 nullptr, {}});
    // The declaration could be read only as 8-bit text, so its claim of UTF-16 cannot be true. The
    // expected result is a parse that goes on in the sensed encoding and gives a warning.
    c.push_back({"utf16_declared_in_8_bit_document",
                 [] { return std::string("<?xml version='1.0' encoding='UTF-16'?><r/>"); }, Outcome::WellFormed,
                 "contradicts the auto-sensed encoding", {}});
    c.push_back({"utf8_declared_in_utf16_document",
                 [] { return utf16le(u"<?xml version='1.0' encoding='UTF-8'?><r/>"); }, Outcome::Fatal, nullptr,
                 {}});
    // 4294967361 is 2^32 + 65, so a 32-bit sum without an overflow check would wrap to 65 and
    // accept the reference as 'A'. The hex case below wraps to the same value.
    c.push_back({"decimal_reference_wrapping_32_bits", [] { return std::string("<r>&#4294967361;</r>"); },
                 Outcome::Fatal, "invalid character reference", {}});
    c.push_back({"hex_reference_wrapping_32_bits", [] { return std::string("<r a='&#x100000041;'/>"); },
                 Outcome::Fatal, "invalid character reference", {}});
    // Leading zeros do not change the value, so this is simply one 'A'; a limit on the number of
    // digits would reject a legal document.
    c.push_back({"very_long_character_reference", [] { return "<r>&#" + std::string(MB, '0') + "65;</r>"; },
                 Outcome::WellFormed, nullptr, {}, 16, 1, -1, -1, 1});
    // The zero byte is built with a count because the literal "\0" would be taken as an empty C
    // string and add nothing.
    c.push_back({"nul_in_content", [=] { return bad + std::string(1, '\0') + end; }, Outcome::Fatal,
                 "invalid character 0x0", {}});
    c.push_back({"ascii_declared_with_high_byte",
                 [=] { return "<?xml version='1.0' encoding='US-ASCII'?>" + bad + "\xE9" + end; },
                 Outcome::Fatal, "is not representable in '", {}});
    c.push_back({"unknown_declared_encoding",
                 [] { return std::string("<?xml version='1.0' encoding='x-no-such'?><r/>"); }, Outcome::Fatal,
                 "unable to create converter for '", {}});
    c.push_back({"ucs4_declared_in_8_bit_document",
                 [] { return std::string("<?xml version='1.0' encoding='UCS-4'?><r/>"); }, Outcome::WellFormed,
                 "contradicts the auto-sensed encoding", {}});
    c.push_back({"high_byte_in_first_line", [] { return std::string("<?xml version='1.0' \xE9?><r/>"); },
                 Outcome::Fatal, "unable to decode first line in entity", {}});
    // The opening bytes 4C 6F A7 94 are enough to recognize the EBCDIC family, but its code pages
    // differ, so the exact one has to be declared.
    c.push_back({"ebcdic_without_encoding_declaration", [] { return ebcdic037("<?xml version='1.0'?><r/>"); },
                 Outcome::Fatal, "EBCDIC file must provide encoding declaration", {}});
    c.push_back({"utf16_lone_low_surrogate",
                 [] { return utf16le(u"\uFEFF<r>" + std::u16string(1, char16_t(0xDC00)) + u"</r>"); },
                 Outcome::Fatal, "unexpected trailing surrogate character", {}});
    c.push_back({"utf16_high_surrogate_without_low",
                 [] { return utf16le(u"\uFEFF<r>" + std::u16string(1, char16_t(0xD800)) + u"</r>"); },
                 Outcome::Fatal, "leading surrogate character is not followed by a legal second character", {}});
    // The mark and the element take 10 bytes, so the 'x' is half a code unit left over after a
    // complete root; either outcome is tolerated.
    c.push_back({"utf16_odd_byte_count", [] { return utf16le(u"\uFEFF<r/>") + "x"; }, Outcome::Bounded,
                 nullptr, {}});
    // The mark and "<r>" fill 8 bytes, so keeping 9 cuts the 'a' in half.
    c.push_back({"utf16_cut_inside_root", [] { return utf16le(u"\uFEFF<r>ab").substr(0, 9); }, Outcome::Fatal,
                 nullptr, {}});
    c.push_back({"ucs4_above_u10ffff",
                 [] { return ucs4le(U"<?xml version='1.0' encoding='UCS-4'?><r>") + ucs4le(std::u32string(1, char32_t(0x110000))) + ucs4le(U"</r>"); },
                 Outcome::Fatal, nullptr, {}});
    // Four FF bytes are the largest unsigned 32-bit value but -1 when signed, so an upper bound
    // tested on a signed number would let them through.
    c.push_back({"ucs4_all_bits_set",
                 [] { return ucs4le(U"<?xml version='1.0' encoding='UCS-4'?><r>") + std::string(4, '\xFF') + ucs4le(U"</r>"); },
                 Outcome::Fatal, nullptr, {}});
    c.push_back({"only_a_byte_order_mark", [] { return std::string("\xEF\xBB\xBF"); }, Outcome::Fatal, nullptr, {}});
    c.push_back({"empty_document", [] { return std::string(); }, Outcome::Fatal, nullptr, {}});
    // Documents that end inside a construct.
    c.push_back({"end_inside_comment", [] { return std::string("<r><!--abc"); }, Outcome::Fatal,
                 "unterminated comment", {}});
    c.push_back({"end_inside_cdata_section", [] { return std::string("<r><![CDATA[abc"); }, Outcome::Fatal,
                 "unterminated CDATA section", {}});
    c.push_back({"end_inside_processing_instruction", [] { return std::string("<r><?pi abc"); }, Outcome::Fatal,
                 "unterminated processing instruction", {}});
    c.push_back({"end_inside_content", [] { return std::string("<r>text"); }, Outcome::Fatal,
                 "input ended before all started tags were ended; last tag started is 'r'", {}});
    c.push_back({"end_inside_attribute_value", [] { return std::string("<r a='x"); }, Outcome::Fatal,
                 "unexpected end of input", {}});
    c.push_back({"end_inside_start_tag", [] { return std::string("<r a='1' "); }, Outcome::Fatal,
                 "unexpected end of input", {}});
    // This differs from the case above by the missing blank alone. After a value the scanner first
    // wants white space or the end of the tag, so it complains about that rather than about the
    // end of input.
    c.push_back({"end_right_after_attribute", [] { return std::string("<r a='1'"); }, Outcome::Fatal,
                 "whitespace expected", {}});
    c.push_back({"end_inside_character_reference", [] { return std::string("<r>&#65"); }, Outcome::Fatal,
                 "unexpected end of input", {}});
    c.push_back({"end_inside_entity_reference", [] { return std::string("<r>&amp"); }, Outcome::Fatal,
                 "unterminated entity reference 'amp'", {}});
    return c;
}

class HostileDocuments : public HostileTest, public ::testing::WithParamInterface<HostileCase> {};

// Tells whether `text` contains each part of `parts`, split at '|'. Every search starts at the
// beginning of `text`, so the order of the parts is not checked. "invalid bytes '|of a 3-byte
// sequence" needs both pieces but leaves open what stands between them.
bool holdsAll(const std::string& text, const std::string& parts)
{
    std::size_t from = 0;
    while (from <= parts.size()) {
        const std::size_t bar = parts.find('|', from);
        const std::string part = parts.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
        if (text.find(part) == std::string::npos)
            return false;
        if (bar == std::string::npos)
            break;
        from = bar + 1;
    }
    return true;
}

TEST_P(HostileDocuments, EndsAsExpectedWithinTimeAndMemory)
{
    const HostileCase& hc = GetParam();
    // Built here, before the child starts, so that making a document of many megabytes does not
    // use up the deadline or count as memory taken by the parse.
    const std::string doc = hc.make();
    const Options opts = hc.options;
    const Isolated run = runIsolated([&] { return parseDocument(doc, opts, gMemory); }, kDeadlineSeconds);
    // These three checks must come before any use of the result, which means something only if the
    // child ran to its end.
    ASSERT_FALSE(run.timedOut) << "no result after " << kDeadlineSeconds << " s: the parse hangs";
    ASSERT_EQ(run.signal, 0) << "the parse crashed with signal " << run.signal;
    ASSERT_TRUE(run.finished);
    const Result& r = run.result;

    EXPECT_FALSE(r.escaped) << "exception out of parse(): " << r.exception;
    EXPECT_EQ(r.resolverCalls, 0) << "the well-formedness scanner asked for an entity";
    EXPECT_EQ(r.leakedBytes, 0u) << "bytes still allocated after the reader was deleted";
    // The flat 16 MB covers costs that do not depend on the input and is the whole allowance for
    // an empty document. At 16 bytes per input byte, the 32 MB text may use about 528 MB.
    const double allowed = hc.bytesPerInputByte * static_cast<double>(doc.size()) + 16.0 * MB;
    EXPECT_LE(static_cast<double>(r.peakBytes), allowed)
        << "peak " << r.peakBytes << " bytes for a document of " << doc.size() << " bytes";

    switch (hc.outcome) {
    case Outcome::WellFormed:
        EXPECT_EQ(r.fatals, 0) << "first fatal error: " << r.firstFatal;
        EXPECT_EQ(r.errors, 0);
        if (hc.message) {
            EXPECT_TRUE(holdsAll(r.firstWarning, hc.message)) << "first warning: " << r.firstWarning;
        } else {
            EXPECT_EQ(r.warnings, 0) << "first warning: " << r.firstWarning;
        }
        break;
    case Outcome::Fatal:
        // At least one is enough here, because the number can depend on how parsing goes on; a
        // case that knows the exact number sets expectFatals.
        EXPECT_GE(r.fatals, 1) << "the document was accepted";
        if (hc.message) {
            EXPECT_TRUE(holdsAll(r.firstFatal, hc.message)) << "first fatal error: " << r.firstFatal;
        }
        break;
    case Outcome::Bounded:
        break;
    }
    // Any negative value switches a check off, so 0 remains a real expectation, as the continuing
    // quadratic case uses it for characters.
    if (hc.expectDepth >= 0) {
        EXPECT_EQ(r.maxDepth, hc.expectDepth);
    }
    if (hc.expectFatals >= 0) {
        EXPECT_EQ(r.fatals, hc.expectFatals);
    }
    if (hc.expectAttributes >= 0) {
        EXPECT_EQ(r.maxAttributes, hc.expectAttributes);
    }
    if (hc.expectCharacters >= 0) {
        EXPECT_EQ(r.characters, hc.expectCharacters);
    }
}

// The case name becomes part of the test name, so GoogleTest requires it to be unique in the table
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, HostileDocuments, ::testing::ValuesIn(hostileCases()),
                         [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// Every proper prefix of a document that holds each construct once is
// rejected, in each of three encodings (in UTF-16 and UCS-4 the cut also
// falls inside characters).
TEST_F(HostileTest, EveryTruncationIsRejected)
{
    // The text must end exactly with the root's end tag. With so much as a newline after it, the
    // prefix without that newline would be a complete document and rightly accepted.
    const std::u16string full =
        u"<?xml version=\"1.0\" encoding=\"ENC\" standalone=\"yes\"?>\n"
        u"<!DOCTYPE r [<!ENTITY e \"v\"><!ELEMENT r ANY>]>\n"
        u"<!--c--><?pi data?>\n"
        u"<r a=\"1\" b='&amp;&#65;' xmlns:p=\"urn:p\">t&lt;&#x42;<![CDATA[<x>]]><p:e/><!--d--><?q?>\u00E9</r>";
    struct Encoded {
        const char* name;
        std::string bytes;
    };
    auto withEncoding = [&](const std::u16string& enc) {
        std::u16string d = full;
        // The first "ENC" is the one in the declaration, as the other text before it has no such
        // capitals; `full` itself is left unchanged for the next encoding.
        d.replace(d.find(u"ENC"), 3, enc);
        return d;
    };
    std::string utf8;
    // Two bytes suffice for anything up to U+07FF, and the only character here beyond ASCII is
    // U+00E9, which becomes C3 A9. A higher character in `full` would need a longer form.
    for (char16_t ch : withEncoding(u"UTF-8")) {
        if (ch < 0x80) {
            utf8.push_back(static_cast<char>(ch));
        } else {
            utf8.push_back(static_cast<char>(0xC0 | (ch >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
        }
    }
    std::u32string wide;
    // Copying code units one by one is correct only while the text has no surrogate pairs.
    for (char16_t ch : withEncoding(u"UCS-4"))
        wide.push_back(ch);
    const Encoded docs[] = {{"UTF-8", utf8},
                            {"UTF-16", utf16le(u"\uFEFF" + withEncoding(u"UTF-16"))},
                            {"UCS-4", ucs4le(wide)}};

    // Each encoding has one child and one deadline for all its parses. There is a prefix for every
    // byte, so the UCS-4 form needs four times as many parses as it has characters.
    for (const Encoded& e : docs) {
        const std::string doc = e.bytes;
        // One child parses the whole document and then every prefix; it
        // reports the first prefix that was accepted (or -1) in `maxDepth`.
        const Isolated run = runIsolated(
            [&] {
                // The whole document has to pass first: if it were rejected for some other reason,
                // the rejection of its prefixes would prove nothing. Its result is returned
                // unchanged so that the parent can show the error.
                Result whole = parseDocument(doc, {}, gMemory);
                if (whole.fatals != 0 || whole.escaped)
                    return whole;
                Result r;
                r.maxDepth = -1;
                for (std::size_t len = 0; len < doc.size(); ++len) {
                    const Result cut = parseDocument(doc.substr(0, len), {}, gMemory);
                    // These faults end the loop at once. The length goes into maxDepth and fatals
                    // becomes -1, a value no real count has, so that the parent can tell this from
                    // a rejected document.
                    if (cut.escaped || cut.leakedBytes != 0 || cut.resolverCalls != 0) {
                        r = cut;
                        r.maxDepth = static_cast<long>(len);
                        r.fatals = -1;
                        return r;
                    }
                    // Only the first accepted length is kept, but the loop goes on, so a leak or
                    // an escaped exception at a longer prefix is still found.
                    if (cut.fatals == 0 && r.maxDepth < 0)
                        r.maxDepth = static_cast<long>(len);
                }
                r.fatals = 0;
                return r;
            },
            kDeadlineSeconds);
        ASSERT_FALSE(run.timedOut) << e.name << ": no result after " << kDeadlineSeconds << " s";
        ASSERT_EQ(run.signal, 0) << e.name << ": crashed with signal " << run.signal;
        ASSERT_TRUE(run.finished) << e.name;
        const Result& r = run.result;
        ASSERT_FALSE(r.escaped) << e.name << ": exception out of parse() at length " << r.maxDepth << ": "
                                << r.exception;
        // The marker has to be tested before the comparison with 0 below, which would otherwise
        // report a leak as a rejection of the whole document.
        ASSERT_NE(r.fatals, -1) << e.name << ": leak or entity resolution at length " << r.maxDepth;
        ASSERT_EQ(r.fatals, 0) << e.name << ": the whole document was rejected: " << r.firstFatal;
        EXPECT_EQ(r.maxDepth, -1) << e.name << ": the prefix of " << r.maxDepth << " of " << doc.size()
                                  << " bytes was accepted";
    }
}

// A temporary directory with a FIFO and a regular file, both watched for
// opens. Opening the FIFO for reading would block, so a scanner that tried
// would also hang.
class LocalFiles {
public:
    // Each step that fails returns early and leaves fReady false; the test must ask ready() before
    // it relies on the paths or on the event count.
    LocalFiles()
    {
        // mkdtemp writes the chosen name over the six X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char templ[] = "/tmp/tarkelc-hostile-XXXXXX";
        const char* dir = ::mkdtemp(templ);
        if (!dir)
            return;
        fDir = dir;
        fFifo = fDir + "/pipe.ent";
        fFile = fDir + "/plain.dtd";
        if (::mkfifo(fFifo.c_str(), 0600) != 0)
            return;
        // The file is written and closed before the watch is added, so these accesses do not count
        // as events. If it cannot be created, adding its watch fails and the set-up is not ready.
        if (FILE* f = std::fopen(fFile.c_str(), "w")) {
            std::fputs("<!ENTITY e 'read'>", f);
            std::fclose(f);
        }
        // Non-blocking, because touches() reads until nothing is left; on a blocking descriptor
        // that last read would wait for ever.
        fWatch = ::inotify_init1(IN_NONBLOCK);
        if (fWatch < 0)
            return;
        if (::inotify_add_watch(fWatch, fFifo.c_str(), IN_OPEN | IN_ACCESS) < 0 ||
            ::inotify_add_watch(fWatch, fFile.c_str(), IN_OPEN | IN_ACCESS) < 0)
            return;
        fReady = true;
    }
    ~LocalFiles()
    {
        // The descriptor is still -1 if the set-up stopped early. The two files are removed before
        // the directory, since rmdir takes away only an empty one.
        if (fWatch >= 0)
            ::close(fWatch);
        ::unlink(fFifo.c_str());
        ::unlink(fFile.c_str());
        ::rmdir(fDir.c_str());
    }

    bool ready() const { return fReady; }
    const std::string& fifo() const { return fFifo; }
    const std::string& file() const { return fFile; }

    // The number of open or read events seen on the two files.
    int touches() const
    {
        // The buffer is read through inotify_event pointers, so it needs that type's alignment;
        // plain char storage does not guarantee it.
        alignas(inotify_event) char buf[4096];
        int events = 0;
        for (;;) {
            // Reading takes the events off the queue, so each call counts just those that came
            // since the call before. That lets the test blame an event on the case that has just
            // run.
            const ssize_t n = ::read(fWatch, buf, sizeof(buf));
            if (n <= 0)
                return events;
            for (ssize_t off = 0; off < n;) {
                const auto* ev = reinterpret_cast<const inotify_event*>(buf + off);
                ++events;
                // Records vary in length: `len` bytes of name may follow the fixed header, and a
                // fixed step could land in the middle of a record.
                off += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
            }
        }
    }

private:
    std::string fDir, fFifo, fFile;
    int fWatch = -1;
    bool fReady = false;
};

TEST_F(HostileTest, LocalFilesNamedByTheDocumentAreNeverOpened)
{
    // The watches belong to the files and not to a process, so what the child opens is seen by the
    // parent.
    LocalFiles files;
    ASSERT_TRUE(files.ready()) << "could not set up the FIFO and the watched file";
    const std::string fifoUrl = "file://" + files.fifo();
    struct Case {
        const char* name;
        std::string doc;
        const char* fatal; // null: well formed
    };
    // The paths appear both bare and as file URLs, so both ways of naming a local file are tried.
    // In the last case plain.dtd would define 'e' if %p; were followed, so an unknown 'e' shows
    // that it was not read.
    const Case cases[] = {
        {"doctype_system_fifo", "<!DOCTYPE r SYSTEM \"" + files.fifo() + "\"><r/>", nullptr},
        {"doctype_system_file_url", "<!DOCTYPE r SYSTEM \"file://" + files.file() + "\"><r/>", nullptr},
        {"doctype_public_file", "<!DOCTYPE r PUBLIC \"-//x//y\" \"" + files.file() + "\"><r/>", nullptr},
        {"external_entity_fifo",
         "<!DOCTYPE r [<!ENTITY x SYSTEM \"" + fifoUrl + "\">]><r>&x;</r>", "entity 'x' not found"},
        {"external_entity_in_attribute",
         "<!DOCTYPE r [<!ENTITY x SYSTEM \"" + files.file() + "\">]><r a=\"&x;\"/>", "entity 'x' not found"},
        {"external_parameter_entity",
         "<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + files.file() + "\">%p;]><r>&e;</r>", "entity 'e' not found"},
    };
    for (const Case& c : cases) {
        const std::string doc = c.doc;
        const Isolated run = runIsolated([&] { return parseDocument(doc, {}, gMemory); }, kDeadlineSeconds);
        ASSERT_FALSE(run.timedOut) << c.name << ": the parse blocks (the FIFO was opened?)";
        ASSERT_TRUE(run.finished) << c.name << ": signal " << run.signal;
        const Result& r = run.result;
        EXPECT_EQ(files.touches(), 0) << c.name << ": a named file was opened or read";
        EXPECT_EQ(r.resolverCalls, 0) << c.name << ": the entity resolver was asked";
        EXPECT_FALSE(r.escaped) << c.name << ": " << r.exception;
        if (c.fatal) {
            EXPECT_TRUE(holdsAll(r.firstFatal, c.fatal)) << c.name << ": first fatal error: " << r.firstFatal;
        } else {
            EXPECT_EQ(r.fatals, 0) << c.name << ": first fatal error: " << r.firstFatal;
        }
    }
}

} // namespace
