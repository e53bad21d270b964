// Message loader over the text tables compiled into the library.
#ifndef TARKELC_INMEMMSGLOADER_HPP
#define TARKELC_INMEMMSGLOADER_HPP

#include <tarkelc/util/XMLMsgLoader.hpp>

namespace tarkelc_3_1 {

// Serves a single message domain; after construction loading only reads the members.
class TARKELC_EXPORT InMemMsgLoader : public XMLMsgLoader {
public:
    explicit InMemMsgLoader(const XMLCh* msgDomain);
    ~InMemMsgLoader() override;

    // Replacement texts are transcoded with `manager`, which also frees them before the call
    // returns.
    bool loadMsg(XMLMsgId msgToLoad, XMLCh* toFill, XMLSize_t maxChars, const char* repText1,
                 const char* repText2, const char* repText3, const char* repText4,
                 MemoryManager* manager) override;
    bool loadMsg(XMLMsgId msgToLoad, XMLCh* toFill, XMLSize_t maxChars, const XMLCh* repText1,
                 const XMLCh* repText2, const XMLCh* repText3, const XMLCh* repText4,
                 MemoryManager* manager) override;
    // Copies the text with its tokens unreplaced, cut to maxChars units plus a terminator.
    bool loadMsg(XMLMsgId msgToLoad, XMLCh* toFill, XMLSize_t maxChars) override;

private:
    InMemMsgLoader(const InMemMsgLoader&) = delete;
    InMemMsgLoader& operator=(const InMemMsgLoader&) = delete;

    // Owned copy of the domain name, released by the destructor.
    XMLCh* fMsgDomain;
    // Chosen once from the domain name.
    const XMLCh (*fTable)[128];
    // Number of entries in fTable, hence also the highest code that loads.
    XMLSize_t fCount;
};

} // namespace tarkelc_3_1

#endif
