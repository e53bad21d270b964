/*
 * Forwards calls in two directions. Reader operations such as parsing, features and grammars go up
 * to fParentReader, while the events the parent raises during a parse come back to this object and
 * go down to the handlers stored on it. setParent joins the two halves, so a parent has to be set
 * before a parse can do anything. When one filter is the parent of another, a parse request climbs
 * to the innermost reader and its events return through the filters in reverse order. Each
 * forwarding step tests its pointer at the time of the call, so a missing parent or handler gives
 * a neutral result or drops the event.
 */
#include <tarkelc/parsers/SAX2XMLFilterImpl.hpp>

namespace tarkelc_3_1 {

// The parent pointer has to be null before setParent runs, since setParent treats a non-null value
// as an old parent to detach. Called from a constructor, setParent resolves to this class's
// version even when a derived class overrides it.
SAX2XMLFilterImpl::SAX2XMLFilterImpl(SAX2XMLReader* parent)
    : fParentReader(nullptr), fDocHandler(nullptr), fEntityResolver(nullptr), fDTDHandler(nullptr),
      fErrorHandler(nullptr)
{
    setParent(parent);
}

// Moves the filter from one reader to another. The old parent is neither deleted nor given back
// the handlers it had before the filter. Passing the current parent again clears its four handlers
// and then sets them anew, so it ends up attached as before. Passing null just detaches.
void SAX2XMLFilterImpl::setParent(SAX2XMLReader* parent)
{
    // These calls go to the old parent, so it must still exist. Without them it would go on
    // sending its events to this filter after the change.
    if (fParentReader) {
        fParentReader->setEntityResolver(nullptr);
        fParentReader->setDTDHandler(nullptr);
        fParentReader->setContentHandler(nullptr);
        fParentReader->setErrorHandler(nullptr);
    }
    fParentReader = parent;
    if (fParentReader) {
        // Each call converts this to a different base class, so one object fills all four roles.
        fParentReader->setEntityResolver(this);
        fParentReader->setDTDHandler(this);
        fParentReader->setContentHandler(this);
        fParentReader->setErrorHandler(this);
    }
}

// ---------------------------------------------------------------------------
//  Reader operations, asked of the parent
// ---------------------------------------------------------------------------
bool SAX2XMLFilterImpl::getFeature(const XMLCh* const name) const
{
    // False also stands for a missing parent, so a caller cannot tell that case from a feature
    // that is off.
    return fParentReader ? fParentReader->getFeature(name) : false;
}

void* SAX2XMLFilterImpl::getProperty(const XMLCh* const name) const
{
    return fParentReader ? fParentReader->getProperty(name) : nullptr;
}

void SAX2XMLFilterImpl::setFeature(const XMLCh* const name, const bool value)
{
    // Without a parent the setting is lost: it is not stored, and setParent does not replay it.
    // Attach the parent first, then set features and properties.
    if (fParentReader)
        fParentReader->setFeature(name, value);
}

void SAX2XMLFilterImpl::setProperty(const XMLCh* const name, void* value)
{
    if (fParentReader)
        fParentReader->setProperty(name, value);
}

void SAX2XMLFilterImpl::parse(const char* const systemId)
{
    if (fParentReader)
        fParentReader->parse(systemId);
}

void SAX2XMLFilterImpl::parse(const XMLCh* const systemId)
{
    if (fParentReader)
        fParentReader->parse(systemId);
}

void SAX2XMLFilterImpl::parse(const InputSource& source)
{
    if (fParentReader)
        fParentReader->parse(source);
}

XMLValidator* SAX2XMLFilterImpl::getValidator() const
{
    return fParentReader ? fParentReader->getValidator() : nullptr;
}

XMLSize_t SAX2XMLFilterImpl::getErrorCount() const
{
    // Without a parent, 0 says nothing about a document, as none was parsed.
    return fParentReader ? fParentReader->getErrorCount() : 0;
}

bool SAX2XMLFilterImpl::getExitOnFirstFatalError() const
{
    return fParentReader ? fParentReader->getExitOnFirstFatalError() : false;
}

bool SAX2XMLFilterImpl::getValidationConstraintFatal() const
{
    return fParentReader ? fParentReader->getValidationConstraintFatal() : false;
}

Grammar* SAX2XMLFilterImpl::getGrammar(const XMLCh* const nameSpaceKey)
{
    return fParentReader ? fParentReader->getGrammar(nameSpaceKey) : nullptr;
}

Grammar* SAX2XMLFilterImpl::getRootGrammar()
{
    return fParentReader ? fParentReader->getRootGrammar() : nullptr;
}

const XMLCh* SAX2XMLFilterImpl::getURIText(unsigned int uriId) const
{
    return fParentReader ? fParentReader->getURIText(uriId) : nullptr;
}

XMLFilePos SAX2XMLFilterImpl::getSrcOffset() const
{
    return fParentReader ? fParentReader->getSrcOffset() : 0;
}

void SAX2XMLFilterImpl::setValidator(XMLValidator* valueToAdopt)
{
    if (fParentReader)
        fParentReader->setValidator(valueToAdopt);
}

void SAX2XMLFilterImpl::setExitOnFirstFatalError(const bool newState)
{
    if (fParentReader)
        fParentReader->setExitOnFirstFatalError(newState);
}

void SAX2XMLFilterImpl::setValidationConstraintFatal(const bool newState)
{
    if (fParentReader)
        fParentReader->setValidationConstraintFatal(newState);
}

bool SAX2XMLFilterImpl::parseFirst(const InputSource& source, XMLPScanToken& toFill)
{
    // The parent fills the token, so later parseNext and parseReset calls must reach that same
    // parent. A setParent in between would send them to a reader that did not fill it. Without a
    // parent toFill is left untouched.
    return fParentReader ? fParentReader->parseFirst(source, toFill) : false;
}

bool SAX2XMLFilterImpl::parseFirst(const char* const systemId, XMLPScanToken& toFill)
{
    return fParentReader ? fParentReader->parseFirst(systemId, toFill) : false;
}

bool SAX2XMLFilterImpl::parseFirst(const XMLCh* const systemId, XMLPScanToken& toFill)
{
    return fParentReader ? fParentReader->parseFirst(systemId, toFill) : false;
}

bool SAX2XMLFilterImpl::parseNext(XMLPScanToken& token)
{
    // A loop that runs while this returns true ends at once when there is no parent.
    return fParentReader ? fParentReader->parseNext(token) : false;
}

void SAX2XMLFilterImpl::parseReset(XMLPScanToken& token)
{
    if (fParentReader)
        fParentReader->parseReset(token);
}

Grammar* SAX2XMLFilterImpl::loadGrammar(const char* const systemId,
                                        const Grammar::GrammarType grammarType, const bool toCache)
{
    return fParentReader ? fParentReader->loadGrammar(systemId, grammarType, toCache) : nullptr;
}

Grammar* SAX2XMLFilterImpl::loadGrammar(const XMLCh* const systemId,
                                        const Grammar::GrammarType grammarType, const bool toCache)
{
    return fParentReader ? fParentReader->loadGrammar(systemId, grammarType, toCache) : nullptr;
}

Grammar* SAX2XMLFilterImpl::loadGrammar(const InputSource& source,
                                        const Grammar::GrammarType grammarType, const bool toCache)
{
    return fParentReader ? fParentReader->loadGrammar(source, grammarType, toCache) : nullptr;
}

void SAX2XMLFilterImpl::resetCachedGrammarPool()
{
    if (fParentReader)
        fParentReader->resetCachedGrammarPool();
}

void SAX2XMLFilterImpl::setInputBufferSize(const XMLSize_t bufferSize)
{
    if (fParentReader)
        fParentReader->setInputBufferSize(bufferSize);
}

XMLEntityResolver* SAX2XMLFilterImpl::getXMLEntityResolver() const
{
    return fParentReader ? fParentReader->getXMLEntityResolver() : nullptr;
}

PSVIHandler* SAX2XMLFilterImpl::getPSVIHandler() const
{
    return fParentReader ? fParentReader->getPSVIHandler() : nullptr;
}

void SAX2XMLFilterImpl::setXMLEntityResolver(XMLEntityResolver* const resolver)
{
    // Goes to the parent itself, unlike setEntityResolver, which stores its argument on the
    // filter. Calls to this resolver do not pass through resolveEntity below.
    if (fParentReader)
        fParentReader->setXMLEntityResolver(resolver);
}

void SAX2XMLFilterImpl::setPSVIHandler(PSVIHandler* const handler)
{
    if (fParentReader)
        fParentReader->setPSVIHandler(handler);
}

// ---------------------------------------------------------------------------
//  Events, handed to the filter's own handlers
// ---------------------------------------------------------------------------
InputSource* SAX2XMLFilterImpl::resolveEntity(const XMLCh* const publicId, const XMLCh* const systemId)
{
    // By SAX convention null asks the parser to open the system id itself, so a filter without a
    // resolver leaves the default resolution in place. The filter neither keeps nor deletes a
    // returned source.
    return fEntityResolver ? fEntityResolver->resolveEntity(publicId, systemId) : nullptr;
}

void SAX2XMLFilterImpl::notationDecl(const XMLCh* const name, const XMLCh* const publicId,
                                     const XMLCh* const systemId)
{
    if (fDTDHandler)
        fDTDHandler->notationDecl(name, publicId, systemId);
}

void SAX2XMLFilterImpl::unparsedEntityDecl(const XMLCh* const name, const XMLCh* const publicId,
                                           const XMLCh* const systemId,
                                           const XMLCh* const notationName)
{
    if (fDTDHandler)
        fDTDHandler->unparsedEntityDecl(name, publicId, systemId, notationName);
}

void SAX2XMLFilterImpl::resetDocType()
{
    if (fDTDHandler)
        fDTDHandler->resetDocType();
}

void SAX2XMLFilterImpl::characters(const XMLCh* const chars, const XMLSize_t length)
{
    // The text is bounded by length, not by a terminator, and SAX may deliver one run of text in
    // several calls. An override that looks for a word must allow for its being split.
    if (fDocHandler)
        fDocHandler->characters(chars, length);
}

void SAX2XMLFilterImpl::endDocument()
{
    if (fDocHandler)
        fDocHandler->endDocument();
}

void SAX2XMLFilterImpl::endElement(const XMLCh* const uri, const XMLCh* const localname,
                                   const XMLCh* const qname)
{
    if (fDocHandler)
        fDocHandler->endElement(uri, localname, qname);
}

void SAX2XMLFilterImpl::ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length)
{
    if (fDocHandler)
        fDocHandler->ignorableWhitespace(chars, length);
}

void SAX2XMLFilterImpl::processingInstruction(const XMLCh* const target, const XMLCh* const data)
{
    if (fDocHandler)
        fDocHandler->processingInstruction(target, data);
}

void SAX2XMLFilterImpl::setDocumentLocator(const Locator* const locator)
{
    // The locator is passed on but not kept, so a content handler set after this event does not
    // get it from the filter.
    if (fDocHandler)
        fDocHandler->setDocumentLocator(locator);
}

void SAX2XMLFilterImpl::startDocument()
{
    if (fDocHandler)
        fDocHandler->startDocument();
}

void SAX2XMLFilterImpl::startElement(const XMLCh* const uri, const XMLCh* const localname,
                                     const XMLCh* const qname, const Attributes& attrs)
{
    // The attributes are read-only here. An override that changes them has to pass on an
    // Attributes object of its own, and one that renames an element must make the same change in
    // endElement to keep the tags paired.
    if (fDocHandler)
        fDocHandler->startElement(uri, localname, qname, attrs);
}

void SAX2XMLFilterImpl::startPrefixMapping(const XMLCh* const prefix, const XMLCh* const uri)
{
    if (fDocHandler)
        fDocHandler->startPrefixMapping(prefix, uri);
}

void SAX2XMLFilterImpl::endPrefixMapping(const XMLCh* const prefix)
{
    if (fDocHandler)
        fDocHandler->endPrefixMapping(prefix);
}

void SAX2XMLFilterImpl::skippedEntity(const XMLCh* const name)
{
    if (fDocHandler)
        fDocHandler->skippedEntity(name);
}

void SAX2XMLFilterImpl::warning(const SAXParseException& exc)
{
    if (fErrorHandler)
        fErrorHandler->warning(exc);
}

void SAX2XMLFilterImpl::error(const SAXParseException& exc)
{
    if (fErrorHandler)
        fErrorHandler->error(exc);
}

void SAX2XMLFilterImpl::fatalError(const SAXParseException& exc)
{
    // The parent has this filter as its error handler even when fErrorHandler is null. In that
    // case the exception object is dropped here and the call returns normally.
    if (fErrorHandler)
        fErrorHandler->fatalError(exc);
}

void SAX2XMLFilterImpl::resetErrors()
{
    if (fErrorHandler)
        fErrorHandler->resetErrors();
}

} // namespace tarkelc_3_1
