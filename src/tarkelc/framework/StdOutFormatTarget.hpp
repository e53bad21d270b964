// Writes formatted bytes to the process's standard output.
#ifndef TARKELC_STDOUTFORMATTARGET_HPP
#define TARKELC_STDOUTFORMATTARGET_HPP

#include <tarkelc/framework/XMLFormatTarget.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT StdOutFormatTarget : public XMLFormatTarget {
public:
    StdOutFormatTarget() {}
    ~StdOutFormatTarget() override {}

    // Throws XMLPlatformUtilsException when not every byte was written.
    void writeChars(const XMLByte* const toWrite, const XMLSize_t count,
                    XMLFormatter* const formatter) override;
    void flush() override;
};

} // namespace tarkelc_3_1

#endif
