/*
 * Reports a panic on standard error and terminates.
 */
#include <tarkelc/util/DefaultPanicHandler.hpp>

#include <cstdio>
#include <cstdlib>

namespace tarkelc_3_1 {

void DefaultPanicHandler::panic(PanicReasons reason)
{
    std::fprintf(stderr, "%s\n", getPanicReasonString(reason));
    // exit runs atexit handlers but does not unwind the stack.
    std::exit(-1);
}

} // namespace tarkelc_3_1
