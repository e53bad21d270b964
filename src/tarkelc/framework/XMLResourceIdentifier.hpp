// Describes a resource the parser wants (an external entity, a DTD subset, a
// schema document) to an entity resolver. It owns none of its strings.
#ifndef TARKELC_XMLRESOURCEIDENTIFIER_HPP
#define TARKELC_XMLRESOURCEIDENTIFIER_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

class Locator;

// Stores only borrowed pointers, so the caller must keep the strings and the locator alive for as
// long as the identifier is in use.
class TARKELC_EXPORT XMLResourceIdentifier {
public:
    enum ResourceIdentifierType {
        SchemaGrammarResource = 0,
        SchemaImport = 1,
        SchemaInclude = 2,
        SchemaRedefine = 3,
        ExternalEntityResource = 4
    };

    // Only the type and the system id have to be given. The other arguments default to null, so a
    // resolver must be ready for null from their getters. There are no setters: the values stay as
    // constructed.
    XMLResourceIdentifier(const ResourceIdentifierType resourceIdentifierType,
                          const XMLCh* const systemId, const XMLCh* const nameSpace = nullptr,
                          const XMLCh* const publicId = nullptr, const XMLCh* const baseURI = nullptr,
                          const Locator* locator = nullptr)
        : fResourceIdentifierType(resourceIdentifierType), fPublicId(publicId),
          fSystemId(systemId), fBaseURI(baseURI), fNameSpace(nameSpace), fLocator(locator)
    {
    }

    ResourceIdentifierType getResourceIdentifierType() const { return fResourceIdentifierType; }
    const XMLCh* getPublicId() const { return fPublicId; }
    const XMLCh* getSystemId() const { return fSystemId; }
    // Returns the same pointer as getSystemId; a schema's location has no field of its own.
    const XMLCh* getSchemaLocation() const { return fSystemId; }
    const XMLCh* getBaseURI() const { return fBaseURI; }
    const XMLCh* getNameSpace() const { return fNameSpace; }
    const Locator* getLocator() const { return fLocator; }

private:
    // With copying disabled, a resolver cannot keep the identifier by value and has to copy
    // whichever strings it needs later.
    XMLResourceIdentifier(const XMLResourceIdentifier&) = delete;
    XMLResourceIdentifier& operator=(const XMLResourceIdentifier&) = delete;

    ResourceIdentifierType fResourceIdentifierType;
    const XMLCh* fPublicId;
    const XMLCh* fSystemId;
    const XMLCh* fBaseURI;
    const XMLCh* fNameSpace;
    const Locator* fLocator;
};

} // namespace tarkelc_3_1

#endif
