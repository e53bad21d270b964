// Fuzzes URI and URL handling: parsing, resolution against a base (every
// constructor that takes one), rebuilding the text, the validity tests and
// the component setters. Besides memory safety it checks that the throwing
// and non-throwing forms agree and that a rebuilt text parses to itself.
#include "FuzzSupport.hpp"

#include <tarkelc/framework/XMLBuffer.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>
#include <tarkelc/util/XMLException.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLURL.hpp>
#include <tarkelc/util/XMLUri.hpp>

#include <memory>

using namespace tarkelc;
using tarkelc_fuzz::Input;

namespace {

const XMLCh* text(const std::u16string& s)
{
    return reinterpret_cast<const XMLCh*>(s.c_str());
}

std::u16string copyOf(const XMLCh* s)
{
    return s ? std::u16string(reinterpret_cast<const char16_t*>(s)) : std::u16string();
}

// Runs `f`, swallowing the library's exceptions; true when nothing was thrown.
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

void checkUri(const std::u16string& baseText, const std::u16string& relText, std::uint8_t flags,
              const std::u16string& extra)
{
    std::unique_ptr<XMLUri> base;
    quietly([&] { base.reset(new XMLUri(text(baseText))); });
    (void)XMLUri::isValidURI(false, text(baseText), flags & 1);
    (void)XMLUri::isURIString(text(baseText));

    if (base) {
        // The rebuilt text of a parsed URI is itself a URI and rebuilds the
        // same. (A lone "#" parses to a URI with no parts, whose empty text
        // needs a base.)
        const std::u16string rebuilt = copyOf(base->getUriText());
        if (!rebuilt.empty()) {
            std::unique_ptr<XMLUri> again;
            FUZZ_CHECK(quietly([&] { again.reset(new XMLUri(text(rebuilt))); }));
            FUZZ_CHECK(copyOf(again->getUriText()) == rebuilt);
        }

        XMLUri copy(*base);
        FUZZ_CHECK(copyOf(copy.getUriText()) == rebuilt);
        XMLUri assigned;
        assigned = copy;
        FUZZ_CHECK(copyOf(assigned.getUriText()) == rebuilt);
    }

    std::unique_ptr<XMLUri> resolved;
    const bool ok = quietly([&] { resolved.reset(new XMLUri(base.get(), text(relText))); });
    (void)XMLUri::isValidURI(base.get(), text(relText), flags & 2);
    (void)XMLUri::isValidURI(base != nullptr, text(relText), flags & 2);
    if (ok)
        (void)resolved->getUriText();

    // The setters, on whatever parsed, with the extra text.
    XMLUri* target = resolved ? resolved.get() : base.get();
    if (target) {
        const XMLCh* v = (flags & 0x80) ? nullptr : text(extra);
        switch ((flags >> 2) & 7) {
        case 0: quietly([&] { target->setScheme(v); }); break;
        case 1: quietly([&] { target->setUserInfo(v); }); break;
        case 2: quietly([&] { target->setHost(v); }); break;
        case 3: quietly([&] { target->setPort(static_cast<int>(extra.size()) * 997 - 1000); }); break;
        case 4: quietly([&] { target->setRegBasedAuthority(v); }); break;
        case 5: quietly([&] { target->setPath(v); }); break;
        case 6: quietly([&] { target->setQueryString(v); }); break;
        case 7: quietly([&] { target->setFragment(v); }); break;
        }
        (void)target->getUriText();
    }

    XMLBuffer normalized;
    XMLUri::normalizeURI(text(relText), normalized);
    (void)XMLUri::isWellFormedAddress(text(extra));
}

void checkUrl(const std::u16string& baseText, const std::u16string& relText)
{
    // The static parser and the constructor agree.
    XMLURL parsed;
    const bool parsedOk = XMLURL::parse(text(relText), parsed);
    std::unique_ptr<XMLURL> built;
    const bool builtOk = quietly([&] { built.reset(new XMLURL(text(relText))); });
    FUZZ_CHECK(parsedOk == builtOk);
    if (builtOk) {
        FUZZ_CHECK(*built == parsed);
        // With a protocol the rebuilt text parses to itself. (A relative URL
        // is rebuilt without the "//" before its host, so it may not.)
        if (built->getProtocol() != XMLURL::Unknown) {
            const std::u16string rebuilt = copyOf(built->getURLText());
            XMLURL again;
            FUZZ_CHECK(XMLURL::parse(text(rebuilt), again));
            FUZZ_CHECK(copyOf(again.getURLText()) == rebuilt);
        }
        (void)built->getPortNum();
        (void)built->isRelative();
        quietly([&] { (void)built->getProtocolName(); });
    }

    // Resolution: text base, URL base, and the non-throwing form.
    std::unique_ptr<XMLURL> withTextBase;
    const bool textOk = quietly([&] { withTextBase.reset(new XMLURL(text(baseText), text(relText))); });
    XMLURL holder;
    XMLURL quiet;
    const bool quietOk = holder.setURL(text(baseText), text(relText), quiet);
    FUZZ_CHECK(textOk == quietOk);
    if (textOk)
        FUZZ_CHECK(quiet == *withTextBase);
    if (textOk)
        (void)withTextBase->getURLText();

    XMLURL baseUrl;
    if (XMLURL::parse(text(baseText), baseUrl)) {
        std::unique_ptr<XMLURL> withUrlBase;
        if (quietly([&] { withUrlBase.reset(new XMLURL(baseUrl, text(relText))); })) {
            (void)withUrlBase->getURLText();
            XMLURL copy(*withUrlBase);
            FUZZ_CHECK(copy == *withUrlBase);
        }
        if (builtOk)
            quietly([&] { built->makeRelativeTo(baseUrl); (void)built->getURLText(); });
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tarkelc_fuzz::initOnce();
    return 0;
}

// Input: a flags byte, then the base, the relative text and an extra text
// separated by zero bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tarkelc_fuzz::initOnce();
    Input in(data, size);
    const std::uint8_t flags = in.byte();
    const std::u16string baseText = tarkelc_fuzz::toText(in.field());
    const std::u16string relText = tarkelc_fuzz::toText(in.field());
    const std::u16string extra = tarkelc_fuzz::toText(in.all());
    checkUri(baseText, relText, flags, extra);
    checkUrl(baseText, relText);
    return 0;
}
