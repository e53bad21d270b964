// A SAX 2 handler for the document fuzzers and hostile-input tests: it writes
// every event into a compact log (adjacent character chunks joined, so that
// the log does not depend on how the parser cut the text), touches every
// byte the parser hands over, records errors, and checks what must hold of
// any event stream: elements nest, prefix mappings pair up, attribute
// look-ups agree with the attribute list.
#ifndef TARKELC_FUZZ_SAXEVENTLOG_HPP
#define TARKELC_FUZZ_SAXEVENTLOG_HPP

#include <tarkelc/sax/Attributes.hpp>
#include <tarkelc/sax/DefaultHandler.hpp>
#include <tarkelc/sax/SAXParseException.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <cstdint>
#include <string>

namespace tarkelc_fuzz {

using tarkelc::XMLCh;

// Turns a stream of SAX events into one byte string, so that two parses can be compared by
// comparing their logs. Each event appends a letter and its fields; character data waits in a
// buffer until another event flushes it as a single record. Alongside the log it counts open
// elements, prefix mappings and errors, and reports a broken rule through the callback given at
// construction. Nesting checks are dropped once a fatal error has been seen. Call reset before
// reusing an object for another parse, and checkComplete after the parse.
class SaxEventLog : public tarkelc::DefaultHandler {
public:
    // Called for a broken event-stream invariant with a description.
    using Failure = void (*)(const char* what);

    // The callback must not be null, because the checks call it directly.
    explicit SaxEventLog(Failure onFailure) : fFailure(onFailure) {}

    // Clears everything but the callback. Anything left over from an earlier parse would make
    // equal documents give different logs or upset the nesting checks.
    void reset()
    {
        fLog.clear();
        fText.clear();
        fDepth = 0;
        fMappings = 0;
        fFatals = fErrors = fWarnings = 0;
        fFirstFatal.clear();
        fResolverCalls = 0;
        fStarted = fEnded = 0;
    }

    void startDocument() override { ++fStarted; event('D'); }
    void endDocument() override
    {
        ++fEnded;
        flushText();
        event('d');
    }

    void startElement(const XMLCh* const uri, const XMLCh* const localname, const XMLCh* const qname,
                      const tarkelc::Attributes& attrs) override
    {
        // Text before the tag has to be logged first, or it would appear to belong inside the new
        // element.
        flushText();
        ++fDepth;
        event('E');
        add(uri);
        add(localname);
        add(qname);
        const tarkelc::XMLSize_t n = attrs.getLength();
        for (tarkelc::XMLSize_t i = 0; i < n; ++i) {
            const XMLCh* aq = attrs.getQName(i);
            const XMLCh* av = attrs.getValue(i);
            const XMLCh* au = attrs.getURI(i);
            const XMLCh* al = attrs.getLocalName(i);
            if (!aq || !av || !au || !al || !attrs.getType(i))
                fFailure("attribute getter gave null below getLength");
            event('A');
            add(au);
            add(al);
            add(aq);
            add(av);
            const int byName = attrs.getIndex(aq);
            // A lower index than i is accepted, because a look-up by name may find an earlier
            // attribute of the same name. With a name at positions 1 and 3, the look-up for i = 3
            // may give 1.
            if (byName < 0 || static_cast<tarkelc::XMLSize_t>(byName) > i)
                fFailure("getIndex(qName) does not find the attribute at or before its index");
            if (attrs.getValue(aq) == nullptr)
                fFailure("getValue(qName) misses a listed attribute");
        }
        // n is the first index past the list, so with no attributes this tests index 0. These
        // getters must answer null there.
        if (attrs.getQName(n) || attrs.getValue(n) || attrs.getURI(n))
            fFailure("attribute getter past getLength gave a value");
    }

    void endElement(const XMLCh* const uri, const XMLCh* const localname, const XMLCh* const qname) override
    {
        flushText();
        // After a fatal error the parser may go on (continue-after-fatal),
        // but what it reports then need not nest.
        if (fDepth == 0 && fFatals == 0)
            fFailure("endElement without an open element");
        // The count stays at zero on a surplus end tag after a fatal error; an unsigned decrement
        // would wrap to a huge depth.
        if (fDepth > 0)
            --fDepth;
        event('e');
        add(uri);
        add(localname);
        add(qname);
    }

    void characters(const XMLCh* const chars, const tarkelc::XMLSize_t length) override
    {
        // An empty chunk is dropped before the depth check, so it is accepted even outside the
        // root.
        if (length == 0 || !chars)
            return;
        if (fDepth == 0 && fFatals == 0)
            fFailure("characters outside the root element");
        // Chunks are only collected here. "ab" followed by "c" gives the same single T record as
        // "abc".
        fText.append(reinterpret_cast<const char16_t*>(chars), length);
    }

    // Logged exactly like character data and joined with it, so the log does not show which of the
    // two callbacks delivered the text.
    void ignorableWhitespace(const XMLCh* const chars, const tarkelc::XMLSize_t length) override
    {
        characters(chars, length);
    }

    void processingInstruction(const XMLCh* const target, const XMLCh* const data) override
    {
        flushText();
        event('P');
        add(target);
        add(data);
    }

    void comment(const XMLCh* const chars, const tarkelc::XMLSize_t length) override
    {
        flushText();
        event('C');
        // The length counts UTF-16 units while the log holds bytes, so 3 units add 6 bytes.
        fLog.append(reinterpret_cast<const char*>(chars), length * sizeof(XMLCh));
    }

    // Flushing at both ends keeps text inside the section from being joined with text around it.
    void startCDATA() override { flushText(); event('['); }
    void endCDATA() override { flushText(); event(']'); }

    void startPrefixMapping(const XMLCh* const prefix, const XMLCh* const uri) override
    {
        flushText();
        ++fMappings;
        event('M');
        add(prefix);
        add(uri);
    }

    void endPrefixMapping(const XMLCh* const prefix) override
    {
        flushText();
        if (fMappings == 0 && fFatals == 0)
            fFailure("endPrefixMapping without a mapping");
        // Kept from wrapping below zero, as with the element depth.
        if (fMappings > 0)
            --fMappings;
        event('m');
        add(prefix);
    }

    void skippedEntity(const XMLCh* const name) override { flushText(); event('S'); add(name); }

    // Null leaves the entity to the parser's default handling. The counter lets a caller verify
    // that no entity was requested.
    tarkelc::InputSource* resolveEntity(const XMLCh* const, const XMLCh* const) override
    {
        ++fResolverCalls;
        return nullptr;
    }

    // Warnings and errors also go into the log with their message and position, so a comparison of
    // logs covers the diagnostics too.
    void warning(const tarkelc::SAXParseException& e) override { ++fWarnings; note('w', e); }
    void error(const tarkelc::SAXParseException& e) override { ++fErrors; note('r', e); }
    void fatalError(const tarkelc::SAXParseException& e) override
    {
        // Only the first fatal message is kept as text, since later ones may be mere consequences
        // of it. It is copied into the string before the transcoded buffer is released.
        if (fFatals++ == 0) {
            char* msg = tarkelc::XMLString::transcode(e.getMessage());
            fFirstFatal = msg ? msg : "";
            tarkelc::XMLString::release(&msg);
        }
        note('f', e);
    }
    // Does nothing, so that a call from the parser cannot wipe the counts; only reset clears them.
    void resetErrors() override {}

    // After a parse without fatal errors the stream must be complete.
    void checkComplete() const
    {
        if (fFatals != 0)
            return;
        if (fDepth != 0)
            fFailure("elements left open after a parse without fatal errors");
        if (fMappings != 0)
            fFailure("prefix mappings left open after a parse without fatal errors");
    }

    // Text still waiting in the buffer is not part of this until the next flushing event.
    const std::string& log() const { return fLog; }
    int fatals() const { return fFatals; }
    int errors() const { return fErrors; }
    const std::string& firstFatal() const { return fFirstFatal; }
    int resolverCalls() const { return fResolverCalls; }
    int documentsStarted() const { return fStarted; }
    int documentsEnded() const { return fEnded; }
    std::size_t depth() const { return fDepth; }

private:
    void event(char c) { fLog.push_back(c); }

    // Keeps null and empty apart: null is the single byte 1, while an empty string is just the
    // closing zero byte. On a little-endian host "ab" becomes the five bytes 61 00 62 00 00 in
    // hex.
    void add(const XMLCh* s)
    {
        if (!s) {
            fLog.push_back('\x01');
            return;
        }
        const tarkelc::XMLSize_t n = tarkelc::XMLString::stringLen(s);
        fLog.append(reinterpret_cast<const char*>(s), n * sizeof(XMLCh));
        fLog.push_back('\0');
    }

    void flushText()
    {
        // No record is written for empty text, so flushing before every kind of event leaves no
        // trace of its own.
        if (fText.empty())
            return;
        event('T');
        fLog.append(reinterpret_cast<const char*>(fText.data()), fText.size() * sizeof(char16_t));
        fLog.push_back('\0');
        fText.clear();
    }

    void note(char kind, const tarkelc::SAXParseException& e)
    {
        flushText();
        event(kind);
        add(e.getMessage());
        // Line and column are appended as two raw 64-bit numbers, 16 bytes in host order, so logs
        // are meant for comparison within one kind of machine.
        const std::uint64_t pos[2] = {e.getLineNumber(), e.getColumnNumber()};
        fLog.append(reinterpret_cast<const char*>(pos), sizeof(pos));
    }

    Failure fFailure;
    std::string fLog;
    std::u16string fText;
    // Nesting is tracked by number alone; the names of start and end tags are not compared here.
    // fMappings works the same way for prefixes.
    std::size_t fDepth = 0;
    std::size_t fMappings = 0;
    int fFatals = 0;
    int fErrors = 0;
    int fWarnings = 0;
    std::string fFirstFatal;
    int fResolverCalls = 0;
    int fStarted = 0;
    int fEnded = 0;
};

} // namespace tarkelc_fuzz

#endif
