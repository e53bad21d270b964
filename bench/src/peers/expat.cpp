// expat with namespace processing, the way a namespace-aware application uses it.
#include "harness.hpp"

#include <expat.h>

#include <cstring>

namespace bench {
namespace {

// What an application does with the events: the UTF-8 bytes of every
// attribute value and character run.
struct ExpatCounter {
    Counts c;

    static void XMLCALL start(void* user, const XML_Char*, const XML_Char** atts)
    {
        Counts& c = static_cast<ExpatCounter*>(user)->c;
        ++c.elements;
        for (; *atts; atts += 2) {
            ++c.attributes;
            c.attrChars += std::strlen(atts[1]);
        }
    }
    static void XMLCALL text(void* user, const XML_Char*, int len)
    {
        static_cast<ExpatCounter*>(user)->c.chars += static_cast<std::uint64_t>(len);
    }
    static void XMLCALL nsDecl(void* user, const XML_Char*, const XML_Char*)
    {
        ++static_cast<ExpatCounter*>(user)->c.nsDecls;
    }
};

// Only the calls: elements, attributes and declarations, and text callbacks.
struct ExpatCallCounter {
    Counts c;

    static void XMLCALL start(void* user, const XML_Char*, const XML_Char** atts)
    {
        Counts& c = static_cast<ExpatCallCounter*>(user)->c;
        ++c.elements;
        for (; *atts; atts += 2)
            ++c.attributes;
    }
    static void XMLCALL text(void* user, const XML_Char*, int) { ++static_cast<ExpatCallCounter*>(user)->c.chars; }
    static void XMLCALL nsDecl(void* user, const XML_Char*, const XML_Char*)
    {
        ++static_cast<ExpatCallCounter*>(user)->c.nsDecls;
    }
};

void XMLCALL endElement(void*, const XML_Char*) {}

template <class Counter>
Counts parseWithExpat(const unsigned char* data, std::size_t size)
{
    Counter counter;
    XML_Parser p = XML_ParserCreateNS(nullptr, '\x01');
    if (!p)
        throw ModeError("XML_ParserCreateNS failed");
    XML_SetUserData(p, &counter);
    XML_SetElementHandler(p, &Counter::start, &endElement);
    XML_SetCharacterDataHandler(p, &Counter::text);
    XML_SetStartNamespaceDeclHandler(p, &Counter::nsDecl);
    // XML_Parse takes an int length: feed large documents in pieces.
    const std::size_t piece = std::size_t(1) << 30;
    std::size_t off = 0;
    do {
        std::size_t n = size - off < piece ? size - off : piece;
        bool last = off + n == size;
        if (XML_Parse(p, reinterpret_cast<const char*>(data + off), static_cast<int>(n), last) ==
            XML_STATUS_ERROR) {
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

template <class Counter>
class ExpatMode : public Mode {
public:
    bool accepts(const Input& in) const override { return expatEncoding(in); }
    void run(const Input& in) override { last_ = parseWithExpat<Counter>(in.data, in.size); }
    Counts counts() override { return last_; }

private:
    Counts last_;
};

Register<ExpatMode<ExpatCounter>> reg("expat", Group::Parse, false);
Register<ExpatMode<ExpatCallCounter>> regCalls("expat-calls", Group::Parse, false);

} // namespace

Counts recount(const unsigned char* data, std::size_t size)
{
    return parseWithExpat<ExpatCounter>(data, size);
}

} // namespace bench
