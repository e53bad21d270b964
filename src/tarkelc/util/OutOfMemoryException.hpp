// Thrown by value when memory is exhausted; allocates nothing itself.
#ifndef TARKELC_OUTOFMEMORYEXCEPTION_HPP
#define TARKELC_OUTOFMEMORYEXCEPTION_HPP

#include <tarkelc/util/XMemory.hpp>
#include <tarkelc/util/XMLExceptMsgs.hpp>

namespace tarkelc_3_1 {

// Has no fields per object and is not built with MakeXMLException, so its getters answer from
// constants.
class TARKELC_EXPORT OutOfMemoryException : public XMemory {
public:
    XMLExcepts::Codes getCode() const { return XMLExcepts::OutOfMemory; }
    const XMLCh* getMessage() const { return fgText; }
    const XMLCh* getType() const { return fgText; }
    const char* getSrcFile() const { return ""; }
    XMLFileLoc getSrcLine() const { return 0; }

private:
    static constexpr XMLCh fgText[] = u"OutOfMemory";
};

} // namespace tarkelc_3_1

#endif
