// Load and save failures.
#ifndef TARKELC_DOMLSEXCEPTION_HPP
#define TARKELC_DOMLSEXCEPTION_HPP

#include <tarkelc/dom/DOMException.hpp>

namespace tarkelc_3_1 {

// Extends DOMException with load and save codes and derives a message number from them.
class TARKELC_EXPORT DOMLSException : public DOMException {
public:
    enum LSExceptionCode { PARSE_ERR = 81, SERIALIZE_ERR = 82 };

    DOMLSException() {}
    // A messageCode of 0 becomes code minus 57, so PARSE_ERR (81) gives 24 and SERIALIZE_ERR (82)
    // gives 25; a nonzero one is passed on unchanged.
    DOMLSException(short code, short messageCode = 0,
                   MemoryManager* const memoryManager = XMLPlatformUtils::fgMemoryManager)
        : DOMException(code, messageCode ? messageCode : static_cast<short>(code - 57),
                       memoryManager)
    {
    }
    DOMLSException(const DOMLSException& other) : DOMException(other) {}
    ~DOMLSException() override {}
};

} // namespace tarkelc_3_1

#endif
