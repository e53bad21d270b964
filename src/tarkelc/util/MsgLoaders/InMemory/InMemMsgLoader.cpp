/*
 * Looks up message texts by code in one of four compiled-in tables, picked in the constructor by
 * domain name. The plain loadMsg() copies the text into the caller's buffer; the XMLCh overload
 * then replaces tokens in place, and the char overload transcodes its arguments first and calls
 * the XMLCh one.
 */
#include <tarkelc/util/MsgLoaders/InMemory/InMemMsgLoader.hpp>
#include <tarkelc/util/MsgLoaders/InMemory/InMemMsgData.hpp>
#include <tarkelc/util/Janitor.hpp>
#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLUni.hpp>

namespace tarkelc_3_1 {

InMemMsgLoader::InMemMsgLoader(const XMLCh* msgDomain)
    : fMsgDomain(nullptr)
    , fTable(nullptr)
    , fCount(0)
{
    if (XMLString::equals(msgDomain, XMLUni::fgXMLErrDomain)) {
        fTable = gXMLErrArray;
        fCount = gXMLErrArrayCount;
    } else if (XMLString::equals(msgDomain, XMLUni::fgExceptDomain)) {
        fTable = gXMLExceptArray;
        fCount = gXMLExceptArrayCount;
    } else if (XMLString::equals(msgDomain, XMLUni::fgValidityDomain)) {
        fTable = gXMLValidArray;
        fCount = gXMLValidArrayCount;
    } else if (XMLString::equals(msgDomain, XMLUni::fgXMLDOMMsgDomain)) {
        fTable = gXMLDOMMsgArray;
        fCount = gXMLDOMMsgArrayCount;
    } else {
        // Should panic() return, fTable stays null and fCount 0, so each loadMsg() call reports
        // false.
        XMLPlatformUtils::panic(PanicHandler::Panic_UnknownMessageDomain);
    }
    fMsgDomain = XMLString::replicate(msgDomain, XMLPlatformUtils::fgMemoryManager);
}

InMemMsgLoader::~InMemMsgLoader()
{
    XMLString::release(&fMsgDomain, XMLPlatformUtils::fgMemoryManager);
}

bool InMemMsgLoader::loadMsg(XMLMsgId msgToLoad, XMLCh* toFill, XMLSize_t maxChars)
{
    // Codes start at 1, so code 1 reads entry 0 and code fCount the last entry. On false the
    // buffer is left untouched.
    if (msgToLoad == 0 || msgToLoad > fCount || !fTable)
        return false;
    const XMLCh* src = fTable[msgToLoad - 1];
    XMLSize_t i = 0;
    for (; i < maxChars && src[i]; ++i)
        toFill[i] = src[i];
    // The terminator comes on top of maxChars, so toFill needs maxChars + 1 units: with maxChars
    // 4, "abcdef" becomes "abcd" with the zero at index 4.
    toFill[i] = 0;
    return true;
}

bool InMemMsgLoader::loadMsg(XMLMsgId msgToLoad, XMLCh* toFill, XMLSize_t maxChars,
                             const XMLCh* repText1, const XMLCh* repText2, const XMLCh* repText3,
                             const XMLCh* repText4, MemoryManager* manager)
{
    if (!loadMsg(msgToLoad, toFill, maxChars))
        return false;
    XMLString::replaceTokens(toFill, maxChars, repText1, repText2, repText3, repText4, manager);
    return true;
}

bool InMemMsgLoader::loadMsg(XMLMsgId msgToLoad, XMLCh* toFill, XMLSize_t maxChars,
                             const char* repText1, const char* repText2, const char* repText3,
                             const char* repText4, MemoryManager* manager)
{
    // Each transcoded text gets its janitor before the next is made, so a throw part way frees the
    // earlier ones. Absent texts stay null.
    XMLCh* t1 = repText1 ? XMLString::transcode(repText1, manager) : nullptr;
    ArrayJanitor<XMLCh> jan1(t1, manager);
    XMLCh* t2 = repText2 ? XMLString::transcode(repText2, manager) : nullptr;
    ArrayJanitor<XMLCh> jan2(t2, manager);
    XMLCh* t3 = repText3 ? XMLString::transcode(repText3, manager) : nullptr;
    ArrayJanitor<XMLCh> jan3(t3, manager);
    XMLCh* t4 = repText4 ? XMLString::transcode(repText4, manager) : nullptr;
    ArrayJanitor<XMLCh> jan4(t4, manager);
    return loadMsg(msgToLoad, toFill, maxChars, t1, t2, t3, t4, manager);
}

} // namespace tarkelc_3_1
