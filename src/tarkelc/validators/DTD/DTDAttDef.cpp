/*
 * Builds and renames DTD attribute definitions. Type, default and value go to the base class,
 * while the name is a private copy made and released with the definition's manager. The element id
 * starts as invalid and is set when an element adopts the definition.
 */
#include <tarkelc/validators/DTD/DTDAttDef.hpp>
#include <tarkelc/framework/XMLElementDecl.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

DTDAttDef::DTDAttDef(MemoryManager* manager)
    : XMLAttDef(CData, Implied, manager)
    , fElemId(XMLElementDecl::fgInvalidElemId)
    , fName(nullptr)
{
}

DTDAttDef::DTDAttDef(const XMLCh* attName, XMLAttDef::AttTypes type,
                     XMLAttDef::DefAttTypes defType, MemoryManager* manager)
    : XMLAttDef(type, defType, manager)
    , fElemId(XMLElementDecl::fgInvalidElemId)
    , fName(XMLString::replicate(attName, manager))
{
}

DTDAttDef::DTDAttDef(const XMLCh* attName, const XMLCh* attValue, XMLAttDef::AttTypes type,
                     XMLAttDef::DefAttTypes defType, const XMLCh* enumValues,
                     MemoryManager* manager)
    : XMLAttDef(attValue, type, defType, enumValues, manager)
    , fElemId(XMLElementDecl::fgInvalidElemId)
    , fName(XMLString::replicate(attName, manager))
{
}

DTDAttDef::~DTDAttDef()
{
    getMemoryManager()->deallocate(fName);
}

void DTDAttDef::setName(const XMLCh* newName)
{
    // Copy first, release second: newName may point into the current name, and a failed allocation
    // leaves the old name in place.
    XMLCh* copy = XMLString::replicate(newName, getMemoryManager());
    getMemoryManager()->deallocate(fName);
    fName = copy;
}

} // namespace tarkelc_3_1
