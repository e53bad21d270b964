// The caller's handle on a progressive parse: the ids of the scanner and of
// the parse it belongs to. A token of an older parse is refused.
#ifndef TARKELC_XMLPSCANTOKEN_HPP
#define TARKELC_XMLPSCANTOKEN_HPP

#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT XMLPScanToken : public XMemory {
public:
    XMLPScanToken() : fScannerId(0), fSequenceId(0) {}
    XMLPScanToken(const XMLPScanToken& toCopy)
        : XMemory(toCopy), fScannerId(toCopy.fScannerId), fSequenceId(toCopy.fSequenceId)
    {
    }
    XMLPScanToken& operator=(const XMLPScanToken& toCopy)
    {
        fScannerId = toCopy.fScannerId;
        fSequenceId = toCopy.fSequenceId;
        return *this;
    }
    ~XMLPScanToken() {}

    unsigned int getScannerId() const { return fScannerId; }
    unsigned int getSequenceId() const { return fSequenceId; }

    void set(unsigned int scannerId, unsigned int sequenceId)
    {
        fScannerId = scannerId;
        fSequenceId = sequenceId;
    }

private:
    unsigned int fScannerId;
    unsigned int fSequenceId;
};

} // namespace tarkelc_3_1

#endif
