// The registry of datatype validators: the built-in types, shared by the whole
// process, and the types one schema grammar defines.
#ifndef TARKELC_DATATYPEVALIDATORFACTORY_HPP
#define TARKELC_DATATYPEVALIDATORFACTORY_HPP

#include <tarkelc/util/Hashers.hpp>
#include <tarkelc/util/RefHashTableOf.hpp>
#include <tarkelc/util/RefVectorOf.hpp>
#include <tarkelc/util/SeededStringHasher.hpp>
#include <tarkelc/validators/datatype/DatatypeValidator.hpp>
#include <tarkelc/validators/datatype/XMLCanRepGroup.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT DatatypeValidatorFactory : public XMemory {
public:
    typedef RefHashTableOf<DatatypeValidator, SeededStringHasher> UserRegistry;

    explicit DatatypeValidatorFactory(MemoryManager* const manager =
                                          XMLPlatformUtils::fgMemoryManager);
    ~DatatypeValidatorFactory();

    // Fills the built-in registry (once per process).
    void expandRegistryToFullSchemaSet();
    void initCanRepRegistory();

    // The built-in type of that name, else this factory's type, else null.
    DatatypeValidator* getDatatypeValidator(const XMLCh* const dvType) const;

    // A restriction or list of `baseValidator` named `typeName` ("uri,local"
    // for user-defined types). Takes over `facets` and `enums`, also on
    // failure; null without a base.
    DatatypeValidator* createDatatypeValidator(const XMLCh* const typeName,
                                               DatatypeValidator* const baseValidator,
                                               RefHashTableOf<KVStringPair>* const facets,
                                               RefArrayVectorOf<XMLCh>* const enums,
                                               const bool isDerivedByList, const int finalSet = 0,
                                               const bool isUserDefined = true,
                                               MemoryManager* const manager =
                                                   XMLPlatformUtils::fgMemoryManager);
    // A union of `validators` (adopted; the vector must not adopt its
    // elements), or null without them.
    DatatypeValidator* createDatatypeValidator(const XMLCh* const typeName,
                                               RefVectorOf<DatatypeValidator>* const validators,
                                               const int finalSet,
                                               const bool isUserDefined = true,
                                               MemoryManager* const manager =
                                                   XMLPlatformUtils::fgMemoryManager);

    // Empties this factory's registry.
    void resetRegistry();

    static RefHashTableOf<DatatypeValidator>* getBuiltInRegistry() { return fBuiltInRegistry; }
    UserRegistry* getUserDefinedRegistry() const { return fUserDefinedRegistry; }

    static XMLCanRepGroup::CanRepGroup getCanRepGroup(const DatatypeValidator* const);
    static DatatypeValidator* getBuiltInBaseValidator(const DatatypeValidator* const);

    // Deletes the process-wide registries.
    static void reinitRegistry();

private:
    DatatypeValidatorFactory(const DatatypeValidatorFactory&) = delete;
    DatatypeValidatorFactory& operator=(const DatatypeValidatorFactory&) = delete;

    void cleanUp();
    void registerValidator(const XMLCh* const typeName, DatatypeValidator* const validator,
                           const bool isUserDefined);

    UserRegistry* fUserDefinedRegistry;
    // The keys of fUserDefinedRegistry, owned here.
    RefArrayVectorOf<XMLCh>* fUserDefinedKeys;
    MemoryManager* fMemoryManager;

    static RefHashTableOf<DatatypeValidator>* fBuiltInRegistry;
    static RefHashTableOf<XMLCanRepGroup, PtrHasher>* fCanRepRegistry;

    friend class XMLInitializer;
};

} // namespace tarkelc_3_1

#endif
