// The exception every DOM operation throws on a failed precondition.
#ifndef TARKELC_DOMEXCEPTION_HPP
#define TARKELC_DOMEXCEPTION_HPP

#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT DOMException : public XMemory {
public:
    enum ExceptionCode {
        INDEX_SIZE_ERR = 1,
        DOMSTRING_SIZE_ERR = 2,
        HIERARCHY_REQUEST_ERR = 3,
        WRONG_DOCUMENT_ERR = 4,
        INVALID_CHARACTER_ERR = 5,
        NO_DATA_ALLOWED_ERR = 6,
        NO_MODIFICATION_ALLOWED_ERR = 7,
        NOT_FOUND_ERR = 8,
        NOT_SUPPORTED_ERR = 9,
        INUSE_ATTRIBUTE_ERR = 10,
        INVALID_STATE_ERR = 11,
        SYNTAX_ERR = 12,
        INVALID_MODIFICATION_ERR = 13,
        NAMESPACE_ERR = 14,
        INVALID_ACCESS_ERR = 15,
        VALIDATION_ERR = 16,
        TYPE_MISMATCH_ERR = 17
    };

    DOMException();
    // A messageCode of 0 takes the text that belongs to the code.
    DOMException(short code, short messageCode = 0,
                 MemoryManager* const memoryManager = XMLPlatformUtils::fgMemoryManager);
    DOMException(const DOMException& other);
    virtual ~DOMException();

    const XMLCh* getMessage() const { return msg; }

    // The DOM code.
    short code;
    // The text loaded for the message code; owned when fMsgOwned is set.
    const XMLCh* msg;

protected:
    MemoryManager* fMemoryManager;

private:
    DOMException& operator=(const DOMException&) = delete;
    void loadMessage(short messageCode);

    bool fMsgOwned;
};

} // namespace tarkelc_3_1

#endif
