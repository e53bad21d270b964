/*
 * Turns a panic reason into a fixed English text with a plain switch. The texts are string
 * literals, so the caller must not free them.
 */
#include <tarkelc/util/PanicHandler.hpp>

namespace tarkelc_3_1 {

const char* PanicHandler::getPanicReasonString(PanicReasons reason)
{
    switch (reason) {
    case Panic_NoTranscodingService: return "Could not load a transcoding service";
    case Panic_NoLocalTranscoder: return "Could not load a local code page transcoder";
    case Panic_LibraryNotFound: return "Could not find the tarkel-c DLL";
    case Panic_UnknownMessageDomain: return "Unknown message domain";
    case Panic_CannotLoadMessageDomain: return "Cannot load message domain";
    case Panic_CannotSynchronize: return "Cannot synchronize system or mutex";
    case Panic_CannotInitialize: return "Cannot initialize the system or mutex";
    case Panic_MutexError: return "Cannot create, lock or unlock a mutex";
    // Values without a case, such as PanicReasons_Count, end here, so the result is never null.
    default: return "Unknown reason";
    }
}

} // namespace tarkelc_3_1
