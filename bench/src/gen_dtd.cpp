// tarkelc-bench-gen-dtd: writes the documents of the DTD benchmarks from a
// fixed seed, so that the same kind and size always give the same bytes.
//
//   tarkelc-bench-gen-dtd OUTPUT catalog BYTES   a valid document of about BYTES
//                                                with an external DTD (OUTPUT
//                                                with .dtd for .xml, beside it)
//   tarkelc-bench-gen-dtd OUTPUT entities N      N general entity references
//   tarkelc-bench-gen-dtd OUTPUT defaults N      N elements that each get two
//                                                default attributes
//
// The DTD of the catalog declares 30 element types with sequences, choices,
// repetition and mixed content, attributes of most types with defaults,
// fixed and required values, IDs and references to them, and general
// entities used in text and attribute values. Every document is valid.
#include "corpus.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace bench::corpus;

namespace {

// Writes one of three kinds of document that exercise DTD processing, each built completely in
// memory first. For the catalog, main writes the DTD below to its own file and then a document
// that names it; the other two kinds carry their declarations in an internal subset and use no
// random numbers. The DTD and catalog() have to be changed together: element order, required
// attributes, ID values and entity names in the generator must fit the declarations here.
const char* const kDTD =
    "<!-- Catalog of a shop: 30 element types. -->\n"
    "<!ENTITY shop \"Northfield Trading Company\">\n"
    "<!ENTITY ship \"Shipping within three working days\">\n"
    "<!ENTITY copy \"&#169; 2026 &shop;\">\n"
    "<!ENTITY eur \"&#8364;\">\n"
    "<!ENTITY % amount \"currency (EUR|USD|GBP|JPY) 'EUR' tax CDATA '19'\">\n"
    "<!ENTITY % text \"#PCDATA|em|strong|code\">\n"
    "<!ELEMENT catalog (info, category+, supplier*, footer)>\n"
    "<!ATTLIST catalog version CDATA #FIXED '2' lang NMTOKEN 'en'>\n"
    "<!ELEMENT info (title, updated, contact?)>\n"
    "<!ELEMENT title (%text;)*>\n"
    "<!ELEMENT updated (#PCDATA)>\n"
    "<!ELEMENT contact (email | phone)+>\n"
    "<!ELEMENT email (#PCDATA)>\n"
    "<!ELEMENT phone (#PCDATA)>\n"
    "<!ATTLIST phone kind (office|mobile|fax) 'office'>\n"
    "<!ELEMENT category (name, description?, product*)>\n"
    "<!ATTLIST category id ID #REQUIRED parent IDREF #IMPLIED visible (yes|no) 'yes'>\n"
    "<!ELEMENT name (#PCDATA)>\n"
    "<!ELEMENT description (%text;)*>\n"
    "<!ELEMENT em (#PCDATA)>\n"
    "<!ELEMENT strong (#PCDATA)>\n"
    "<!ELEMENT code (#PCDATA)>\n"
    "<!ELEMENT product (name, summary, price, stock, (variant+ | dimensions)?, tags?, related?,"
    " review*)>\n"
    "<!ATTLIST product sku ID #REQUIRED status (active|retired|draft) 'active'"
    " supplier IDREF #IMPLIED featured (true|false) 'false' unit NMTOKEN 'piece'>\n"
    "<!ELEMENT summary (%text;)*>\n"
    "<!ELEMENT price (#PCDATA)>\n"
    "<!ATTLIST price %amount;>\n"
    "<!ELEMENT stock EMPTY>\n"
    "<!ATTLIST stock count CDATA #REQUIRED warehouse NMTOKEN 'main' reorder CDATA '10'>\n"
    "<!ELEMENT variant (option+)>\n"
    "<!ATTLIST variant code NMTOKEN #REQUIRED>\n"
    "<!ELEMENT option (#PCDATA)>\n"
    "<!ATTLIST option kind (colour|size|material) 'colour'>\n"
    "<!ELEMENT dimensions EMPTY>\n"
    "<!ATTLIST dimensions width CDATA #REQUIRED height CDATA #REQUIRED depth CDATA '0'"
    " unit (mm|cm|m) 'mm'>\n"
    "<!ELEMENT tags (tag+)>\n"
    "<!ELEMENT tag (#PCDATA)>\n"
    "<!ELEMENT related EMPTY>\n"
    "<!ATTLIST related refs IDREFS #REQUIRED>\n"
    "<!ELEMENT review (rating, comment?)>\n"
    "<!ATTLIST review author CDATA #REQUIRED verified (yes|no) 'no'>\n"
    "<!ELEMENT rating (#PCDATA)>\n"
    "<!ATTLIST rating scale CDATA #FIXED '5'>\n"
    "<!ELEMENT comment (%text;)*>\n"
    "<!ELEMENT supplier (name, address)>\n"
    "<!ATTLIST supplier id ID #REQUIRED country NMTOKEN 'DE'>\n"
    "<!ELEMENT address (#PCDATA)>\n"
    "<!ELEMENT footer (#PCDATA)>\n";

// Colours go into element text and the author names below into an attribute, both unescaped, so
// neither may contain markup characters or double quotes.
const char* const kColours[] = {"red", "blue", "green", "black", "white", "amber"};
const char* const kAuthors[] = {"Mira H.", "Jonas B.", "Aiko T.", "Pedro S.", "Lena N.", "Omar K."};

// Collects the catalog text along with the random stream behind it. Text is appended as it is,
// which lets tags and entity references pass through put.
class Out {
public:
    explicit Out(std::uint64_t seed) : rng(seed) {}
    Out& put(const char* s)
    {
        text += s;
        return *this;
    }
    Out& put(const std::string& s)
    {
        text += s;
        return *this;
    }
    Out& num(unsigned long v)
    {
        text += std::to_string(v);
        return *this;
    }
    // Words, now and then one in markup or an entity reference.
    Out& prose(unsigned lo, unsigned hi)
    {
        const unsigned n = rng.range(lo, hi);
        for (unsigned i = 0; i < n; ++i) {
            if (i)
                text += ' ';
            // Of 100 words about 4 are emphasised, 2 strong and 2 replaced by an entity reference.
            // The tags limit its use to elements with mixed content, such as summary, description
            // and comment.
            const unsigned r = rng.range(0, 99);
            if (r < 4)
                put("<em>").put(rng.pick(kWords)).put("</em>");
            else if (r < 6)
                put("<strong>").put(rng.pick(kWords)).put("</strong>");
            else if (r < 8)
                put("&shop;");
            else
                put(rng.pick(kWords));
        }
        return *this;
    }
    Rng rng;
    std::string text;
};

// Follows the root's content model in order: info, categories, suppliers, footer. Only the
// categories grow with the requested size; the suppliers and the footer come on top of it.
std::string catalog(std::size_t bytes, const std::string& dtdName)
{
    Out o(0x7A4B1D01);
    o.put("<?xml version=\"1.0\"?>\n<!DOCTYPE catalog SYSTEM \"").put(dtdName).put("\">\n<catalog>\n");
    o.put("<info><title>Products of <strong>&shop;</strong></title><updated>2026-12-21</updated>");
    o.put("<contact><email>sales@example.com</email><phone kind=\"mobile\">+49 30 1234</phone>");
    // This phone leaves out kind and so receives the default, office.
    o.put("<phone>+49 30 5678</phone></contact></info>\n");
    // Runs on across categories because sku is an ID, which must be unique in the whole document.
    unsigned sku = 0;
    // The second condition forces one category even for a size of 0, since the DTD requires at
    // least one.
    for (unsigned cat = 1; o.text.size() < bytes || cat == 1; ++cat) {
        o.put("<category id=\"c").num(cat).put("\"");
        // A parent is an earlier category, so its ID exists: category 5 may name c1 to c4, and the
        // first has none to name.
        if (cat > 1 && o.rng.chance(50))
            o.put(" parent=\"c").num(o.rng.range(1, cat - 1)).put("\"");
        o.put(">\n <name>").put(o.rng.pick(kWords)).put(" ").put(o.rng.pick(kWords)).put("</name>\n");
        if (o.rng.chance(70))
            o.put(" <description>").prose(8, 30).put("</description>\n");
        const unsigned products = o.rng.range(5, 40);
        for (unsigned p = 0; p < products; ++p) {
            ++sku;
            o.put(" <product sku=\"p").num(sku).put("\"");
            // Left out in most products, where the validator then supplies the default, active.
            if (o.rng.chance(20))
                o.put(" status=\"").put(o.rng.chance(50) ? "retired" : "draft").put("\"");
            // The upper bound must match the number of suppliers written at the end, or the
            // reference would have no target.
            if (o.rng.chance(30))
                o.put(" supplier=\"s").num(o.rng.range(1, 20)).put("\"");
            if (o.rng.chance(10))
                o.put(" featured=\"true\"");
            o.put(">\n  <name>").put(o.rng.pick(kWords)).put(" ").put(o.rng.pick(kWords)).put("</name>\n");
            o.put("  <summary>").prose(6, 24).put("</summary>\n");
            o.put("  <price");
            // Without the attribute the price is in EUR by default; tax is left to its default
            // every time.
            if (o.rng.chance(25))
                o.put(" currency=\"USD\"");
            // The cents start at 10 so that they have two digits without padding.
            o.put(">").num(o.rng.range(1, 900)).put(".").num(o.rng.range(10, 99)).put("</price>\n");
            o.put("  <stock count=\"").num(o.rng.range(0, 5000)).put("\"/>\n");
            // Four in ten products have variants, three dimensions and three neither, which are
            // the choices the optional group in the DTD allows.
            const unsigned shape = o.rng.range(0, 9);
            if (shape < 4) {
                const unsigned variants = o.rng.range(1, 3);
                for (unsigned v = 0; v < variants; ++v) {
                    // The code is an NMTOKEN and not an ID, so v1 may occur in every product.
                    o.put("  <variant code=\"v").num(v + 1).put("\">");
                    o.put("<option>").put(o.rng.pick(kColours)).put("</option>");
                    if (o.rng.chance(50))
                        o.put("<option kind=\"size\">").num(o.rng.range(30, 50)).put("</option>");
                    o.put("</variant>\n");
                }
            } else if (shape < 7) {
                // Depth and unit are left to their defaults, 0 and mm.
                o.put("  <dimensions width=\"").num(o.rng.range(10, 900)).put("\" height=\"");
                o.num(o.rng.range(10, 900)).put("\"/>\n");
            }
            if (o.rng.chance(60)) {
                o.put("  <tags>");
                // Starts at one because an empty tags element would break the content model.
                const unsigned tags = o.rng.range(1, 4);
                for (unsigned t = 0; t < tags; ++t)
                    o.put("<tag>").put(o.rng.pick(kWords)).put("</tag>");
                o.put("</tags>\n");
            }
            // Both references point to earlier products: number 10 names one of p1 to p9 and then
            // p9. The two may be the same, which IDREFS permits.
            if (sku > 3 && o.rng.chance(30))
                o.put("  <related refs=\"p").num(o.rng.range(1, sku - 1)).put(" p").num(sku - 1).put("\"/>\n");
            const unsigned reviews = o.rng.range(0, 3);
            for (unsigned r = 0; r < reviews; ++r) {
                o.put("  <review author=\"").put(o.rng.pick(kAuthors)).put("\"><rating>");
                o.num(o.rng.range(1, 5)).put("</rating>");
                if (o.rng.chance(70))
                    o.put("<comment>").prose(4, 20).put("</comment>");
                o.put("</review>\n");
            }
            o.put(" </product>\n");
        }
        o.put("</category>\n");
    }
    // Writes s1 to s20 in every document. Products refer to them before they appear, which is
    // valid because IDREFs are only resolved at the end of the document.
    for (unsigned s = 1; s <= 20; ++s) {
        o.put("<supplier id=\"s").num(s).put("\"><name>").put(o.rng.pick(kWords)).put(" Ltd</name>");
        o.put("<address>").num(o.rng.range(1, 400)).put(" ").put(o.rng.pick(kWords)).put(" Road</address>");
        o.put("</supplier>\n");
    }
    o.put("<footer>&copy; &ship;. Prices in &eur; unless noted.</footer>\n</catalog>\n");
    return o.text;
}

// N references to five entities of 2 to 40 characters, in short paragraphs.
std::string entities(unsigned long n)
{
    std::string s = "<?xml version=\"1.0\"?>\n<!DOCTYPE doc [\n<!ELEMENT doc (p*)>\n<!ELEMENT p (#PCDATA)>\n"
                    "<!ENTITY a \"ab\">\n<!ENTITY b \"a longer piece of replacement text\">\n"
                    "<!ENTITY c \"&#233;t&#233;\">\n<!ENTITY d \"&a;-&a;\">\n<!ENTITY e \"\">\n]>\n<doc>\n";
    // Must name exactly the entities declared above. The fourth nests the first twice and gives
    // "ab-ab"; the fifth expands to nothing.
    static const char* const refs[] = {"&a;", "&b;", "&c;", "&d;", "&e;"};
    for (unsigned long i = 0; i < n; ++i) {
        // Starts a paragraph at every eighth reference and closes the one before it, except at the
        // very first.
        if (i % 8 == 0)
            s += i ? "</p>\n<p>" : "<p>";
        s += refs[i % 5];
        s += ' ';
    }
    // With no references no paragraph was opened, so there is none to close; an empty doc is still
    // valid.
    if (n)
        s += "</p>\n";
    s += "</doc>\n";
    return s;
}

// N empty elements, each given two default attributes by the DTD.
std::string defaults(unsigned long n)
{
    // Only kind and unit have defaults; id is implied and stays absent unless it is written.
    std::string s = "<?xml version=\"1.0\"?>\n<!DOCTYPE doc [\n<!ELEMENT doc (item*)>\n<!ELEMENT item EMPTY>\n"
                    "<!ATTLIST item kind CDATA \"standard delivery\" unit (kg|m|piece) \"piece\""
                    " id CDATA #IMPLIED>\n]>\n<doc>\n";
    // Elements 15, 31 and so on carry an attribute of their own beside the defaults. The id is
    // plain CDATA, so its value may repeat.
    for (unsigned long i = 0; i < n; ++i)
        s += (i % 16 == 15) ? "<item id=\"x\"/>\n" : "<item/>\n";
    s += "</doc>\n";
    return s;
}

// Succeeds only if opening, writing every byte and closing all do; the close counts because it
// flushes the buffer.
bool write(const std::string& path, const std::string& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    return f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fclose(f) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: tarkelc-bench-gen-dtd OUTPUT catalog|entities|defaults BYTES|N\n");
        return 2;
    }
    const std::string out = argv[1];
    const std::string kind = argv[2];
    // Bytes for the catalog, a count for the other kinds. Text that is not a number gives 0, for
    // which each kind still writes its smallest valid document.
    const unsigned long n = std::strtoul(argv[3], nullptr, 10);
    std::string doc;
    if (kind == "catalog") {
        const std::size_t slash = out.rfind('/');
        std::string base = out.substr(slash == std::string::npos ? 0 : slash + 1);
        // Demands more than four characters, so a file called just ".xml" keeps its name and the
        // base is never cut down to nothing.
        if (base.size() > 4 && base.compare(base.size() - 4, 4, ".xml") == 0)
            base.resize(base.size() - 4);
        // Keeps the directory with its slash: out/big.xml gives out/big.dtd, and big.xml gives
        // big.dtd.
        const std::string dtdPath = out.substr(0, slash == std::string::npos ? 0 : slash + 1) + base + ".dtd";
        // The DTD goes first, so a failure here leaves no new document that refers to it.
        if (!write(dtdPath, kDTD)) {
            std::fprintf(stderr, "tarkelc-bench-gen-dtd: cannot write %s\n", dtdPath.c_str());
            return 1;
        }
        // Passes the bare file name, because a relative system identifier is resolved against the
        // document's own location.
        doc = catalog(n, base + ".dtd");
    } else if (kind == "entities") {
        doc = entities(n);
    } else if (kind == "defaults") {
        doc = defaults(n);
    } else {
        std::fprintf(stderr, "tarkelc-bench-gen-dtd: unknown kind '%s'\n", kind.c_str());
        return 2;
    }
    if (!write(out, doc)) {
        std::fprintf(stderr, "tarkelc-bench-gen-dtd: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
