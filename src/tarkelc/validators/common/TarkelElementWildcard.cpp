/*
 * Decides whether two content-model labels could both accept one element. conflict sorts the pair
 * into name against name, name against wildcard, or wildcard against wildcard, and hands the last
 * two cases to the private helpers. Namespaces are compared as URI ids, so both labels must take
 * their ids from the same pool.
 */
#include <tarkelc/validators/common/TarkelElementWildcard.hpp>
#include <tarkelc/util/QName.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/validators/common/XMLContentModel.hpp>

namespace tarkelc_3_1 {

bool TarkelElementWildcard::allowedByWildcard(const QName* name, ContentSpecNode::NodeTypes wildcard,
                                              unsigned int wildUri)
{
    switch (wildcard & 0x0f) {
    case ContentSpecNode::Any:
        return true;
    case ContentSpecNode::Any_NS:
        return name->getURI() == wildUri;
    case ContentSpecNode::Any_Other:
        // Both tests are needed: with wildUri 3, a name in namespace 5 is allowed, while names in
        // 3 or in the empty namespace are not.
        return name->getURI() != wildUri && name->getURI() != XMLContentModel::gEmptyNamespaceURIId;
    default:
        return false;
    }
}

bool TarkelElementWildcard::wildcardsIntersect(ContentSpecNode::NodeTypes t1, unsigned int u1,
                                               ContentSpecNode::NodeTypes t2, unsigned int u2)
{
    const int k1 = t1 & 0x0f;
    const int k2 = t2 & 0x0f;
    if (k1 == ContentSpecNode::Any || k2 == ContentSpecNode::Any)
        return true;
    if (k1 == ContentSpecNode::Any_NS && k2 == ContentSpecNode::Any_NS)
        return u1 == u2;
    // Each excludes only its own namespace and the empty one, so some third namespace always
    // satisfies both.
    if (k1 == ContentSpecNode::Any_Other && k2 == ContentSpecNode::Any_Other)
        return true;
    // One of each: the namespace must be neither the other's nor the empty
    // one.
    const unsigned int ns = k1 == ContentSpecNode::Any_NS ? u1 : u2;
    // With Any_NS 5 against Any_Other 3 the labels overlap, since 5 is neither 3 nor the empty id;
    // against Any_Other 5 they do not. Swapping the arguments gives the same answer.
    const unsigned int other = k1 == ContentSpecNode::Any_NS ? u2 : u1;
    return ns != other && ns != XMLContentModel::gEmptyNamespaceURIId;
}

bool TarkelElementWildcard::conflict(SchemaGrammar* const, ContentSpecNode::NodeTypes type1, QName* q1,
                                     ContentSpecNode::NodeTypes type2, QName* q2, SubstitutionGroupComparator*)
{
    const bool name1 = type1 == ContentSpecNode::Leaf;
    const bool name2 = type2 == ContentSpecNode::Leaf;
    if (name1 && name2)
        return q1->getURI() == q2->getURI() && XMLString::equals(q1->getLocalPart(), q2->getLocalPart());
    // A wildcard's QName serves only to carry its namespace URI id.
    if (name1)
        return allowedByWildcard(q1, type2, q2->getURI());
    if (name2)
        return allowedByWildcard(q2, type1, q1->getURI());
    return wildcardsIntersect(type1, q1->getURI(), type2, q2->getURI());
}

const XMLCh* TarkelElementWildcard::labelText(ContentSpecNode::NodeTypes type, const QName* name)
{
    if (type == ContentSpecNode::Leaf)
        return name->getRawName();
    if ((type & 0x0f) == ContentSpecNode::Any_Other)
        return u"##other";
    return u"##any";
}

} // namespace tarkelc_3_1
