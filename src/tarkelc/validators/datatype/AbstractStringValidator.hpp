// Facet machinery of the string-like types and of lists: the length facets,
// the enumeration, and the order of checks every value goes through.
#ifndef TARKELC_ABSTRACTSTRINGVALIDATOR_HPP
#define TARKELC_ABSTRACTSTRINGVALIDATOR_HPP

#include <tarkelc/validators/datatype/DatatypeValidator.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT AbstractStringValidator : public DatatypeValidator {
public:
    ~AbstractStringValidator() override;

    const RefArrayVectorOf<XMLCh>* getEnumString() const override { return fEnumeration; }

    void validate(const XMLCh* const content, ValidationContext* const context = nullptr,
                  MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) override;

    XMLSize_t getLength() const { return fLength; }
    XMLSize_t getMinLength() const { return fMinLength; }
    XMLSize_t getMaxLength() const { return fMaxLength; }
    bool isEnumerationInherited() const { return fEnumerationInherited; }
    RefArrayVectorOf<XMLCh>* getEnumeration() const { return fEnumeration; }

    // The checks of a value: the base's (with asBase set, so patterns all up
    // the chain apply), the pattern, then unless asBase the value space, the
    // lengths, the enumeration and the extra facets.
    virtual void checkContent(const XMLCh* const content, ValidationContext* const context,
                              bool asBase, MemoryManager* const manager);

protected:
    AbstractStringValidator(DatatypeValidator* const baseValidator,
                            RefHashTableOf<KVStringPair>* const facets, const int finalSet,
                            const ValidatorType type, MemoryManager* const manager);

    // Runs the construction steps; the subclass constructors call it.
    void init(RefArrayVectorOf<XMLCh>* const enums, MemoryManager* const manager);

    virtual void assignAdditionalFacet(const XMLCh* const key, const XMLCh* const value,
                                       MemoryManager* const manager);
    virtual void inheritAdditionalFacet();
    virtual void checkAdditionalFacetConstraints(MemoryManager* const manager) const;
    virtual void checkAdditionalFacet(const XMLCh* const content,
                                      MemoryManager* const manager) const;
    virtual XMLSize_t getLength(const XMLCh* const content, MemoryManager* const manager) const;
    virtual void checkValueSpace(const XMLCh* const content, MemoryManager* const manager) = 0;
    virtual void inspectFacetBase(MemoryManager* const manager);
    virtual void inheritFacet();
    virtual void normalizeEnumeration(MemoryManager* const manager);
    virtual void normalizeContent(XMLCh* const content, MemoryManager* const manager) const;

    void setEnumeration(RefArrayVectorOf<XMLCh>* enums, bool inherited);
    // The string-family checks of this type's facets against the base's.
    void inspectLengthFacetsAgainstBase(MemoryManager* const manager);
    void inheritStringFacets();
    void checkEnumerationAgainstBase(MemoryManager* const manager);
    // Steps 5 and 6 of checkContent: the length facets and the enumeration.
    void checkLengthFacets(const XMLCh* const content, MemoryManager* const manager) const;
    void checkEnumeration(const XMLCh* const content, MemoryManager* const manager) const;

    XMLSize_t fLength;
    XMLSize_t fMaxLength;
    XMLSize_t fMinLength;
    bool fEnumerationInherited;
    RefArrayVectorOf<XMLCh>* fEnumeration;

private:
    void assignFacet(MemoryManager* const manager);
    void inspectFacet(MemoryManager* const manager) const;
};

} // namespace tarkelc_3_1

#endif
