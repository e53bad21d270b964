// XPath expression and result failures.
#ifndef TARKELC_DOMXPATHEXCEPTION_HPP
#define TARKELC_DOMXPATHEXCEPTION_HPP

#include <tarkelc/dom/DOMException.hpp>

namespace tarkelc_3_1 {

// Reports XPath failures through DOMException, adding codes of its own and a rule that finds a
// message for a code when the caller names none.
class TARKELC_EXPORT DOMXPathException : public DOMException {
public:
    enum ExceptionCode { INVALID_EXPRESSION_ERR = 51, TYPE_ERR = 52, NO_RESULT_ERROR = 53 };

    DOMXPathException() {}
    // A zero messageCode derives the message from the code: 51 gives 51 - 24 = 27, and 53 gives
    // 29.
    DOMXPathException(short code, short messageCode = 0,
                      MemoryManager* const memoryManager = XMLPlatformUtils::fgMemoryManager)
        : DOMException(code, messageCode ? messageCode : static_cast<short>(code - 24),
                       memoryManager)
    {
    }
    DOMXPathException(const DOMXPathException& other) : DOMException(other) {}
    ~DOMXPathException() override {}
};

} // namespace tarkelc_3_1

#endif
