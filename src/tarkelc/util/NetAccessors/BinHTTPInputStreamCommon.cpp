/*
 * Carries out one HTTP/1.0 exchange over the raw byte calls its subclass supplies. sendRequest
 * composes and sends the request, then receives into fBuffer until the header ends; the header
 * stays there as NUL-terminated text for findHeader, while fBufferPos and fBufferEnd bracket the
 * body bytes that arrived with it. setBodyLimits reads Content-Length out of that text, so it has
 * to follow sendRequest. readBytes hands out the bracketed bytes first and calls receive only once
 * they are used up.
 */
#include <tarkelc/util/NetAccessors/BinHTTPInputStreamCommon.hpp>
#include <tarkelc/util/Base64.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/NetAccessorException.hpp>
#include <tarkelc/util/TransService.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLURL.hpp>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

namespace tarkelc_3_1 {

namespace {

// Works on counted bytes rather than C strings, because received data can hold NULs that would
// stop strstr early.
const char* findBytes(const char* hay, XMLSize_t hayLen, const char* needle, XMLSize_t needleLen)
{
    const char* end = hay + hayLen;
    const char* at = std::search(hay, end, needle, needle + needleLen);
    return at == end ? nullptr : at;
}

struct TranscoderDeleter {
    void operator()(XMLTranscoder* t) const { delete t; }
};

// Appends text in ISO-8859-1. Bytes that would break the request line (the
// controls, space and DEL) go as %XX escapes when escape is set.
void appendLatin1(CharBuffer& buf, const XMLCh* text, XMLTranscoder* trans, MemoryManager* manager,
                  bool escape)
{
    // Null or empty text adds nothing, so callers can pass URL parts that are absent.
    if (!text || !*text)
        return;
    TranscodeToStr bytes(text, trans, manager);
    const char* p = reinterpret_cast<const char*>(bytes.str());
    if (!escape) {
        buf.append(p, bytes.length());
        return;
    }
    static const char kHex[] = "0123456789ABCDEF";
    for (XMLSize_t i = 0; i < bytes.length(); ++i) {
        const unsigned char b = static_cast<unsigned char>(p[i]);
        // A space becomes "%20" and a CR "%0D". A '%' already in the text passes through as it is,
        // so a URL that arrives escaped is not escaped twice; bytes above 0x7F also go out
        // unchanged.
        if (b <= 0x20 || b == 0x7F) {
            const char esc[3] = {'%', kHex[b >> 4], kHex[b & 0xF]};
            buf.append(esc, 3);
        } else {
            buf.append(p + i, 1);
        }
    }
}

} // namespace

// Until setBodyLimits runs, the body has no known length and practically no cap.
BinHTTPInputStreamCommon::BinHTTPInputStreamCommon(MemoryManager* const manager)
    : fBytesDelivered(0)
    , fBuffer(1023, manager)
    , fBufferPos(nullptr)
    , fBufferEnd(nullptr)
    , fContentType(nullptr)
    , fMemoryManager(manager)
    , fLengthKnown(false)
    , fBodyLeft(0)
    , fMaxBodySize(std::numeric_limits<XMLSize_t>::max())
    , fURLText(nullptr)
{
}

BinHTTPInputStreamCommon::~BinHTTPInputStreamCommon()
{
    fMemoryManager->deallocate(fContentType);
    fMemoryManager->deallocate(fURLText);
}

XMLFilePos BinHTTPInputStreamCommon::curPos() const
{
    // Counts body bytes handed to the caller; header bytes are not part of the position.
    return fBytesDelivered;
}

void BinHTTPInputStreamCommon::createHTTPRequest(const XMLURL& urlSource,
                                                 const XMLNetHTTPInfo* const httpInfo,
                                                 CharBuffer& buffer)
{
    XMLTransService::Codes failReason;
    std::unique_ptr<XMLTranscoder, TranscoderDeleter> trans(
        XMLPlatformUtils::fgTransService->makeNewTranscoderFor("ISO8859-1", failReason, 2048,
                                                               fMemoryManager));
    if (!trans)
        ThrowXMLwithMemMgr1(NetAccessorException, XMLExcepts::UnableToOpenFile,
                            urlSource.getURLText(), fMemoryManager);

    buffer.reset();
    // No httpInfo means a plain GET, and a method that is neither GET nor PUT is sent as POST.
    if (!httpInfo || httpInfo->fMethod == XMLNetHTTPInfo::GET)
        buffer.append("GET ");
    else if (httpInfo->fMethod == XMLNetHTTPInfo::PUT)
        buffer.append("PUT ");
    else
        buffer.append("POST ");

    // The request line needs a path, so a URL without one asks for "/".
    if (urlSource.getPath() && *urlSource.getPath())
        appendLatin1(buffer, urlSource.getPath(), trans.get(), fMemoryManager, true);
    else
        buffer.append("/");
    if (urlSource.getQuery()) {
        buffer.append("?");
        appendLatin1(buffer, urlSource.getQuery(), trans.get(), fMemoryManager, true);
    }
    if (urlSource.getFragment()) {
        buffer.append("#");
        appendLatin1(buffer, urlSource.getFragment(), trans.get(), fMemoryManager, true);
    }
    // The version matters to readBytes, which passes the body through undecoded: a server may not
    // answer a 1.0 request with chunked transfer coding.
    buffer.append(" HTTP/1.0\r\n");

    buffer.append("Host: ");
    appendLatin1(buffer, urlSource.getHost(), trans.get(), fMemoryManager, true);
    // Port 80 is the HTTP default and is left out of the Host line.
    if (urlSource.getPortNum() != 80) {
        buffer.append(":");
        buffer.appendDecimalNumber(urlSource.getPortNum());
    }
    buffer.append("\r\n");

    // Both parts must be present for the header to be sent. They are not escaped, since the Base64
    // step already turns every byte into header-safe text and escaping would alter the
    // credentials: user "a" with password "b" gives "a:b", sent as "YTpi".
    if (urlSource.getUser() && urlSource.getPassword()) {
        CharBuffer userPass(255, fMemoryManager);
        appendLatin1(userPass, urlSource.getUser(), trans.get(), fMemoryManager, false);
        userPass.append(":");
        appendLatin1(userPass, urlSource.getPassword(), trans.get(), fMemoryManager, false);
        XMLSize_t encodedLen = 0;
        XMLByte* encoded = Base64::encode(reinterpret_cast<const XMLByte*>(userPass.getRawBuffer()),
                                          userPass.getLen(), &encodedLen, fMemoryManager);
        ArrayJanitor<XMLByte> janEncoded(encoded, fMemoryManager);
        if (encoded) {
            buffer.append("Authorization: Basic ");
            for (XMLSize_t i = 0; i < encodedLen; ++i) {
                // A newline in the encoded text would end the header line in the middle of the
                // value.
                if (encoded[i] != '\n')
                    buffer.append(reinterpret_cast<const char*>(encoded + i), 1);
            }
            buffer.append("\r\n");
        }
    }

    // The caller's header lines are copied as they are and each must end in CRLF: what follows
    // adds only the blank line. No Content-Length is generated here, so a request with a payload
    // has to state it in these lines.
    if (httpInfo && httpInfo->fHeaders && httpInfo->fHeadersLength > 0)
        buffer.append(httpInfo->fHeaders, static_cast<XMLSize_t>(httpInfo->fHeadersLength));
    buffer.append("\r\n");
}

int BinHTTPInputStreamCommon::sendRequest(const XMLURL& url, const XMLNetHTTPInfo* const httpInfo)
{
    CharBuffer request(1023, fMemoryManager);
    createHTTPRequest(url, httpInfo, request);
    if (!send(request.getRawBuffer(), request.getLen()))
        ThrowXMLwithMemMgr1(NetAccessorException, XMLExcepts::UnableToWriteToSocketFor,
                            url.getURLText(), fMemoryManager);
    if (httpInfo && httpInfo->fPayload && httpInfo->fPayloadLength > 0) {
        if (!send(httpInfo->fPayload, static_cast<XMLSize_t>(httpInfo->fPayloadLength)))
            ThrowXMLwithMemMgr1(NetAccessorException, XMLExcepts::UnableToWriteToSocketFor,
                                url.getURLText(), fMemoryManager);
    }

    // Receive until the blank line that ends the header.
    fBuffer.reset();
    // Redirects reuse the stream for another request, so a content type cached from the previous
    // response must go along with its header.
    fMemoryManager->deallocate(fContentType);
    fContentType = nullptr;
    char chunk[1024];
    const char* end = nullptr;
    XMLSize_t sepLen = 0;
    while (true) {
        const int got = receive(chunk, sizeof(chunk));
        // Zero is a failure here too: the connection closed before the header was complete.
        if (got <= 0)
            ThrowXMLwithMemMgr1(NetAccessorException, XMLExcepts::UnableToReadFromSocketFor,
                                url.getURLText(), fMemoryManager);
        fBuffer.append(chunk, static_cast<XMLSize_t>(got));
        // The first blank line, in either form: body bytes received with
        // the header may hold the other form further on.
        const char* raw = fBuffer.getRawBuffer();
        // The whole buffer is searched after each receive because the blank line may be split,
        // with "\r\n" ending one chunk and "\r\n" starting the next.
        const char* crlf = findBytes(raw, fBuffer.getLen(), "\r\n\r\n", 4);
        const char* lf = findBytes(raw, fBuffer.getLen(), "\n\n", 2);
        if (crlf && (!lf || crlf < lf)) {
            end = crlf;
            sepLen = 4;
            break;
        }
        if (lf) {
            end = lf;
            sepLen = 2;
            break;
        }
        if (fBuffer.getLen() > kMaxHeaderSize)
            ThrowXMLwithMemMgr1(NetAccessorException, XMLExcepts::UnableToReadFromSocketFor,
                                url.getURLText(), fMemoryManager);
    }
    // The check in the loop is skipped when the blank line turns up. With 65,000 bytes held and
    // the next chunk placing the blank line at 65,800, the loop ends normally, and only this test
    // sees that the header is over 65,536.
    if (static_cast<XMLSize_t>(end - fBuffer.getRawBuffer()) > kMaxHeaderSize)
        ThrowXMLwithMemMgr1(NetAccessorException, XMLExcepts::UnableToReadFromSocketFor,
                            url.getURLText(), fMemoryManager);

    char* raw = fBuffer.getRawBuffer();
    // These point into fBuffer, so nothing may be appended to it while body bytes remain, as
    // growing would move the block. The NUL written below lands at end + 2 for CRLF or end + 1 for
    // LF: it keeps the last header line's break and stays clear of the body.
    fBufferPos = end + sepLen;
    fBufferEnd = raw + fBuffer.getLen();
    // The header text ends after the first line break of the pair.
    raw[(end - raw) + sepLen / 2] = 0;

    const char* http = std::strstr(raw, "HTTP");
    const char* space = http ? std::strchr(http, ' ') : nullptr;
    if (!space)
        ThrowXMLwithMemMgr1(NetAccessorException, XMLExcepts::UnableToReadFromSocketFor,
                            url.getURLText(), fMemoryManager);
    const char* p = space;
    while (*p == ' ' || *p == '\t')
        ++p;
    int status = 0;
    // "HTTP/1.1 302 Found" gives 302. Stopping at nine digits keeps the value within an int, and a
    // status without digits yields 0.
    for (int digits = 0; *p >= '0' && *p <= '9' && digits < 9; ++p, ++digits)
        status = status * 10 + (*p - '0');
    return status;
}

XMLCh* BinHTTPInputStreamCommon::findHeader(const char* const name) const
{
    const char* const text = fBuffer.getRawBuffer();
    const XMLSize_t nameLen = std::strlen(name);
    for (const char* at = std::strstr(text, name); at; at = std::strstr(at + 1, name)) {
        // A hit must begin a line, which also rules out the tail of a longer name:
        // "Content-Length" inside "X-Content-Length: 5" has '-' before it. Testing at == text
        // first keeps at[-1] inside the buffer, and the byte after ':' is at worst the final NUL.
        if (at == text || at[-1] != '\n' || at[nameLen] != ':' || at[nameLen + 1] != ' ')
            continue;
        const char* value = at + nameLen + 2;
        const char* valueEnd = value;
        while (*valueEnd && *valueEnd != '\n')
            ++valueEnd;
        // Drops the CR of a CRLF line end; the comparison with value keeps valueEnd[-1] from
        // reading before an empty value.
        if (valueEnd > value && *valueEnd == '\n' && valueEnd[-1] == '\r')
            --valueEnd;
        TranscodeFromStr wide(reinterpret_cast<const XMLByte*>(value),
                              static_cast<XMLSize_t>(valueEnd - value), "ISO8859-1", fMemoryManager);
        return wide.adopt();
    }
    return nullptr;
}

void BinHTTPInputStreamCommon::setBodyLimits(const XMLURL& url, const XMLSize_t maxBodySize)
{
    fMaxBodySize = maxBodySize;
    fMemoryManager->deallocate(fURLText);
    // Copied because readBytes names the URL in its errors long after the caller's XMLURL may be
    // gone.
    fURLText = XMLString::replicate(url.getURLText(), fMemoryManager);
    XMLCh* length = findHeader("Content-Length");
    // Without the header the body simply runs until the connection closes, bounded by the cap
    // alone.
    if (!length)
        return;
    ArrayJanitor<XMLCh> janLength(length, fMemoryManager);
    // Digits only, with blanks around them, and no more than the cap.
    const XMLCh* p = length;
    while (*p == u' ' || *p == u'\t')
        ++p;
    XMLSize_t value = 0;
    bool digits = false;
    for (; *p >= u'0' && *p <= u'9'; ++p) {
        digits = true;
        const XMLSize_t d = static_cast<XMLSize_t>(*p - u'0');
        // Tests before multiplying, so the sum cannot pass the cap. With a cap of 1000 and value
        // 100, a next digit 0 compares 100 with 100 and gives 1000, while a 1 compares 100 with 99
        // and is refused. Clearing digits leads to the throw below.
        if (value > (maxBodySize - d) / 10) {
            value = maxBodySize;
            digits = false;
            break;
        }
        value = value * 10 + d;
    }
    while (*p == u' ' || *p == u'\t')
        ++p;
    // Refuses an empty value as well as one with anything else in it, such as "12abc" or "-5".
    if (!digits || *p)
        ThrowXMLwithMemMgr1(NetAccessorException, XMLExcepts::UnableToReadFromSocketFor,
                            url.getURLText(), fMemoryManager);
    fLengthKnown = true;
    fBodyLeft = value;
}

XMLSize_t BinHTTPInputStreamCommon::readBytes(XMLByte* const toFill, const XMLSize_t maxToRead)
{
    XMLSize_t want = maxToRead;
    if (fLengthKnown)
        want = std::min(want, fBodyLeft);
    // A return of 0 tells the caller the body has ended. With a known length this comes without
    // touching the socket, which a server might hold open.
    if (!want)
        return 0;

    XMLSize_t got = 0;
    if (fBufferPos && fBufferPos < fBufferEnd) {
        // May return less than asked: buffered bytes are never topped up with a receive in the
        // same call.
        got = std::min(want, static_cast<XMLSize_t>(fBufferEnd - fBufferPos));
        std::memcpy(toFill, fBufferPos, got);
        fBufferPos += got;
    } else {
        // The limit of 1 << 30 keeps the count within the int that receive returns.
        const int n = receive(reinterpret_cast<char*>(toFill), std::min<XMLSize_t>(want, 1 << 30));
        // A failed receive, or a body cut short of its stated length.
        if (n < 0 || (n == 0 && fLengthKnown))
            ThrowXMLwithMemMgr1(NetAccessorException, XMLExcepts::UnableToReadFromSocketFor,
                                fURLText, fMemoryManager);
        got = static_cast<XMLSize_t>(n);
    }
    if (fLengthKnown)
        fBodyLeft -= got;
    fBytesDelivered += got;
    // Guards mainly bodies of unknown length, as a stated length over the cap was already refused.
    // A body of exactly the cap passes.
    if (fBytesDelivered > fMaxBodySize)
        ThrowXMLwithMemMgr1(NetAccessorException, XMLExcepts::UnableToReadFromSocketFor, fURLText,
                            fMemoryManager);
    return got;
}

const XMLCh* BinHTTPInputStreamCommon::getContentType() const
{
    // Only a found value is cached; when the header is absent, each call searches again.
    if (!fContentType)
        fContentType = findHeader("Content-Type");
    return fContentType;
}

} // namespace tarkelc_3_1
