// The grammar read from a document type declaration. So far it holds the
// process-wide pool of the five predefined entities, which every scanner
// consults before any declared entity.
#ifndef TARKELC_DTDGRAMMAR_HPP
#define TARKELC_DTDGRAMMAR_HPP

#include <tarkelc/util/NameIdPool.hpp>
#include <tarkelc/validators/DTD/DTDEntityDecl.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT DTDGrammar {
public:
    // amp, lt, gt, quot and apos; built by the library's initialisation.
    static const NameIdPool<DTDEntityDecl>* getDefaultEntities() { return fDefaultEntities; }

private:
    friend class XMLInitializer;

    DTDGrammar() = delete;

    static NameIdPool<DTDEntityDecl>* fDefaultEntities;
};

} // namespace tarkelc_3_1

#endif
