// Where a formatter's encoded bytes go.
#ifndef TARKELC_XMLFORMATTARGET_HPP
#define TARKELC_XMLFORMATTARGET_HPP

#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

class XMLFormatter;

class TARKELC_EXPORT XMLFormatTarget : public XMemory {
public:
    virtual ~XMLFormatTarget() {}

    // count bytes of toWrite; the formatter guarantees four zero bytes after them.
    virtual void writeChars(const XMLByte* const toWrite, const XMLSize_t count,
                            XMLFormatter* const formatter) = 0;
    virtual void flush() {}

protected:
    XMLFormatTarget() {}

private:
    XMLFormatTarget(const XMLFormatTarget&) = delete;
    XMLFormatTarget& operator=(const XMLFormatTarget&) = delete;
};

} // namespace tarkelc_3_1

#endif
