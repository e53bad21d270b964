// expat with namespace processing, the way a namespace-aware application uses it.
#include "harness.hpp"

#include <expat.h>

namespace bench {
namespace {

// Expat calls plain functions, so the handlers are static and get back to the counter through the
// user pointer set with XML_SetUserData.
struct ExpatCounter {
    Counts c;

    static void XMLCALL start(void* user, const XML_Char*, const XML_Char** atts)
    {
        Counts& c = static_cast<ExpatCounter*>(user)->c;
        ++c.elements;
        // The array alternates names and values and ends with a null pointer, hence steps of two
        // with the value at index 1.
        for (; *atts; atts += 2) {
            ++c.attributes;
            c.attrChars += utf8Chars(atts[1]);
        }
    }
    static void XMLCALL end(void*, const XML_Char*) {}
    static void XMLCALL text(void* user, const XML_Char* s, int len)
    {
        // The text is not null-terminated, so its length must be passed on. One run of text may
        // arrive in several calls, which is why the count is added up.
        static_cast<ExpatCounter*>(user)->c.chars += utf8Chars(s, static_cast<std::size_t>(len));
    }
    static void XMLCALL nsDecl(void* user, const XML_Char*, const XML_Char*)
    {
        ++static_cast<ExpatCounter*>(user)->c.nsDecls;
    }
};

Counts parseWithExpat(const unsigned char* data, std::size_t size)
{
    ExpatCounter counter;
    XML_Parser p = XML_ParserCreateNS(nullptr, '\x01');
    if (!p)
        throw ModeError("XML_ParserCreateNS failed");
    XML_SetUserData(p, &counter);
    XML_SetElementHandler(p, &ExpatCounter::start, &ExpatCounter::end);
    XML_SetCharacterDataHandler(p, &ExpatCounter::text);
    XML_SetStartNamespaceDeclHandler(p, &ExpatCounter::nsDecl);
    // XML_Parse takes an int length: feed large documents in pieces.
    const std::size_t piece = std::size_t(1) << 30;
    std::size_t off = 0;
    // The body runs at least once, so an empty document still gets a final call and expat can
    // reject it. A document of 2.5 GiB goes in as 1, 1 and 0.5 GiB, with last true only for the
    // third piece.
    do {
        std::size_t n = size - off < piece ? size - off : piece;
        bool last = off + n == size;
        if (XML_Parse(p, reinterpret_cast<const char*>(data + off), static_cast<int>(n), last) ==
            XML_STATUS_ERROR) {
            // The message needs the parser's error code and line, so it is built before the parser
            // is freed.
            std::string msg = std::string("expat: ") + XML_ErrorString(XML_GetErrorCode(p)) +
                              " at line " + std::to_string(XML_GetCurrentLineNumber(p));
            XML_ParserFree(p);
            throw ModeError(msg);
        }
        off += n;
    } while (off < size);
    XML_ParserFree(p);
    return counter.c;
}

class ExpatMode : public Mode {
public:
    // expat knows only these encodings by itself.
    bool accepts(const Input& in) const override
    {
        // A UTF-16 document yields an empty name, since the declaration is searched for as ASCII,
        // and so is accepted too.
        return in.encoding.empty() || in.encoding == "UTF-8" || in.encoding == "UTF-16" ||
               in.encoding == "ISO-8859-1" || in.encoding == "US-ASCII";
    }
    void run(const Input& in) override { last_ = parseWithExpat(in.data, in.size); }
    Counts counts() override { return last_; }

private:
    Counts last_;
};

Register<ExpatMode> reg("expat", Group::Parse, false);

} // namespace

// Stands outside the unnamed namespace, so other source files can link to it and get expat's
// counts without creating a mode.
Counts recount(const unsigned char* data, std::size_t size)
{
    return parseWithExpat(data, size);
}

} // namespace bench
