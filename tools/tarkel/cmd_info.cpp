// tarkel info: what this build of the library is and what it found at start-up.
#include "Command.hpp"

#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMLUni.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <cstdio>

using namespace tarkelc;

namespace {

// The library is needed only after the argument check, so a usage error returns without starting
// it.
int runInfo(const tarkel::Command&, const std::vector<std::string>& args)
{
    if (!args.empty()) {
        std::fprintf(stderr, "tarkel info: takes no arguments\n");
        return tarkel::ExitUsage;
    }
    // Must come before transcode and before fgSSE2ok is read, as start-up sets up the transcoder
    // and detects the processor features.
    XMLPlatformUtils::Initialize();
    char* domain = XMLString::transcode(XMLUni::fgVendorURIBase);
    std::printf("library:     tarkelc %s\n", TARKELC_VERSION_STRING);
    std::printf("vendor URI:  %s\n", domain);
    std::printf("SSE2:        %s\n", XMLPlatformUtils::fgSSE2ok ? "yes" : "no");
    // The string came from the library's allocator, so it goes back through release, and does so
    // before Terminate takes that allocator down.
    XMLString::release(&domain);
    XMLPlatformUtils::Terminate();
    return tarkel::ExitOk;
}

tarkel::CommandRegistrar reg({"info", "show the library version and platform features",
                              "usage: tarkel info\n"
                              "\n"
                              "Prints the library version, the vendor URI base and the\n"
                              "processor features the library uses.\n",
                              runInfo});

} // namespace
