// Limits an application sets on what a document may make the parser do.
// Today that is the number of entity expansions in one document: a scanner
// given a security manager reports a fatal error once a document expands
// more entities than the limit, which stops exponential-expansion attacks.
#ifndef TARKELC_SECURITYMANAGER_HPP
#define TARKELC_SECURITYMANAGER_HPP

#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT SecurityManager : public XMemory {
public:
    enum { ENTITY_EXPANSION_LIMIT = 50000 };

    SecurityManager() : fEntityExpansionLimit(ENTITY_EXPANSION_LIMIT) {}
    virtual ~SecurityManager() {}

    // A scanner reads the limit when it is given the manager and at the
    // start of every parse.
    virtual void setEntityExpansionLimit(XMLSize_t newLimit) { fEntityExpansionLimit = newLimit; }
    virtual XMLSize_t getEntityExpansionLimit() const { return fEntityExpansionLimit; }

protected:
    XMLSize_t fEntityExpansionLimit;

private:
    SecurityManager(const SecurityManager&) = delete;
    SecurityManager& operator=(const SecurityManager&) = delete;
};

} // namespace tarkelc_3_1

#endif
