// The HTTP/1.0 protocol part of a network stream: builds the request, reads
// the response header, looks up header values and delivers the body. The
// transport (send and receive) belongs to the subclass.
//
// Bounds: the header may take at most kMaxHeaderSize bytes; a valid
// Content-Length ends the body (a body cut short of it is an error, an
// invalid one is refused); and the body may not pass the cap the subclass
// sets. Each of these fails with code 55.
#ifndef TARKELC_BINHTTPINPUTSTREAMCOMMON_HPP
#define TARKELC_BINHTTPINPUTSTREAMCOMMON_HPP

#include <tarkelc/util/BinInputStream.hpp>
#include <tarkelc/util/NetAccessors/CharBuffer.hpp>
#include <tarkelc/util/XMLNetAccessor.hpp>

namespace tarkelc_3_1 {

class XMLURL;

class TARKELC_EXPORT BinHTTPInputStreamCommon : public BinInputStream {
public:
    static const XMLSize_t kMaxHeaderSize = 64 * 1024;

    ~BinHTTPInputStreamCommon() override;

    XMLFilePos curPos() const override;
    XMLSize_t readBytes(XMLByte* const toFill, const XMLSize_t maxToRead) override;
    // The "Content-Type" value, or null; the stream owns it.
    const XMLCh* getContentType() const override;

protected:
    explicit BinHTTPInputStreamCommon(MemoryManager* const manager);

    // Sends all bytes; false at the first failure.
    virtual bool send(const char* const data, const XMLSize_t length) = 0;
    // One receive: the byte count, 0 at the end of the connection, -1 on failure.
    virtual int receive(char* const buffer, const XMLSize_t length) = 0;

    // The request line and header lines for url, ending in the blank line.
    void createHTTPRequest(const XMLURL& urlSource, const XMLNetHTTPInfo* const httpInfo,
                           CharBuffer& buffer);
    // Sends the request and any payload, reads the response header, and
    // returns the status code.
    int sendRequest(const XMLURL& url, const XMLNetHTTPInfo* const httpInfo);
    // The value of the header line `name` (matched exactly, at the start of
    // a line and followed by ": "), new and owned by the caller; null when
    // there is none.
    XMLCh* findHeader(const char* const name) const;
    // Sets the end of the body from Content-Length and the cap on its size;
    // url is the one whose body this is, named by the errors of readBytes.
    void setBodyLimits(const XMLURL& url, const XMLSize_t maxBodySize);

private:
    XMLFilePos fBytesDelivered;
    // The response header, then the body bytes received with it.
    CharBuffer fBuffer;
    // The next body byte in fBuffer not yet delivered, and the end of them.
    const char* fBufferPos;
    const char* fBufferEnd;
    mutable XMLCh* fContentType;
    MemoryManager* fMemoryManager;
    // Body bytes still to come when the length is known.
    bool fLengthKnown;
    XMLSize_t fBodyLeft;
    XMLSize_t fMaxBodySize;
    XMLCh* fURLText;
};

} // namespace tarkelc_3_1

#endif
