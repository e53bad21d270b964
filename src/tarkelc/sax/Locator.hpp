// Where the parser is: the ids, line and column of the entity being read.
#ifndef TARKELC_LOCATOR_HPP
#define TARKELC_LOCATOR_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT Locator {
public:
    virtual ~Locator() {}

    virtual const XMLCh* getPublicId() const = 0;
    virtual const XMLCh* getSystemId() const = 0;
    virtual XMLFileLoc getLineNumber() const = 0;
    virtual XMLFileLoc getColumnNumber() const = 0;

protected:
    Locator() {}

private:
    Locator(const Locator&) = delete;
    Locator& operator=(const Locator&) = delete;
};

} // namespace tarkelc_3_1

#endif
