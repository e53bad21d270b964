// The nodes an XPath expression selected.
#ifndef TARKELC_DOMXPATHRESULT_HPP
#define TARKELC_DOMXPATHRESULT_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

// Defines the interface through which a caller reads what an XPath expression gave: as a single
// value, by stepping an iterator, or by indexing a snapshot. It holds no data, so the implementing
// class supplies the behaviour, including what release() does.
class DOMNode;
class DOMTypeInfo;

class TARKELC_EXPORT DOMXPathResult {
public:
    // The numbers match the result type constants of the W3C DOM XPath specification, so they must
    // not be renumbered.
    enum ResultType {
        ANY_TYPE = 0,
        NUMBER_TYPE = 1,
        STRING_TYPE = 2,
        BOOLEAN_TYPE = 3,
        UNORDERED_NODE_ITERATOR_TYPE = 4,
        ORDERED_NODE_ITERATOR_TYPE = 5,
        UNORDERED_NODE_SNAPSHOT_TYPE = 6,
        ORDERED_NODE_SNAPSHOT_TYPE = 7,
        ANY_UNORDERED_NODE_TYPE = 8,
        FIRST_ORDERED_NODE_TYPE = 9
    };

    virtual ~DOMXPathResult() {}

    virtual ResultType getResultType() const = 0;
    virtual const DOMTypeInfo* getTypeInfo() const = 0;
    virtual bool isNode() const = 0;
    virtual bool getBooleanValue() const = 0;
    virtual int getIntegerValue() const = 0;
    virtual double getNumberValue() const = 0;
    virtual const XMLCh* getStringValue() const = 0;
    virtual DOMNode* getNodeValue() const = 0;
    virtual bool iterateNext() = 0;
    virtual bool getInvalidIteratorState() const = 0;
    virtual bool snapshotItem(XMLSize_t index) = 0;
    virtual XMLSize_t getSnapshotLength() const = 0;
    virtual void release() = 0;

protected:
    DOMXPathResult() {}

private:
    // Copying is deleted, so callers handle a result by pointer or reference.
    DOMXPathResult(const DOMXPathResult&) = delete;
    DOMXPathResult& operator=(const DOMXPathResult&) = delete;
};

} // namespace tarkelc_3_1

#endif
