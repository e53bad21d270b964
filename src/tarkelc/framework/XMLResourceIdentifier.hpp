// The description of a resource handed to entity resolvers: what kind of
// resource it is and the ids, namespace, base URI and location it was named
// at. It owns none of its strings.
#ifndef TARKELC_XMLRESOURCEIDENTIFIER_HPP
#define TARKELC_XMLRESOURCEIDENTIFIER_HPP

#include <tarkelc/util/XMemory.hpp>

namespace tarkelc_3_1 {

class Locator;

class TARKELC_EXPORT XMLResourceIdentifier : public XMemory {
public:
    enum ResourceIdentifierType {
        SchemaGrammarResource = 0, // named by a schema location hint
        SchemaImport = 1,
        SchemaInclude = 2,
        SchemaRedefine = 3,
        ExternalEntityResource = 4 // an external entity or DTD subset
    };

    XMLResourceIdentifier(ResourceIdentifierType resourceIdentitiferType, const XMLCh* systemId,
                          const XMLCh* nameSpace = nullptr, const XMLCh* publicId = nullptr,
                          const XMLCh* baseURI = nullptr, const Locator* locator = nullptr)
        : fResourceIdentifierType(resourceIdentitiferType)
        , fPublicId(publicId)
        , fSystemId(systemId)
        , fBaseURI(baseURI)
        , fNameSpace(nameSpace)
        , fLocator(locator)
    {
    }
    ~XMLResourceIdentifier() {}

    ResourceIdentifierType getResourceIdentifierType() const { return fResourceIdentifierType; }
    const XMLCh* getPublicId() const { return fPublicId; }
    const XMLCh* getSystemId() const { return fSystemId; }
    // The same field as the system id.
    const XMLCh* getSchemaLocation() const { return fSystemId; }
    const XMLCh* getBaseURI() const { return fBaseURI; }
    const XMLCh* getNameSpace() const { return fNameSpace; }
    const Locator* getLocator() const { return fLocator; }

private:
    XMLResourceIdentifier(const XMLResourceIdentifier&) = delete;
    XMLResourceIdentifier& operator=(const XMLResourceIdentifier&) = delete;

    const ResourceIdentifierType fResourceIdentifierType;
    const XMLCh* fPublicId;
    const XMLCh* fSystemId;
    const XMLCh* fBaseURI;
    const XMLCh* fNameSpace;
    const Locator* fLocator;
};

} // namespace tarkelc_3_1

#endif
