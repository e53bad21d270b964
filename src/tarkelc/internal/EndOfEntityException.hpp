// Thrown by the reader manager when the text of an entity runs out and the
// end of the entity must be signalled; the scanner catches it where it can
// act on the end. Deliberately not an XMLException. The loops where most
// entities end (content tokens, DTD subsets) take the end without it,
// under the manager's return-at-entity-end.
#ifndef TARKELC_ENDOFENTITYEXCEPTION_HPP
#define TARKELC_ENDOFENTITYEXCEPTION_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

class XMLEntityDecl;

class TARKELC_EXPORT EndOfEntityException {
public:
    EndOfEntityException(XMLEntityDecl* endingEntity, const XMLSize_t readerNum)
        : fEntity(endingEntity), fReaderNum(readerNum)
    {
    }

    XMLEntityDecl* getEntity() const { return fEntity; }
    XMLSize_t getReaderNum() const { return fReaderNum; }

private:
    XMLEntityDecl* fEntity;
    XMLSize_t fReaderNum;
};

} // namespace tarkelc_3_1

#endif
