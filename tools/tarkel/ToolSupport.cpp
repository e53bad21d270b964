/*
 * Wraps the library's start and stop, its strings and its exceptions, so that the subcommands can
 * work with std::string and bool results.
 */
#include "ToolSupport.hpp"

#include "Input.hpp"

#include <tarkelc/sax/SAXException.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>
#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMLException.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <cstdio>
#include <cstring>

using namespace tarkelc;

namespace tarkel {

PlatformScope::PlatformScope()
{
    XMLPlatformUtils::Initialize();
}

PlatformScope::~PlatformScope()
{
    XMLPlatformUtils::Terminate();
}

std::string narrow(const XMLCh* text)
{
    if (!text)
        return std::string();
    // transcode allocates its result, so the text is copied and the buffer released.
    char* n = XMLString::transcode(text);
    std::string out(n ? n : "");
    XMLString::release(&n);
    return out;
}

bool runParse(const std::function<void()>& parse, const Input& input, std::string& error)
{
    try {
        parse();
        return true;
    } catch (const OutOfMemoryException&) {
        error = "out of memory";
    } catch (const XMLException& e) {
        // If the input recorded an errno, that names the cause better than the library's message,
        // so it is reported instead.
        error = input.readError() ? std::string("read error: ") + std::strerror(input.readError())
                                  : narrow(e.getMessage());
    } catch (const SAXException& e) {
        error = narrow(e.getMessage());
    }
    return false;
}

std::string ioErrorText(const std::string& name, const std::string& text)
{
    return "tarkel: " + name + ": " + text + "\n";
}

std::string PhaseTimes::format(const std::string& name, Duration total) const
{
    auto ms = [](Duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    std::string out = name + ":";
    char buf[64];
    for (const auto& p : fPhases) {
        // `buf` holds one phase at a time, and snprintf cuts a longer piece; the name bypasses it
        // and may have any length. The total comes from the caller and can exceed the sum of the
        // phases.
        std::snprintf(buf, sizeof buf, " %s %.3f ms,", p.first, ms(p.second));
        out += buf;
    }
    std::snprintf(buf, sizeof buf, " total %.3f ms\n", ms(total));
    return out + buf;
}

} // namespace tarkel
