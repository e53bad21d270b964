// The process's standard input, read through a duplicate of its handle so
// that closing the stream leaves standard input open.
#ifndef TARKELC_STDININPUTSOURCE_HPP
#define TARKELC_STDININPUTSOURCE_HPP

#include <tarkelc/framework/InputSource.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT StdInInputSource : public InputSource {
public:
    explicit StdInInputSource(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~StdInInputSource() override {}

    // Throws XMLPlatformUtilsException when the process has no standard input.
    BinInputStream* makeStream() const override;
};

} // namespace tarkelc_3_1

#endif
