// A SAX 2 handler that writes every event it receives as one line of text,
// so that tests compare whole event sequences.
#ifndef TARKELC_TESTS_SAXRECORDER_HPP
#define TARKELC_TESTS_SAXRECORDER_HPP

#include <tarkelc/framework/MemBufInputSource.hpp>
#include <tarkelc/sax/Attributes.hpp>
#include <tarkelc/sax/DefaultHandler.hpp>
#include <tarkelc/sax/SAX2XMLReader.hpp>

#include "support/TextHelpers.hpp"

#include <initializer_list>
#include <string>
#include <vector>

namespace tarkelc_tests {

// Turns SAX 2 callbacks into plain strings so that a test can compare a whole parse with a list of
// literals. parseText feeds a string to a reader, the reader calls the recorder, and small private
// helpers format the arguments. Events and errors go to two separate lists that are never cleared,
// so a second parse appends to the first. The conversion utf8 underlies all of it: it keeps ASCII,
// writes '?' for any other 16-bit unit, treats null as empty, and stops at the terminator or at
// len.
inline std::string utf8(const tarkelc::XMLCh* s, tarkelc::XMLSize_t len = ~tarkelc::XMLSize_t(0))
{
    std::string out;
    for (tarkelc::XMLSize_t i = 0; s && i < len && s[i]; ++i)
        out += s[i] < 128 ? static_cast<char>(s[i]) : '?';
    return out;
}

// Events as text: "<{uri}local|qname attr...>", "</{uri}local|qname>",
// "map p=uri", "unmap p", "chars:...", "ws:...", "pi:target|data",
// "comment:...", "cdata[", "]cdata". Adjacent character data is merged.
class SAXRecorder : public tarkelc::DefaultHandler {
public:
    // In order of arrival. Errors are kept apart, so their position relative to the events is not
    // recorded.
    std::vector<std::string> events;
    std::vector<std::string> errors;

    void startDocument() override { events.push_back("doc"); }
    void endDocument() override { events.push_back("/doc"); }
    void startElement(const tarkelc::XMLCh* const uri, const tarkelc::XMLCh* const local,
                      const tarkelc::XMLCh* const qname, const tarkelc::Attributes& attrs) override
    {
        std::string e = "<" + name(uri, local, qname);
        // Attributes are written in the order the parser lists them. An attribute a='1' without a
        // namespace adds " {}a|a=1", so a test depends on that order.
        for (tarkelc::XMLSize_t i = 0; i < attrs.getLength(); ++i)
            e += " " + name(attrs.getURI(i), attrs.getLocalName(i), attrs.getQName(i)) + "="
                 + utf8(attrs.getValue(i));
        events.push_back(e + ">");
    }
    void endElement(const tarkelc::XMLCh* const uri, const tarkelc::XMLCh* const local,
                    const tarkelc::XMLCh* const qname) override
    {
        events.push_back("</" + name(uri, local, qname) + ">");
    }
    void startPrefixMapping(const tarkelc::XMLCh* const prefix, const tarkelc::XMLCh* const uri) override
    {
        // A default namespace has an empty prefix and gives "map =uri".
        events.push_back("map " + utf8(prefix) + "=" + utf8(uri));
    }
    void endPrefixMapping(const tarkelc::XMLCh* const prefix) override
    {
        events.push_back("unmap " + utf8(prefix));
    }
    void characters(const tarkelc::XMLCh* const chars, const tarkelc::XMLSize_t length) override
    {
        text("chars:", chars, length);
    }
    void ignorableWhitespace(const tarkelc::XMLCh* const chars, const tarkelc::XMLSize_t length) override
    {
        text("ws:", chars, length);
    }
    void processingInstruction(const tarkelc::XMLCh* const target, const tarkelc::XMLCh* const data) override
    {
        events.push_back("pi:" + utf8(target) + "|" + utf8(data));
    }
    void comment(const tarkelc::XMLCh* const chars, const tarkelc::XMLSize_t length) override
    {
        // Goes straight to the list and not through text(), so two comments in a row stay two
        // entries.
        events.push_back("comment:" + utf8(chars, length));
    }
    // The marker lines also keep character data inside a section from merging with the text before
    // it.
    void startCDATA() override { events.push_back("cdata["); }
    void endCDATA() override { events.push_back("]cdata"); }
    void startEntity(const tarkelc::XMLCh* const name) override { events.push_back("entity[" + utf8(name)); }
    void endEntity(const tarkelc::XMLCh* const name) override { events.push_back("]entity " + utf8(name)); }
    void startDTD(const tarkelc::XMLCh* const name, const tarkelc::XMLCh* const publicId,
                  const tarkelc::XMLCh* const systemId) override
    {
        // A null identifier and an empty one look the same here, unlike in the declaration events,
        // which write "<null>".
        events.push_back("dtd[" + utf8(name) + "|" + utf8(publicId) + "|" + utf8(systemId));
    }
    void endDTD() override { events.push_back("]dtd"); }

    // Declarations: "decl:" and the arguments joined by '|'.
    void elementDecl(const tarkelc::XMLCh* const name, const tarkelc::XMLCh* const model) override
    {
        decl("element", {name, model});
    }
    void attributeDecl(const tarkelc::XMLCh* const eName, const tarkelc::XMLCh* const aName,
                       const tarkelc::XMLCh* const type, const tarkelc::XMLCh* const mode,
                       const tarkelc::XMLCh* const value) override
    {
        // A declaration without a default value ends in "|<null>", for instance
        // "decl:attribute|a|b|CDATA|#IMPLIED|<null>".
        decl("attribute", {eName, aName, type, mode, value});
    }
    void internalEntityDecl(const tarkelc::XMLCh* const name, const tarkelc::XMLCh* const value) override
    {
        decl("internal", {name, value});
    }
    void externalEntityDecl(const tarkelc::XMLCh* const name, const tarkelc::XMLCh* const publicId,
                            const tarkelc::XMLCh* const systemId) override
    {
        decl("external", {name, publicId, systemId});
    }
    void notationDecl(const tarkelc::XMLCh* const name, const tarkelc::XMLCh* const publicId,
                      const tarkelc::XMLCh* const systemId) override
    {
        decl("notation", {name, publicId, systemId});
    }
    void unparsedEntityDecl(const tarkelc::XMLCh* const name, const tarkelc::XMLCh* const publicId,
                            const tarkelc::XMLCh* const systemId,
                            const tarkelc::XMLCh* const notationName) override
    {
        decl("unparsed", {name, publicId, systemId, notationName});
    }

    void warning(const tarkelc::SAXParseException& e) override { errors.push_back("warning: " + where(e)); }
    void error(const tarkelc::SAXParseException& e) override { errors.push_back("error: " + where(e)); }
    // Records and returns without throwing, so whether the parse goes on is left to the reader.
    void fatalError(const tarkelc::SAXParseException& e) override { errors.push_back("fatal: " + where(e)); }

private:
    static std::string name(const tarkelc::XMLCh* uri, const tarkelc::XMLCh* local,
                            const tarkelc::XMLCh* qname)
    {
        return "{" + utf8(uri) + "}" + utf8(local) + "|" + utf8(qname);
    }
    // Formats a report as "line:column message", for example "3:4 e".
    static std::string where(const tarkelc::SAXParseException& e)
    {
        return std::to_string(e.getLineNumber()) + ":" + std::to_string(e.getColumnNumber()) + " "
               + utf8(e.getMessage());
    }
    void decl(const char* kind, std::initializer_list<const tarkelc::XMLCh*> parts)
    {
        std::string e = std::string("decl:") + kind;
        // A null argument is spelled out, because for declarations the difference between a
        // missing value and an empty one matters.
        for (const tarkelc::XMLCh* p : parts)
            e += "|" + (p ? utf8(p) : std::string("<null>"));
        events.push_back(e);
    }
    void text(const std::string& kind, const tarkelc::XMLCh* chars, tarkelc::XMLSize_t length)
    {
        const std::string t = utf8(chars, length);
        // The parser may deliver one run of text in several pieces. If the last entry starts with
        // the same kind, the new piece is appended: "chars:ab" followed by "cd" becomes
        // "chars:abcd". The prefix includes the colon, and any other event in between starts a new
        // entry.
        if (!events.empty() && events.back().compare(0, kind.size(), kind) == 0)
            events.back() += t;
        else
            events.push_back(kind + t);
    }
};

// Parses a UTF-8 document held in memory.
inline void parseText(tarkelc::SAX2XMLReader& reader, const std::string& doc)
{
    // The source is given the bytes of doc, which stays alive throughout the call since parse()
    // runs to the end before returning.
    tarkelc::MemBufInputSource source(reinterpret_cast<const tarkelc::XMLByte*>(doc.data()), doc.size(),
                                      "test.xml");
    reader.parse(source);
}

} // namespace tarkelc_tests

#endif
