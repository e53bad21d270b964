// The exceptions of the SAX interfaces: the base class with its message, and
// the two a reader throws for a feature or property it does not support or
// does not know.
#ifndef TARKELC_SAXEXCEPTION_HPP
#define TARKELC_SAXEXCEPTION_HPP

#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

// Owns its message, so the text outlives the buffer given to the constructor. The memory manager
// is only pointed to and must outlive the exceptions made with it, copies included.
class TARKELC_EXPORT SAXException : public XMemory {
public:
    // An empty message.
    explicit SAXException(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    explicit SAXException(const XMLCh* const msg,
                          MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    // The message is transcoded from the local code page.
    explicit SAXException(const char* const msg,
                          MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    // The copy uses the source's memory manager but gets its own message block, so either object
    // can be destroyed first. Throwing an existing exception object relies on this.
    SAXException(const SAXException& toCopy);
    virtual ~SAXException();

    SAXException& operator=(const SAXException& toCopy);

    // The text belongs to the exception, so copy it if it is needed after the catch block ends.
    virtual const XMLCh* getMessage() const { return fMsg; }
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

protected:
    // Declared before fMemoryManager and so initialised first: constructors must allocate with
    // their manager argument, not with the member, which is not set yet.
    XMLCh* fMsg;
    MemoryManager* fMemoryManager;
};

// Adds a type but no data, so a catch clause for SAXException takes it too, and one for this type
// leaves other SAX exceptions alone.
class TARKELC_EXPORT SAXNotSupportedException : public SAXException {
public:
    explicit SAXNotSupportedException(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager)
        : SAXException(manager)
    {
    }
    explicit SAXNotSupportedException(const XMLCh* const msg,
                                      MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager)
        : SAXException(msg, manager)
    {
    }
    explicit SAXNotSupportedException(const char* const msg,
                                      MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager)
        : SAXException(msg, manager)
    {
    }
    // Turns a general SAXException into this type, keeping its message and manager. It is
    // explicit, so the change of type has to be written out.
    explicit SAXNotSupportedException(const SAXException& toCopy) : SAXException(toCopy) {}
    SAXNotSupportedException(const SAXNotSupportedException& toCopy) : SAXException(toCopy) {}
    // The defaulted assignment runs SAXException::operator=, so the message is copied and not
    // shared.
    SAXNotSupportedException& operator=(const SAXNotSupportedException&) = default;
};

class TARKELC_EXPORT SAXNotRecognizedException : public SAXException {
public:
    explicit SAXNotRecognizedException(MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager)
        : SAXException(manager)
    {
    }
    explicit SAXNotRecognizedException(const XMLCh* const msg,
                                       MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager)
        : SAXException(msg, manager)
    {
    }
    explicit SAXNotRecognizedException(const char* const msg,
                                       MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager)
        : SAXException(msg, manager)
    {
    }
    // Accepts a SAXNotSupportedException as well, since that is also a SAXException; the message
    // carries over and only the type changes.
    explicit SAXNotRecognizedException(const SAXException& toCopy) : SAXException(toCopy) {}
    SAXNotRecognizedException(const SAXNotRecognizedException& toCopy) : SAXException(toCopy) {}
    SAXNotRecognizedException& operator=(const SAXNotRecognizedException&) = default;
};

} // namespace tarkelc_3_1

#endif
