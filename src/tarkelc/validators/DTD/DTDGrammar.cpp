#include <tarkelc/validators/DTD/DTDGrammar.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/XMLInitializer.hpp>

namespace tarkelc_3_1 {

NameIdPool<DTDEntityDecl>* DTDGrammar::fDefaultEntities = nullptr;

void XMLInitializer::initializeDTDGrammar()
{
    // Published at once, so that the terminator frees it should a later
    // allocation fail.
    DTDGrammar::fDefaultEntities =
        new NameIdPool<DTDEntityDecl>(11, 12, XMLPlatformUtils::fgMemoryManager);
    // Declared in the internal subset and marked special: a DTD cannot
    // redeclare them.
    const struct {
        const XMLCh* name;
        XMLCh value;
    } predefined[] = {{u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"quot", u'"'}, {u"apos", u'\''}};
    for (const auto& p : predefined) {
        Janitor<DTDEntityDecl> decl(new DTDEntityDecl(p.name, p.value, true, true));
        DTDGrammar::fDefaultEntities->put(decl.get());
        decl.release();
    }
}

void XMLInitializer::terminateDTDGrammar()
{
    delete DTDGrammar::fDefaultEntities;
    DTDGrammar::fDefaultEntities = nullptr;
}

} // namespace tarkelc_3_1
