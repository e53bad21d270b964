// The path taken when the library cannot run at all.
#ifndef TARKELC_PANICHANDLER_HPP
#define TARKELC_PANICHANDLER_HPP

#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT PanicHandler {
public:
    enum PanicReasons {
        Panic_NoTranscodingService,
        Panic_NoLocalTranscoder,
        Panic_LibraryNotFound,
        Panic_UnknownMessageDomain,
        Panic_CannotLoadMessageDomain,
        Panic_CannotSynchronize,
        Panic_CannotInitialize,
        Panic_StaticInitFailed,
        Panic_MutexError,
        PanicReasons_Count
    };

    virtual ~PanicHandler() {}
    // Never returns to the library.
    virtual void panic(PanicReasons reason) = 0;

    static const char* getPanicReasonString(PanicReasons reason);

protected:
    PanicHandler() {}

private:
    PanicHandler(const PanicHandler&) = delete;
    PanicHandler& operator=(const PanicHandler&) = delete;
};

} // namespace tarkelc_3_1

#endif
