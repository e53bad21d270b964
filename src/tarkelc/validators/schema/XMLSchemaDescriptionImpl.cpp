/*
 * Records what is known about a wanted schema, keeping its own copies of the strings and names it
 * is given. A setter makes the new copy before it touches the stored value, so a throw while
 * copying leaves the old value in place.
 */
#include <tarkelc/validators/schema/XMLSchemaDescriptionImpl.hpp>
#include <tarkelc/util/QName.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

XMLSchemaDescriptionImpl::XMLSchemaDescriptionImpl(const XMLCh* targetNamespace,
                                                   MemoryManager* manager)
    : XMLSchemaDescription(manager)
    , fContextType(ContextUnknown)
    , fNamespace(nullptr)
    , fLocationHints(nullptr)
    , fTriggeringComponent(nullptr)
    , fEnclosingElementName(nullptr)
    , fAttributes(nullptr)
{
    fNamespace = XMLString::replicate(targetNamespace, manager);
    // No destructor runs for a constructor that throws, so the namespace copy has to be given back
    // by hand.
    try {
        fLocationHints = new (manager) RefArrayVectorOf<XMLCh>(4, true, manager);
    } catch (...) {
        manager->deallocate(fNamespace);
        throw;
    }
}

XMLSchemaDescriptionImpl::~XMLSchemaDescriptionImpl()
{
    getMemoryManager()->deallocate(fNamespace);
    delete fLocationHints;
    delete fTriggeringComponent;
    delete fEnclosingElementName;
}

void XMLSchemaDescriptionImpl::setTargetNamespace(const XMLCh* targetNamespace)
{
    // Copying comes first, so the current namespace may itself be passed in.
    XMLCh* copy = XMLString::replicate(targetNamespace, getMemoryManager());
    getMemoryManager()->deallocate(fNamespace);
    fNamespace = copy;
}

void XMLSchemaDescriptionImpl::setLocationHints(const XMLCh* hint)
{
    // Hints add up over calls. The list adopts the copy once it is added; until then a throw must
    // free it here.
    XMLCh* copy = XMLString::replicate(hint, getMemoryManager());
    try {
        fLocationHints->addElement(copy);
    } catch (...) {
        getMemoryManager()->deallocate(copy);
        throw;
    }
}

void XMLSchemaDescriptionImpl::replaceName(QName*& field, const QName* name)
{
    QName* copy = nullptr;
    if (name) {
        copy = new (getMemoryManager()) QName(getMemoryManager());
        try {
            copy->setValues(*name);
        } catch (...) {
            delete copy;
            throw;
        }
    }
    // Pointers handed out earlier for this name dangle from here on.
    delete field;
    field = copy;
}

void XMLSchemaDescriptionImpl::setTriggeringComponent(const QName* trigger)
{
    replaceName(fTriggeringComponent, trigger);
}

void XMLSchemaDescriptionImpl::setEnclosingElementName(const QName* enclosedName)
{
    replaceName(fEnclosingElementName, enclosedName);
}

} // namespace tarkelc_3_1
