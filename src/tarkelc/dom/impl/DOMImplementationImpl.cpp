/*
 * Creates the process's single DOM implementation object and its message loader, and answers
 * feature queries and creation requests through that object. The library's start-up calls the
 * initialize function, which fills two file-level pointers, and the terminate function deletes
 * what they hold. The getters hand out these pointers as they are, so they yield null before the
 * first and after the second. The feature strings given to getDOMImplementation and
 * getDOMImplementationList are judged word by word by hasFeature, while documents, doctypes,
 * serializers and outputs are plain allocations from a memory manager.
 */
#include <tarkelc/dom/impl/DOMImplementationImpl.hpp>

#include <tarkelc/dom/DOMException.hpp>
#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>
#include <tarkelc/dom/impl/DOMDocumentTypeImpl.hpp>
#include <tarkelc/dom/impl/DOMImplementationListImpl.hpp>
#include <tarkelc/dom/impl/DOMLSOutputImpl.hpp>
#include <tarkelc/dom/impl/DOMLSSerializerImpl.hpp>
#include <tarkelc/util/XMLChar.hpp>
#include <tarkelc/util/XMLInitializer.hpp>
#include <tarkelc/util/XMLMsgLoader.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLStringTokenizer.hpp>
#include <tarkelc/util/XMLUni.hpp>

namespace tarkelc_3_1 {

namespace {
DOMImplementationImpl* gDomImpl = nullptr;
XMLMsgLoader* gMsgLoader = nullptr;

const XMLCh kXML[] = u"XML";
const XMLCh kCore[] = u"Core";
const XMLCh k1_0[] = u"1.0";
const XMLCh k2_0[] = u"2.0";
const XMLCh k3_0[] = u"3.0";

bool equalsIgnoreCase(const XMLCh* a, const XMLCh* b)
{
    return XMLString::compareIStringASCII(a, b) == 0;
}

} // namespace

// The message loader comes first and its absence ends in a panic, so the implementation object is
// created only once DOM messages can be loaded.
void XMLInitializer::initializeDOMImplementationImpl()
{
    gMsgLoader = XMLPlatformUtils::loadMsgSet(XMLUni::fgXMLDOMMsgDomain);
    if (!gMsgLoader)
        XMLPlatformUtils::panic(PanicHandler::Panic_CannotLoadMessageDomain);
    gDomImpl = new (XMLPlatformUtils::fgMemoryManager) DOMImplementationImpl();
}

// Both pointers go back to null after the delete, so a later call of loadDOMExceptionMsg finds no
// loader and returns false instead of using a deleted one.
void XMLInitializer::terminateDOMImplementationImpl()
{
    delete gDomImpl;
    gDomImpl = nullptr;
    delete gMsgLoader;
    gMsgLoader = nullptr;
}

DOMImplementationImpl* DOMImplementationImpl::getDOMImplementationImpl()
{
    return gDomImpl;
}

XMLMsgLoader* DOMImplementationImpl::getMsgLoader4DOM()
{
    return gMsgLoader;
}

DOMImplementation* DOMImplementation::getImplementation()
{
    return gDomImpl;
}

bool DOMImplementation::loadDOMExceptionMsg(const short msgToLoad, XMLCh* const toFill,
                                            const XMLSize_t maxChars)
{
    // Exception codes are spread over separate ranges, while message ids are packed together, so
    // each range has its own shift. Code 8 becomes id 10, code 51 becomes 27, code 81 becomes 24
    // and code 111 becomes 21.
    int id = msgToLoad;
    if (msgToLoad <= 50)
        id += 2;
    else if (msgToLoad <= 80)
        id -= 24;
    else if (msgToLoad <= 110)
        id -= 57;
    else
        id -= 90;
    // A code that the shift takes to zero or below, such as -2, has no message; the caller then
    // gets false and toFill is left untouched.
    if (!gMsgLoader || id <= 0)
        return false;
    return gMsgLoader->loadMsg(static_cast<XMLMsgLoader::XMLMsgId>(id), toFill, maxChars);
}

bool DOMImplementationImpl::hasFeature(const XMLCh* feature, const XMLCh* version) const
{
    if (!feature)
        return false;
    // A leading '+' is dropped before the comparison, so "+Core" and "Core" get the same answer.
    if (*feature == u'+')
        ++feature;
    // A null or empty version asks for the feature in whatever version, so the version comparisons
    // below are bypassed.
    const bool anyVersion = !version || !*version;
    auto is = [version](const XMLCh* v) { return XMLString::equals(version, v); };
    if (equalsIgnoreCase(feature, kXML))
        return anyVersion || is(k1_0) || is(k2_0);
    if (equalsIgnoreCase(feature, kCore))
        return anyVersion || is(k1_0) || is(k2_0) || is(k3_0);
    // Traversal, Range, LS and XPath are not answered: their factories
    // (node iterators and tree walkers, ranges, the LS parser and input,
    // expressions) throw NOT_SUPPORTED_ERR until they are written.
    return false;
}

DOMDocumentType* DOMImplementationImpl::createDocumentType(const XMLCh* qualifiedName,
                                                           const XMLCh* publicId,
                                                           const XMLCh* systemId)
{
    // The name is checked before anything is allocated. The doctype is then built without an owner
    // document, which is the null first argument.
    if (!XMLChar1_0::isValidName(qualifiedName))
        throwDOMError(DOMException::INVALID_CHARACTER_ERR, nullptr);
    return new (XMLPlatformUtils::fgMemoryManager)
        DOMDocumentTypeImpl(nullptr, qualifiedName, publicId, systemId, true);
}

DOMDocument* DOMImplementationImpl::createDocument(MemoryManager* const manager)
{
    return new (manager) DOMDocumentImpl(this, manager);
}

DOMDocument* DOMImplementationImpl::createDocument(const XMLCh* namespaceURI,
                                                   const XMLCh* qualifiedName,
                                                   DOMDocumentType* doctype,
                                                   MemoryManager* const manager)
{
    return new (manager) DOMDocumentImpl(namespaceURI, qualifiedName, doctype, this, manager);
}

void* DOMImplementationImpl::getFeature(const XMLCh*, const XMLCh*) const
{
    return nullptr;
}

// The LS parser and input come with the DOM LS parser; until then asking
// for them is refused.
DOMLSParser* DOMImplementationImpl::createLSParser(const DOMImplementationLSMode, const XMLCh* const,
                                                   MemoryManager* const manager,
                                                   XMLGrammarPool* const)
{
    throw DOMException(DOMException::NOT_SUPPORTED_ERR, 0, manager);
}

DOMLSSerializer* DOMImplementationImpl::createLSSerializer(MemoryManager* const manager)
{
    return new (manager) DOMLSSerializerImpl(manager);
}

DOMLSInput* DOMImplementationImpl::createLSInput(MemoryManager* const manager)
{
    throw DOMException(DOMException::NOT_SUPPORTED_ERR, 0, manager);
}

DOMLSOutput* DOMImplementationImpl::createLSOutput(MemoryManager* const manager)
{
    return new (manager) DOMLSOutputImpl(manager);
}

DOMImplementation* DOMImplementationImpl::getDOMImplementation(const XMLCh* features) const
{
    // The method is const but the interface returns a mutable pointer, hence the cast. A null
    // feature list asks for nothing and is met at once.
    DOMImplementationImpl* self = const_cast<DOMImplementationImpl*>(this);
    if (!features)
        return self;
    // Feature names, each optionally followed by a version (a token that
    // starts with a digit), separated by white space.
    XMLStringTokenizer tokens(features, XMLPlatformUtils::fgMemoryManager);
    const XMLCh* feature = tokens.nextToken();
    while (feature) {
        // One token is read ahead to tell a version from the next feature. For "XML 1.0 Core",
        // "1.0" starts with a digit and becomes the version of "XML", then "Core" is read as the
        // next feature and checked with a null version. One unmet feature makes the whole answer
        // null.
        const XMLCh* next = tokens.nextToken();
        const XMLCh* version = nullptr;
        if (next && *next >= u'0' && *next <= u'9') {
            version = next;
            next = tokens.nextToken();
        }
        if (!hasFeature(feature, version))
            return nullptr;
        feature = next;
    }
    return self;
}

DOMImplementationList* DOMImplementationImpl::getDOMImplementationList(const XMLCh* features) const
{
    // The list is made before the query, so a caller gets an empty list, not null, when the
    // features are not met.
    DOMImplementationListImpl* list =
        new (XMLPlatformUtils::fgMemoryManager) DOMImplementationListImpl(XMLPlatformUtils::fgMemoryManager);
    if (DOMImplementation* impl = getDOMImplementation(features))
        list->add(impl);
    return list;
}

} // namespace tarkelc_3_1
