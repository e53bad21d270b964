// Range boundary failures.
#ifndef TARKELC_DOMRANGEEXCEPTION_HPP
#define TARKELC_DOMRANGEEXCEPTION_HPP

#include <tarkelc/dom/DOMException.hpp>

namespace tarkelc_3_1 {

// Extends DOMException with range codes, kept apart from the base codes, which end at 17.
class TARKELC_EXPORT DOMRangeException : public DOMException {
public:
    enum RangeExceptionCode { BAD_BOUNDARYPOINTS_ERR = 111, INVALID_NODE_TYPE_ERR = 112 };

    DOMRangeException() {}
    // A messageCode of 0 becomes code minus 90, so BAD_BOUNDARYPOINTS_ERR (111) gives 21 and
    // INVALID_NODE_TYPE_ERR (112) gives 22.
    DOMRangeException(short code, short messageCode = 0,
                      MemoryManager* const memoryManager = XMLPlatformUtils::fgMemoryManager)
        : DOMException(code, messageCode ? messageCode : static_cast<short>(code - 90),
                       memoryManager)
    {
    }
    DOMRangeException(const DOMRangeException& other) : DOMException(other) {}
    ~DOMRangeException() override {}
};

} // namespace tarkelc_3_1

#endif
