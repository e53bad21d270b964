// Called when a node that carries user data is cloned, imported, deleted,
// renamed or adopted.
#ifndef TARKELC_DOMUSERDATAHANDLER_HPP
#define TARKELC_DOMUSERDATAHANDLER_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

class DOMNode;

class TARKELC_EXPORT DOMUserDataHandler {
public:
    enum DOMOperationType {
        NODE_CLONED = 1,
        NODE_IMPORTED = 2,
        NODE_DELETED = 3,
        NODE_RENAMED = 4,
        NODE_ADOPTED = 5
    };

    virtual ~DOMUserDataHandler() {}

    virtual void handle(DOMOperationType operation, const XMLCh* key, void* data,
                        const DOMNode* src, DOMNode* dst) = 0;

protected:
    DOMUserDataHandler() {}

private:
    DOMUserDataHandler(const DOMUserDataHandler&) = delete;
    DOMUserDataHandler& operator=(const DOMUserDataHandler&) = delete;
};

} // namespace tarkelc_3_1

#endif
