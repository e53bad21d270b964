// Where an error happened: a position in a source, a node, or both.
#ifndef TARKELC_DOMLOCATOR_HPP
#define TARKELC_DOMLOCATOR_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

class DOMNode;

class TARKELC_EXPORT DOMLocator {
public:
    virtual ~DOMLocator() {}

    virtual XMLFileLoc getLineNumber() const = 0;
    virtual XMLFileLoc getColumnNumber() const = 0;
    // All bits set when unknown.
    virtual XMLFilePos getByteOffset() const = 0;
    virtual XMLFilePos getUtf16Offset() const = 0;
    virtual DOMNode* getRelatedNode() const = 0;
    virtual const XMLCh* getURI() const = 0;

protected:
    DOMLocator() {}

private:
    DOMLocator(const DOMLocator&) = delete;
    DOMLocator& operator=(const DOMLocator&) = delete;
};

} // namespace tarkelc_3_1

#endif
