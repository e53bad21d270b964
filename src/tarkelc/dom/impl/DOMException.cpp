/*
 * Builds the exception raised for DOM errors together with its message text. The main constructor
 * picks a message number and lets loadMessage fetch the text into memory of the exception memory
 * manager. fMsgOwned marks such text: copies duplicate it and the destructor frees it, while the
 * static default text is only pointed to.
 */
#include <tarkelc/dom/DOMException.hpp>

#include <tarkelc/dom/impl/DOMImplementationImpl.hpp>
#include <tarkelc/util/MemoryManager.hpp>
#include <tarkelc/util/XMLMsgLoader.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLUni.hpp>

namespace tarkelc_3_1 {

namespace {
const XMLSize_t kMaxMsgLen = 2047;
}

DOMException::DOMException() : code(0), msg(nullptr), fMemoryManager(nullptr), fMsgOwned(false)
{
}

DOMException::DOMException(short exCode, short messageCode, MemoryManager* const memoryManager)
    : code(exCode), msg(nullptr),
      fMemoryManager(memoryManager ? memoryManager->getExceptionMemoryManager() : nullptr),
      fMsgOwned(false)
{
    // Without a message code the number is the exception code plus 2, so code 9 asks for message
    // 11.
    loadMessage(messageCode ? messageCode : static_cast<short>(exCode + 2));
}

DOMException::DOMException(const DOMException& other)
    : XMemory(other), code(other.code), msg(other.msg), fMemoryManager(other.fMemoryManager),
      fMsgOwned(false)
{
    // Each exception needs its own copy of owned text, or two destructors would deallocate the
    // same block.
    if (other.fMsgOwned && fMemoryManager) {
        msg = XMLString::replicate(other.msg, fMemoryManager);
        fMsgOwned = true;
    }
}

DOMException::~DOMException()
{
    if (fMsgOwned && fMemoryManager)
        fMemoryManager->deallocate(const_cast<XMLCh*>(msg));
}

void DOMException::loadMessage(short messageCode)
{
    if (!fMemoryManager) {
        msg = XMLUni::fgDefErrMsg;
        return;
    }
    XMLCh text[kMaxMsgLen + 1];
    XMLMsgLoader* loader = DOMImplementationImpl::getMsgLoader4DOM();
    const bool loaded = loader && messageCode > 0 &&
                        loader->loadMsg(static_cast<XMLMsgLoader::XMLMsgId>(messageCode), text,
                                        kMaxMsgLen);
    msg = XMLString::replicate(loaded ? text : XMLUni::fgDefErrMsg, fMemoryManager);
    fMsgOwned = true;
}

} // namespace tarkelc_3_1
