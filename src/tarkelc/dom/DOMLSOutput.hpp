// Where a serializer writes: a format target, or else a file named by a system id.
#ifndef TARKELC_DOMLSOUTPUT_HPP
#define TARKELC_DOMLSOUTPUT_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

class XMLFormatTarget;

class TARKELC_EXPORT DOMLSOutput {
public:
    virtual ~DOMLSOutput() {}

    virtual XMLFormatTarget* getByteStream() const = 0;
    virtual const XMLCh* getEncoding() const = 0;
    virtual const XMLCh* getSystemId() const = 0;
    // The target is not adopted.
    virtual void setByteStream(XMLFormatTarget* stream) = 0;
    virtual void setEncoding(const XMLCh* encodingStr) = 0;
    virtual void setSystemId(const XMLCh* systemId) = 0;
    virtual void release() = 0;

protected:
    DOMLSOutput() {}

private:
    DOMLSOutput(const DOMLSOutput&) = delete;
    DOMLSOutput& operator=(const DOMLSOutput&) = delete;
};

} // namespace tarkelc_3_1

#endif
