// Writes the reason to standard error and ends the process with status -1.
#ifndef TARKELC_DEFAULTPANICHANDLER_HPP
#define TARKELC_DEFAULTPANICHANDLER_HPP

#include <tarkelc/util/PanicHandler.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT DefaultPanicHandler : public XMemory, public PanicHandler {
public:
    DefaultPanicHandler() {}
    ~DefaultPanicHandler() override {}
    [[noreturn]] void panic(PanicReasons reason) override;
};

} // namespace tarkelc_3_1

#endif
