/*
 * Creates and destroys the shared pool of predefined entities as part of library start-up and
 * shutdown. The global memory manager must be in place before the pool is built and remain until
 * it is deleted.
 */
#include <tarkelc/validators/DTD/DTDGrammar.hpp>
#include <tarkelc/util/XMLInitializer.hpp>

namespace tarkelc_3_1 {

NameIdPool<DTDEntityDecl>* DTDGrammar::fDefaultEntities = nullptr;

void XMLInitializer::initializeDTDGrammar()
{
    NameIdPool<DTDEntityDecl>* pool =
        new NameIdPool<DTDEntityDecl>(11, 12, XMLPlatformUtils::fgMemoryManager);
    // Declared in the internal subset and marked special: a DTD cannot
    // redeclare them.
    pool->put(new DTDEntityDecl(u"amp", u'&', true, true));
    pool->put(new DTDEntityDecl(u"lt", u'<', true, true));
    pool->put(new DTDEntityDecl(u"gt", u'>', true, true));
    pool->put(new DTDEntityDecl(u"quot", u'"', true, true));
    pool->put(new DTDEntityDecl(u"apos", u'\'', true, true));
    // Published last, so the shared pointer does not refer to a half-filled pool.
    DTDGrammar::fDefaultEntities = pool;
}

void XMLInitializer::terminateDTDGrammar()
{
    delete DTDGrammar::fDefaultEntities;
    DTDGrammar::fDefaultEntities = nullptr;
}

} // namespace tarkelc_3_1
