// Writes a DOM node as XML text.
#ifndef TARKELC_DOMLSSERIALIZER_HPP
#define TARKELC_DOMLSSERIALIZER_HPP

#include <tarkelc/util/PlatformUtils.hpp>

namespace tarkelc_3_1 {

class DOMConfiguration;
class DOMLSOutput;
class DOMLSSerializerFilter;
class DOMNode;

class TARKELC_EXPORT DOMLSSerializer {
public:
    virtual ~DOMLSSerializer() {}

    virtual DOMConfiguration* getDomConfig() = 0;
    // Null or empty restores the default line separator (a line feed).
    virtual void setNewLine(const XMLCh* const newLine) = 0;
    virtual void setFilter(DOMLSSerializerFilter* filter) = 0;
    virtual const XMLCh* getNewLine() const = 0;
    // False when an error or fatal error was reported while writing.
    virtual bool write(const DOMNode* nodeToWrite, DOMLSOutput* const destination) = 0;
    virtual bool writeToURI(const DOMNode* nodeToWrite, const XMLCh* uri) = 0;
    // The text as UTF-16, allocated from manager (the serializer's when null);
    // null when the write failed.
    virtual XMLCh* writeToString(const DOMNode* nodeToWrite, MemoryManager* manager = nullptr) = 0;
    virtual void release() = 0;
    virtual DOMLSSerializerFilter* getFilter() const = 0;

protected:
    DOMLSSerializer() {}

private:
    DOMLSSerializer(const DOMLSSerializer&) = delete;
    DOMLSSerializer& operator=(const DOMLSSerializer&) = delete;
};

} // namespace tarkelc_3_1

#endif
