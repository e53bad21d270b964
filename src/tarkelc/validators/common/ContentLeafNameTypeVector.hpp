// The distinct transition labels of a content model: element names (not
// owned) and their leaf types (Leaf for a name, else the wildcard type).
#ifndef TARKELC_CONTENTLEAFNAMETYPEVECTOR_HPP
#define TARKELC_CONTENTLEAFNAMETYPEVECTOR_HPP

#include <tarkelc/validators/common/ContentSpecNode.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT ContentLeafNameTypeVector : public XMemory {
public:
    explicit ContentLeafNameTypeVector(MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    // Copies the two arrays (not the names).
    ContentLeafNameTypeVector(QName** const qName, ContentSpecNode::NodeTypes* const types,
                              const XMLSize_t count,
                              MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    ContentLeafNameTypeVector(const ContentLeafNameTypeVector& toCopy);
    ~ContentLeafNameTypeVector();

    // Both throw ArrayIndexOutOfBoundsException at or past the count.
    QName* getLeafNameAt(const XMLSize_t pos) const;
    ContentSpecNode::NodeTypes getLeafTypeAt(const XMLSize_t pos) const;
    XMLSize_t getLeafCount() const { return fLeafCount; }

    void setValues(QName** const qName, ContentSpecNode::NodeTypes* const types, const XMLSize_t count);

private:
    ContentLeafNameTypeVector& operator=(const ContentLeafNameTypeVector&) = delete;

    void cleanUp();

    MemoryManager* fMemoryManager;
    QName** fLeafNames;
    ContentSpecNode::NodeTypes* fLeafTypes;
    XMLSize_t fLeafCount;
};

} // namespace tarkelc_3_1

#endif
