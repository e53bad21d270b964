// The XPath factory of a document.
#ifndef TARKELC_DOMXPATHEVALUATOR_HPP
#define TARKELC_DOMXPATHEVALUATOR_HPP

#include <tarkelc/dom/DOMXPathResult.hpp>

namespace tarkelc_3_1 {

// Creates the pieces of an XPath query, or runs one directly. A resolver maps the prefixes in an
// expression to namespace URIs, and can be built from a node.
class DOMNode;
class DOMXPathExpression;
class DOMXPathNSResolver;

class TARKELC_EXPORT DOMXPathEvaluator {
public:
    virtual ~DOMXPathEvaluator() {}

    virtual DOMXPathExpression* createExpression(const XMLCh* expression,
                                                 const DOMXPathNSResolver* resolver) = 0;
    virtual DOMXPathNSResolver* createNSResolver(const DOMNode* nodeResolver) = 0;
    // In the DOM XPath standard, result may be null or an earlier result object offered for reuse,
    // so continue with the returned pointer.
    virtual DOMXPathResult* evaluate(const XMLCh* expression, const DOMNode* contextNode,
                                     const DOMXPathNSResolver* resolver,
                                     DOMXPathResult::ResultType type,
                                     DOMXPathResult* result) = 0;

protected:
    DOMXPathEvaluator() {}
    // Copies nothing, as the class has no fields.
    DOMXPathEvaluator(const DOMXPathEvaluator&) {}

private:
    DOMXPathEvaluator& operator=(const DOMXPathEvaluator&) = delete;
};

} // namespace tarkelc_3_1

#endif
