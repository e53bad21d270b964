// Base of the library's exceptions: an XMLExcepts code, the throw site and
// the catalog text with its replacement texts filled in.
#ifndef TARKELC_XMLEXCEPTION_HPP
#define TARKELC_XMLEXCEPTION_HPP

#include <tarkelc/util/XMemory.hpp>
#include <tarkelc/util/XMLExceptMsgs.hpp>
#include <tarkelc/framework/XMLErrorReporter.hpp>

namespace tarkelc_3_1 {

class MemoryManager;

// Abstract base that owns its two strings, so it can be thrown by value and copied. Concrete
// classes come from MakeXMLException, which supplies the constructors, duplicate() and the
// getType() declaration.
class TARKELC_EXPORT XMLException : public XMemory {
public:
    // Virtual because duplicate() returns a derived object as XMLException*, and deleting it
    // through that pointer must run the derived destructor.
    virtual ~XMLException();
    // Each class made with MakeXMLException needs one matching DefineXMLExceptionType in a source
    // file.
    virtual const XMLCh* getType() const = 0;

    XMLExcepts::Codes getCode() const { return fErrorCode; }
    // Null until loadExceptText has run. The text belongs to the exception and goes away when it
    // is assigned to or destroyed.
    const XMLCh* getMessage() const { return fMessage; }
    // Turns a null name into an empty string, so callers need no null test. The pointer is good
    // until setPosition, assignment or destruction.
    const char* getSrcFile() const { return fSrcFile ? fSrcFile : ""; }
    XMLFileLoc getSrcLine() const { return fSrcLine; }
    // Derived from the stored code at each call, not kept as a field.
    XMLErrorReporter::ErrTypes getErrorType() const;
    MemoryManager* getMemoryManager() const { return fMemoryManager; }

    // Replaces the recorded throw site; the name is copied, so the caller keeps its own buffer.
    void setPosition(const char* file, XMLFileLoc line);

    // Leaves the code at NoError and both strings null.
    XMLException();
    // A null manager means XMLPlatformUtils::fgMemoryManager. Either way the one stored is what
    // its getExceptionMemoryManager() returns, which need not be the manager passed in.
    XMLException(const char* srcFile, XMLFileLoc srcLine, MemoryManager* memoryManager = nullptr);
    // Deep copy that uses the same manager as the source.
    XMLException(const XMLException& toCopy);
    // Takes over the source's manager along with copies of its strings.
    XMLException& operator=(const XMLException& toAssign);

protected:
    // For constructors of derived classes. It sets fMessage without freeing an earlier text, so
    // call one overload once on a new object. If it throws there, the finished base part is
    // destroyed and the file name is freed.
    void loadExceptText(XMLExcepts::Codes toLoad);
    // The first text has no default, which keeps a call with the code alone bound to the overload
    // above. Its type chooses between the XMLCh and char forms, so a bare nullptr there would be
    // ambiguous.
    void loadExceptText(XMLExcepts::Codes toLoad, const XMLCh* text1, const XMLCh* text2 = nullptr,
                        const XMLCh* text3 = nullptr, const XMLCh* text4 = nullptr);
    void loadExceptText(XMLExcepts::Codes toLoad, const char* text1, const char* text2 = nullptr,
                        const char* text3 = nullptr, const char* text4 = nullptr);

private:
    // Frees both strings and nulls them, so a repeated call does nothing. fMemoryManager must
    // still be the manager that allocated them.
    void release();

    XMLExcepts::Codes fErrorCode;
    // Owned copy; null when no file was given.
    char* fSrcFile;
    XMLFileLoc fSrcLine;
    // Owned copy of the finished text, with replacements already made.
    XMLCh* fMessage;

protected:
    // Not owned. Protected rather than private because the duplicate() of derived classes
    // allocates from it.
    MemoryManager* fMemoryManager;
};

// Declares an exception class; its type name is XMLUni::fg<name>_Name.
#define MakeXMLException(theType, expKeyword)                                                  \
    class expKeyword theType : public XMLException {                                          \
    public:                                                                                    \
        theType(const char* srcFile, XMLFileLoc srcLine, XMLExcepts::Codes toThrow,            \
                MemoryManager* memoryManager = nullptr)                                        \
            : XMLException(srcFile, srcLine, memoryManager)                                    \
        {                                                                                      \
            loadExceptText(toThrow);                                                           \
        }                                                                                      \
        theType(const theType& toCopy) : XMLException(toCopy) {}                               \
        theType(const char* srcFile, XMLFileLoc srcLine, XMLExcepts::Codes toThrow,            \
                const XMLCh* text1, const XMLCh* text2 = nullptr, const XMLCh* text3 = nullptr, \
                const XMLCh* text4 = nullptr, MemoryManager* memoryManager = nullptr)          \
            : XMLException(srcFile, srcLine, memoryManager)                                    \
        {                                                                                      \
            loadExceptText(toThrow, text1, text2, text3, text4);                               \
        }                                                                                      \
        theType(const char* srcFile, XMLFileLoc srcLine, XMLExcepts::Codes toThrow,            \
                const char* text1, const char* text2 = nullptr, const char* text3 = nullptr,   \
                const char* text4 = nullptr, MemoryManager* memoryManager = nullptr)           \
            : XMLException(srcFile, srcLine, memoryManager)                                    \
        {                                                                                      \
            loadExceptText(toThrow, text1, text2, text3, text4);                               \
        }                                                                                      \
        ~theType() override {}                                                                 \
        theType& operator=(const theType& toAssign)                                            \
        {                                                                                      \
            XMLException::operator=(toAssign);                                                 \
            return *this;                                                                      \
        }                                                                                      \
        virtual XMLException* duplicate() const                                                \
        {                                                                                      \
            return new (fMemoryManager) theType(*this);                                        \
        }                                                                                      \
        const XMLCh* getType() const override;                                                 \
                                                                                               \
    private:                                                                                   \
        theType() = delete;                                                                    \
    };

// Defines getType() of an exception class declared with MakeXMLException.
#define DefineXMLExceptionType(theType)                                                        \
    const XMLCh* theType::getType() const { return XMLUni::fg##theType##_Name; }

// Throw helpers that record the throw site.
#define ThrowXML(type, code) throw type(__FILE__, __LINE__, code)
// The type of p1 picks the XMLCh or char constructor, and further texts must have the same
// character type. No manager is passed in these forms, so the default one is used.
#define ThrowXML1(type, code, p1) throw type(__FILE__, __LINE__, code, p1)
#define ThrowXML2(type, code, p1, p2) throw type(__FILE__, __LINE__, code, p1, p2)
#define ThrowXML3(type, code, p1, p2, p3) throw type(__FILE__, __LINE__, code, p1, p2, p3)
#define ThrowXML4(type, code, p1, p2, p3, p4) throw type(__FILE__, __LINE__, code, p1, p2, p3, p4)
// Here memMgr is the fourth argument, where the other constructors take a text. It must therefore
// have a MemoryManager pointer type; a bare nullptr would fit three constructors.
#define ThrowXMLwithMemMgr(type, code, memMgr) throw type(__FILE__, __LINE__, code, memMgr)
// The manager is the eighth constructor argument, so unused text places are filled with nullptr to
// reach it. With one text, that is three nulls before memMgr.
#define ThrowXMLwithMemMgr1(type, code, p1, memMgr)                                            \
    throw type(__FILE__, __LINE__, code, p1, nullptr, nullptr, nullptr, memMgr)
#define ThrowXMLwithMemMgr2(type, code, p1, p2, memMgr)                                        \
    throw type(__FILE__, __LINE__, code, p1, p2, nullptr, nullptr, memMgr)
#define ThrowXMLwithMemMgr3(type, code, p1, p2, p3, memMgr)                                    \
    throw type(__FILE__, __LINE__, code, p1, p2, p3, nullptr, memMgr)
#define ThrowXMLwithMemMgr4(type, code, p1, p2, p3, p4, memMgr)                                \
    throw type(__FILE__, __LINE__, code, p1, p2, p3, p4, memMgr)

} // namespace tarkelc_3_1

#endif
