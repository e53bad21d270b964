// The DTD-only scanner: the integrated scanner's DTD reading, entity
// expansion and DTD validation, without any schema processing. Every step
// is the integrated scanner's; only the name differs while the integrated
// scanner has no schema paths of its own.
#ifndef TARKELC_DGXMLSCANNER_HPP
#define TARKELC_DGXMLSCANNER_HPP

#include <tarkelc/internal/IGXMLScanner.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT DGXMLScanner : public IGXMLScanner {
public:
    using IGXMLScanner::IGXMLScanner;

    const XMLCh* getName() const override;
};

} // namespace tarkelc_3_1

#endif
