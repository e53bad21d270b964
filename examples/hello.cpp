// Smallest use of the library: start it, use a string utility, stop it.
#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLException.hpp>

#include <cstdio>

using namespace tarkelc;

// Joins a base path and a relative path with the library, prints the result in the local encoding
// and returns 0, or 1 after an XMLException. All library strings, including the exception's
// message, are converted and released between Initialize and Terminate.
int main()
{
    XMLPlatformUtils::Initialize();
    int status = 0;
    try {
        XMLCh* path = XMLPlatformUtils::weavePaths(u"/data/orders/today.xml", u"../schemas/order.xsd");
        char* narrow = XMLString::transcode(path);
        std::printf("%s\n", narrow);
        XMLString::release(&narrow);
        XMLString::release(&path);
    } catch (const XMLException& e) {
        char* msg = XMLString::transcode(e.getMessage());
        std::fprintf(stderr, "error: %s\n", msg);
        XMLString::release(&msg);
        status = 1;
    }
    XMLPlatformUtils::Terminate();
    return status;
}
