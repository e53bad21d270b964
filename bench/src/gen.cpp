// tarkelc-bench-gen: writes one benchmark document.
//
//   tarkelc-bench-gen OUTPUT KIND BYTES
//
// KIND is data, text, attributes, namespaces, nonascii, deep, data-utf16le,
// latin2 (Polish and Czech text in ISO-8859-2) or shiftjis (Japanese text in
// Shift_JIS); the last two are written in UTF-8 and converted with iconv.
// The text comes from a fixed-seed generator of its own (no library random
// distributions, whose output differs between standard libraries), so a kind
// and a size always give the same bytes, and a smaller document of a kind is a
// prefix of a larger one up to its closing tag. BYTES is the size of the UTF-8
// text; the UTF-16LE form of the data document is about twice as large.
#include "corpus.hpp"
#include "utf8.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <string>
#include <vector>

namespace {

using namespace bench::corpus;

// Builds an XML document in memory from word tables and one seeded random stream, recodes it if
// the kind asks for that, and writes it out in one go. Each document function writes a prolog and
// a root element, then adds whole units until Doc reports that the target is reached, and closes
// the root; the text is therefore complete and usually somewhat over the target. A table in main
// maps a kind to its function and seed. Table order and the sequence of draws are part of the
// output: one draw more or less changes everything after it.
const char* const kEntity[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"};
const char* const kEntityWords[] = {"R&amp;D", "a &lt; b", "b &gt; a", "&quot;quoted&quot;",
                                    "it&apos;s", "Q&amp;A", "&lt;tag&gt;"};
// Decimal and hexadecimal references, among them one beyond the 16-bit range (&#x1F600;) and one
// for the ampersand itself (&#38;).
const char* const kCharRefWords[] = {"caf&#233;", "&#x201C;word&#x201D;", "na&#xEF;ve", "&#8364;12",
                                     "&#x4E2D;&#x6587;", "&#x1F600;", "&#169; 2024", "se&#241;or",
                                     "&#x3B1;&#x3B2;&#x3B3;", "&#38;"};
// The last entry spells "]]>" as character data: a section cannot contain that sequence, so the
// first section holds "]]" and the second ">".
const char* const kCData[] = {"<![CDATA[if (a < b && c > d) { return x; }]]>",
                              "<![CDATA[<not-a-tag attr=\"1\"/>]]>", "<![CDATA[]]]]><![CDATA[>]]>"};
const char* const kLatin[] = {"café", "naïve", "déjà", "über", "straße", "señor", "año", "façade",
                              "crème", "brûlée", "Øresund", "Łódź", "Kraków", "São", "coração",
                              "Ærø", "fjörður", "Ångström", "résumé", "élève", "Zürich", "Gdańsk",
                              "Čapek", "Dvořák", "garçon", "Málaga", "Würzburg", "Þórr"};
const char* const kLangs[] = {"fr", "de", "es", "pl", "pt", "is", "cs"};
// Every character must exist in ISO-8859-2, since a single one that does not makes the conversion
// of the whole document fail.
const char* const kLatin2Words[] = {"zażółć", "gęślą", "jaźń", "Łódź", "Kraków", "Gdańsk", "źdźbło",
                                    "příliš", "žluťoučký", "kůň", "úpěl", "ďábelské", "ódy", "Brno",
                                    "Plzeň", "szczęście", "miłość", "dzień", "noc", "rzeka", "pole"};
const char* const kLatin2Cities[] = {"Kraków", "Łódź", "Gdańsk", "Poznań", "Brno", "Plzeň", "Ústí", "Košice"};
// Kept apart from the CJK list below, whose Korean name Shift_JIS cannot hold.
const char* const kJapaneseCities[] = {"東京", "大阪", "京都", "札幌", "横浜", "神戸", "福岡", "仙台"};
const char* const kCJKCities[] = {"東京", "大阪", "京都", "北京", "上海", "서울", "台北", "札幌"};
// The prefixes must be among those declared on the feed root, or the element would use an
// undeclared prefix.
const char* const kNsElems[] = {"a:entry", "b:title", "c:meta", "dc:creator", "link", "summary"};

// Common kanji of the first JIS level, all in Shift_JIS.
const char* const kKanji[] = {"日", "本", "語", "文", "書", "記", "録", "番", "号", "都", "市", "名",
                              "前", "説", "明", "価", "格", "通", "貨", "円", "人", "年", "月", "時",
                              "間", "国", "会", "社", "学", "生", "大", "小", "中", "山", "川", "田",
                              "新", "古", "高", "長", "東", "西", "南", "北", "電", "車", "道", "駅"};

// The UTF-8 text under construction together with the random stream that fills it. Its methods
// return the object so that calls chain. Nothing is escaped here: callers pass text that is
// already valid at that place in the XML.
class Doc {
public:
    // The extra 64 KiB leaves room for the last unit and the closing tags, which are written after
    // the target has been passed.
    Doc(std::uint64_t seed, std::size_t target) : rng(seed), target_(target) { out.reserve(target + 65536); }
    // Counts bytes, not characters. The document functions ask only between top-level units, never
    // inside one.
    bool full() const { return out.size() >= target_; }

    Doc& put(const char* s)
    {
        out += s;
        return *this;
    }
    Doc& put(const std::string& s)
    {
        out += s;
        return *this;
    }
    Doc& num(unsigned long v)
    {
        char b[24];
        std::snprintf(b, sizeof b, "%lu", v);
        out += b;
        return *this;
    }
    // Formats into 64 bytes and cuts off what does not fit, so formats must stay short; names in
    // Japanese count three bytes a character. A format with one placeholder simply ignores b.
    Doc& fmt(const char* f, unsigned a, unsigned b = 0)
    {
        char buf[64];
        std::snprintf(buf, sizeof buf, f, a, b);
        out += buf;
        return *this;
    }
    // Starts a new line with two spaces a level: indent(3) gives a newline and six spaces.
    Doc& indent(unsigned n)
    {
        out += '\n';
        out.append(2 * n, ' ');
        return *this;
    }
    // Writes no space before the first word or after the last, so the result can stand directly
    // between tags.
    Doc& words(unsigned lo, unsigned hi)
    {
        unsigned n = rng.range(lo, hi);
        for (unsigned i = 0; i < n; ++i) {
            if (i)
                out += ' ';
            out += rng.pick(kWords);
        }
        return *this;
    }
    Doc& codePoint(std::uint32_t c)
    {
        bench::appendUTF8(out, c);
        return *this;
    }
    // Ideographs with some kana and hangul, and the ideographic comma and stop.
    Doc& cjk(unsigned lo, unsigned hi)
    {
        unsigned n = rng.range(lo, hi);
        for (unsigned i = 0; i < n; ++i) {
            unsigned r = rng.range(0, 99);
            // About 70 in 100 characters are ideographs, 15 hiragana, 10 hangul and 5 punctuation.
            // All of them take three bytes in UTF-8.
            if (r < 70)
                codePoint(0x4E00 + rng.range(0, 0x51A5));
            else if (r < 85)
                codePoint(0x3041 + rng.range(0, 0x52));
            else if (r < 95)
                codePoint(0xAC00 + rng.range(0, 0x2BA3));
            else
                codePoint(r < 98 ? 0x3001 : 0x3002);
        }
        return *this;
    }

    // Japanese as Shift_JIS holds it: common kanji, hiragana, katakana and
    // the ideographic comma and stop.
    Doc& jis(unsigned lo, unsigned hi)
    {
        unsigned n = rng.range(lo, hi);
        for (unsigned i = 0; i < n; ++i) {
            unsigned r = rng.range(0, 99);
            // Kanji come from a table rather than a code point range because Shift_JIS holds only
            // part of the ideographs.
            if (r < 60)
                out += rng.pick(kKanji);
            else if (r < 80)
                codePoint(0x3041 + rng.range(0, 0x52));
            else if (r < 95)
                codePoint(0x30A1 + rng.range(0, 0x55));
            else
                codePoint(r < 98 ? 0x3001 : 0x3002);
        }
        return *this;
    }

    // Public because the document functions draw from the same stream as the methods above.
    Rng rng;
    std::string out;

private:
    std::size_t target_;
};

const char* const kProlog = "<?xml version=\"1.0\"?>\n";

// Size is tested before each record, so a target of 10 bytes is already met by the 22-byte prolog
// and yields a root element without records.
void data(Doc& d)
{
    d.put(kProlog).put("<dataset generator=\"tarkelc-bench\" version=\"1\">");
    for (unsigned id = 1; !d.full(); ++id) {
        d.indent(1).fmt("<record id=\"r%07u\"", id).put(" type=\"").put(d.rng.pick(kTypes));
        d.put("\" status=\"").put(d.rng.pick(kStatus)).put("\"");
        d.fmt(" created=\"2023-%02u-%02u", d.rng.range(1, 12), d.rng.range(1, 28));
        d.fmt("T%02u:%02u:00Z\"", d.rng.range(0, 23), d.rng.range(0, 59));
        d.fmt(" priority=\"%u\">", d.rng.range(1, 5));
        // Drawn once and used twice, so that the name and the mail address of a customer agree.
        const char* first = d.rng.pick(kFirst);
        const char* last = d.rng.pick(kLast);
        d.indent(2).fmt("<customer id=\"c%06u\"", d.rng.range(1, 999999));
        d.put(" tier=\"").put(d.rng.pick(kTiers)).put("\">");
        d.indent(3).put("<name>").put(first).put(" ").put(last).put("</name>");
        d.indent(3).put("<email>").put(first).put(".").put(last).put("@example.com</email>");
        d.indent(3).fmt("<address street=\"%u ", d.rng.range(1, 400)).put(d.rng.pick(kWords));
        d.put(" ").put(d.rng.pick(kStreet)).put("\" city=\"").put(d.rng.pick(kCities)).put("\"");
        d.fmt(" zip=\"%05u\" country=\"", d.rng.range(1000, 99999)).put(d.rng.pick(kCountries)).put("\"/>");
        d.indent(2).put("</customer>");
        // Drawn ahead of the loop because the count attribute is written before the items it
        // counts.
        unsigned items = d.rng.range(1, 6);
        d.indent(2).fmt("<items count=\"%u\">", items);
        for (unsigned i = 0; i < items; ++i) {
            d.indent(3).fmt("<item sku=\"SKU-%05u\" qty=\"%u\"", d.rng.range(1, 99999), d.rng.range(1, 20));
            d.fmt(" price=\"%u.%02u\">", d.rng.range(1, 500), d.rng.range(0, 99));
            d.words(1, 4).put("</item>");
        }
        d.indent(2).put("</items>");
        d.indent(2).put("<total currency=\"").put(d.rng.pick(kCurrency)).put("\">");
        d.fmt("%u.%02u</total>", d.rng.range(1, 5000), d.rng.range(0, 99));
        if (d.rng.chance(50))
            d.indent(2).put("<note>").words(5, 20).put("</note>");
        d.indent(1).put("</record>");
    }
    d.put("\n</dataset>\n");
}

void text(Doc& d)
{
    d.put(kProlog).put("<book title=\"Collected Prose\" lang=\"en\">");
    for (unsigned ch = 1; !d.full(); ++ch) {
        d.indent(1).fmt("<chapter number=\"%u\">", ch);
        d.indent(2).put("<title>").words(2, 6).put("</title>");
        // A chapter may hold up to 12 paragraphs of 300 tokens, and size is tested only between
        // chapters, so this kind can overshoot a small target by a wide margin.
        unsigned paras = d.rng.range(3, 12);
        for (unsigned p = 0; p < paras; ++p) {
            d.indent(2).put("<para>");
            unsigned tokens = d.rng.range(80, 300);
            for (unsigned t = 0; t < tokens; ++t) {
                // Tokens 12, 24 and so on start an indented line, the others follow a space, and
                // token 0 follows the tag directly.
                if (t && t % 12 == 0)
                    d.indent(3);
                else if (t)
                    d.put(" ");
                // Out of 1000 tokens about 40 are words with an entity, 20 bare entities, 40 words
                // with character references, 15 emphasised, 10 bold, 5 CDATA and the remaining 870
                // plain words.
                unsigned r = d.rng.range(0, 999);
                if (r < 40)
                    d.put(d.rng.pick(kEntityWords));
                else if (r < 60)
                    d.put(d.rng.pick(kEntity));
                else if (r < 100)
                    d.put(d.rng.pick(kCharRefWords));
                else if (r < 115)
                    d.put("<em>").put(d.rng.pick(kWords)).put("</em>");
                else if (r < 125)
                    d.put("<b>").words(1, 3).put("</b>");
                else if (r < 130)
                    d.put(d.rng.pick(kCData));
                else
                    d.put(d.rng.pick(kWords));
            }
            d.put("</para>");
        }
        d.indent(1).put("</chapter>");
    }
    d.put("\n</book>\n");
}

void attributes(Doc& d)
{
    // The names must differ from each other and from the row's own "n", because an element may not
    // repeat an attribute. The columns value in the root states their number, 24.
    static const char* const names[] = {"id", "name", "kind", "state", "owner", "group", "created",
                                        "updated", "size", "weight", "color", "shape", "label",
                                        "note", "path", "ref", "score", "rank", "code", "flags",
                                        "lang", "unit", "min", "max"};
    d.put(kProlog).put("<table name=\"attributes\" columns=\"24\">");
    for (unsigned row = 1; !d.full(); ++row) {
        d.indent(1).fmt("<row n=\"%u\"", row);
        for (const char* name : names) {
            // Each name has a 70 in 100 chance, which makes about 17 of the 24 in an average row.
            if (!d.rng.chance(70))
                continue;
            d.put(" ").put(name);
            unsigned r = d.rng.range(0, 99);
            if (r < 30)
                d.fmt("=\"%u\"", d.rng.range(0, 1000000));
            else if (r < 60)
                d.put("=\"").words(1, 3).put("\"");
            else if (r < 70)
                d.put("=\"").put(d.rng.pick(kWords)).put(" ").put(d.rng.pick(kEntity)).put(" x\"");
            else if (r < 78)
                d.put("='say \"").put(d.rng.pick(kWords)).put("\"'");
            else if (r < 84)
                d.put("=\"line&#10;break\ttab\"");
            else if (r < 88)
                d.put("=\"\"");
            else if (r < 94)
                d.fmt("=\"2024-%02u-%02u\"", d.rng.range(1, 12), d.rng.range(1, 28));
            else
                d.put("=\"/").put(d.rng.pick(kWords)).put("/").put(d.rng.pick(kWords)).put(".xml\"");
        }
        d.put("/>");
    }
    d.put("\n</table>\n");
}

void namespaces(Doc& d)
{
    // These five bindings cover the prefixes used below, except x, which each entry declares for
    // itself.
    d.put(kProlog).put("<feed xmlns=\"urn:bench:feed\"");
    d.put(" xmlns:a=\"http://example.com/ns/alpha\" xmlns:b=\"http://example.com/ns/beta\"");
    d.put(" xmlns:c=\"http://example.org/2024/gamma\" xmlns:dc=\"http://purl.example/dc/elements/1.1/\">");
    for (unsigned e = 1; !d.full(); ++e) {
        d.indent(1).fmt("<a:entry a:id=\"e%u\" b:rank=\"%u\"", e, d.rng.range(1, 9));
        d.put(" dc:lang=\"en\">");
        d.indent(2).put("<b:title>").words(2, 6).put("</b:title>");
        // The prefix x gets a new URI in every entry, urn:bench:local:1 and then
        // urn:bench:local:2, so the same x:item resolves to a different name each time.
        d.indent(2).fmt("<c:meta xmlns:x=\"urn:bench:local:%u\" x:seq=\"%u\"", e, d.rng.range(1, 99));
        d.put(" c:kind=\"").put(d.rng.pick(kWords)).put("\">");
        unsigned items = d.rng.range(1, 4);
        for (unsigned i = 0; i < items; ++i)
            d.indent(3).fmt("<x:item x:n=\"%u\">", i).put(d.rng.pick(kWords)).put("</x:item>");
        d.indent(2).put("</c:meta>");
        d.indent(2).put("<link href=\"http://example.com/").put(d.rng.pick(kWords)).put("\"");
        d.put(" b:rel=\"next\"/>");
        d.indent(2).put("<dc:creator>").put(d.rng.pick(kFirst)).put(" ").put(d.rng.pick(kLast));
        d.put("</dc:creator>");
        if (d.rng.chance(30)) {
            // Rebinds both the default namespace and the prefix a. Inside the group a:member
            // belongs to the new URI; after the end tag the old binding is back for the closing
            // a:entry.
            d.indent(2).put("<group xmlns=\"urn:bench:other\" xmlns:a=\"urn:bench:alpha2\">");
            d.indent(3).put("<member a:role=\"").put(d.rng.pick(kWords)).put("\"/>");
            d.indent(3).put("<a:member>").words(1, 3).put("</a:member>");
            d.indent(2).put("</group>");
        }
        // An element that undeclares the default namespace for its content.
        const char* tail = d.rng.pick(kNsElems);
        // The same picked name must close the element. The empty xmlns puts plain, link and
        // summary in no namespace, while a prefixed name keeps its own.
        d.indent(2).put("<").put(tail).put(" xmlns=\"\"><plain>").words(3, 10);
        d.put("</plain></").put(tail).put(">");
        d.indent(1).put("</a:entry>");
    }
    d.put("\n</feed>\n");
}

// Japanese records: in UTF-8 with ideographs, kana and hangul and notes in
// accented Latin (nonascii), or with only what Shift_JIS holds (shiftjis).
void records(Doc& d, bool shiftJis)
{
    // The Shift_JIS declaration is written into text that is still UTF-8 and becomes true when
    // main converts it. The other prolog names no encoding, for which XML assumes UTF-8.
    d.put(shiftJis ? "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n" : kProlog);
    d.put("<文書 言語=\"ja\" 種類=\"記録集\">");
    // The explicit reference return type matters: without it the lambda would return a copy of the
    // document, and the chained put calls would write into that copy.
    auto text = [&d, shiftJis](unsigned lo, unsigned hi) -> Doc& {
        return shiftJis ? d.jis(lo, hi) : d.cjk(lo, hi);
    };
    for (unsigned n = 1; !d.full(); ++n) {
        d.indent(1).fmt("<記録 番号=\"%u\" 都市=\"", n);
        d.put(shiftJis ? d.rng.pick(kJapaneseCities) : d.rng.pick(kCJKCities)).put("\">");
        d.indent(2).put("<名前>");
        text(2, 4).put(" ");
        text(2, 3).put("</名前>");
        d.indent(2).put("<説明>");
        text(20, 80).put("</説明>");
        // The order of the test matters: for Shift_JIS no random number is drawn here, and no
        // accented Latin letter reaches a text that could not be converted.
        if (!shiftJis && d.rng.chance(40)) {
            d.indent(2).put("<note lang=\"").put(d.rng.pick(kLangs)).put("\">");
            unsigned w = d.rng.range(4, 12);
            for (unsigned i = 0; i < w; ++i)
                d.put(i ? " " : "").put(d.rng.pick(kLatin));
            d.put("</note>");
        }
        d.indent(2).fmt("<価格 通貨=\"円\">%u</価格>", d.rng.range(100, 99999));
        d.indent(1).put("</記録>");
    }
    d.put("\n</文書>\n");
}

void nonascii(Doc& d)
{
    records(d, false);
}

void latin2(Doc& d)
{
    // As with Shift_JIS, the declared encoding holds only after the conversion in main.
    d.put("<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>\n<spis język=\"pl\">");
    for (unsigned n = 1; !d.full(); ++n) {
        d.indent(1).fmt("<wpis numer=\"%u\" miasto=\"", n).put(d.rng.pick(kLatin2Cities)).put("\">");
        d.indent(2).put("<imię>").put(d.rng.pick(kLatin2Words)).put(" ").put(d.rng.pick(kLatin2Words));
        d.put("</imię>");
        d.indent(2).put("<opis>");
        unsigned w = d.rng.range(10, 40);
        // Words 0, 3, 6 and so on are accented, the two between them plain, so a description of 10
        // words has four accented ones.
        for (unsigned i = 0; i < w; ++i)
            d.put(i ? " " : "").put(i % 3 ? d.rng.pick(kWords) : d.rng.pick(kLatin2Words));
        d.put("</opis>");
        d.indent(2).fmt("<cena waluta=\"zł\">%u</cena>", d.rng.range(100, 99999));
        d.indent(1).put("</wpis>");
    }
    d.put("\n</spis>\n");
}

void shiftjis(Doc& d)
{
    records(d, true);
}

// The UTF-8 text in another encoding; empty when iconv refuses any of it.
std::string convert(const std::string& s, const char* to)
{
    iconv_t cd = iconv_open(to, "UTF-8");
    // iconv_open reports an encoding it does not know with this value, not with a null pointer.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string();
    // The generated text never takes more bytes in either target than in UTF-8, so the input size
    // plus a small reserve is enough.
    std::string out(s.size() + 16, '\0');
    // The iconv interface takes a non-const pointer although it does not change the input.
    char* in = const_cast<char*>(s.data());
    size_t inLeft = s.size();
    char* o = &out[0];
    size_t outLeft = out.size();
    // Success needs both: no error reported, and no input left over.
    const bool ok = iconv(cd, &in, &inLeft, &o, &outLeft) != static_cast<size_t>(-1) && !inLeft;
    iconv_close(cd);
    if (!ok)
        return std::string();
    // Cuts off what iconv did not fill: a 116-byte buffer with 50 bytes left becomes 66 bytes.
    out.resize(out.size() - outLeft);
    return out;
}

// Repeats chains of 200 to 1000 nested elements under one root, which loads a parser's element
// stack rather than its text handling.
void deep(Doc& d)
{
    d.put(kProlog).put("<deep>");
    while (!d.full()) {
        unsigned depth = d.rng.range(200, 1000);
        d.put("\n");
        for (unsigned i = 0; i < depth; ++i) {
            // Names repeat every 64 levels, so level 70 is again n6; the attribute d carries the
            // real level.
            d.fmt("<n%u d=\"%u\">", i % 64, i);
            if (i % 50 == 49)
                d.put(d.rng.pick(kWords));
        }
        d.words(2, 8);
        // Tests before it decrements, so the unsigned index runs down to 0 and stops. A chain of
        // 200 closes n7 first, since 199 % 64 is 7.
        for (unsigned i = depth; i-- > 0;)
            d.fmt("</n%u>", i % 64);
    }
    d.put("\n</deep>\n");
}

// Decodes UTF-8 by hand and expects complete, well-formed sequences, because the continuation
// bytes are read without a check.
std::string toUTF16LE(const std::string& s)
{
    std::string out;
    out.reserve(2 * s.size() + 2);
    auto unit = [&out](std::uint32_t u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    };
    // The byte order mark comes first; as the prolog names no encoding, it is what tells a parser
    // that the text is UTF-16.
    unit(0xFEFF);
    for (std::size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        std::uint32_t c;
        // The lead byte gives the number of bytes that follow. For C3 A9 it is one: the lead
        // leaves 3, and (3 << 6) | 0x29 is E9.
        int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; k <= extra; ++k)
            c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        i += 1 + extra;
        if (c >= 0x10000) {
            // Splits the code point into a surrogate pair: 1F600 becomes F600, whose upper ten
            // bits give D83D and lower ten DE00.
            c -= 0x10000;
            unit(0xD800 + (c >> 10));
            unit(0xDC00 + (c & 0x3FF));
        } else {
            unit(c);
        }
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: tarkelc-bench-gen OUTPUT KIND BYTES\n");
        return 2;
    }
    const std::string kind = argv[2];
    std::size_t size = std::strtoull(argv[3], nullptr, 10);
    struct Kind {
        const char* name;
        void (*make)(Doc&);
        std::uint64_t seed;
    };
    // Both data kinds share function and seed, so they hold the same text and differ only in
    // encoding.
    static const Kind kinds[] = {{"data", data, 0x7A4B1C01},         {"text", text, 0x7A4B1C02},
                                 {"attributes", attributes, 0x7A4B1C03}, {"namespaces", namespaces, 0x7A4B1C04},
                                 {"nonascii", nonascii, 0x7A4B1C05}, {"deep", deep, 0x7A4B1C06},
                                 {"data-utf16le", data, 0x7A4B1C01}, {"latin2", latin2, 0x7A4B1C07},
                                 {"shiftjis", shiftjis, 0x7A4B1C08}};
    const Kind* k = nullptr;
    for (const Kind& c : kinds)
        if (kind == c.name)
            k = &c;
    // A size that is not a number is caught here too, because strtoull returns 0 for it.
    if (!k || size == 0) {
        std::fprintf(stderr, "tarkelc-bench-gen: unknown kind '%s' or zero size\n", kind.c_str());
        return 2;
    }
    // The converted kinds shrink (the Japanese text takes two bytes a
    // character in Shift_JIS against three in UTF-8, the accented letters one
    // against two): generate more so that the document has at least BYTES.
    Doc d(k->seed, kind == "shiftjis" ? size / 2 * 3 : kind == "latin2" ? size + size / 8 : size);
    // For a size of 1,000,000 the target is 1,500,000 bytes for shiftjis and 1,125,000 for latin2.
    k->make(d);
    std::string bytes = kind == "data-utf16le" ? toUTF16LE(d.out) : d.out;
    if (kind == "latin2" || kind == "shiftjis") {
        bytes = convert(d.out, kind == "latin2" ? "ISO-8859-2" : "SHIFT_JIS");
        // Empty can only mean failure, since the source text has at least its prolog.
        if (bytes.empty()) {
            std::fprintf(stderr, "tarkelc-bench-gen: iconv cannot convert the %s text\n", kind.c_str());
            return 1;
        }
    }
    // Binary mode keeps line feeds as they are on every platform.
    std::FILE* f = std::fopen(argv[1], "wb");
    // The result of fclose counts as well, because buffered data may fail to reach the disk only
    // then.
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "tarkelc-bench-gen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
