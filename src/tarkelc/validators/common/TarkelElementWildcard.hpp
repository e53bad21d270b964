// Whether two content-model labels (element names or wildcards) can take
// the same element: the test behind the unique particle attribution check.
//
// Substitution groups widen a name to the names that may stand for it;
// they belong to schema grammars, and until those exist the comparator is
// not consulted (a null comparator is the only one there is).
#ifndef TARKELC_TARKELELEMENTWILDCARD_HPP
#define TARKELC_TARKELELEMENTWILDCARD_HPP

#include <tarkelc/validators/common/ContentSpecNode.hpp>

namespace tarkelc_3_1 {

class QName;
class SchemaGrammar;
class SubstitutionGroupComparator;

class TARKELC_EXPORT TarkelElementWildcard {
public:
    // Two names conflict when they are the same name; two wildcards when
    // they intersect; a name and a wildcard when the wildcard allows it.
    static bool conflict(SchemaGrammar* const pGrammar, ContentSpecNode::NodeTypes type1, QName* q1,
                         ContentSpecNode::NodeTypes type2, QName* q2,
                         SubstitutionGroupComparator* comparator);

    // How a label is written in the ambiguity message: its raw name,
    // "##any" or "##other".
    static const XMLCh* labelText(ContentSpecNode::NodeTypes type, const QName* name);

private:
    TarkelElementWildcard() = delete;

    static bool allowedByWildcard(const QName* name, ContentSpecNode::NodeTypes wildcard, unsigned int wildUri);
    static bool wildcardsIntersect(ContentSpecNode::NodeTypes t1, unsigned int u1, ContentSpecNode::NodeTypes t2,
                                   unsigned int u2);
};

} // namespace tarkelc_3_1

#endif
