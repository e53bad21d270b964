// An entity declared in a DTD: the common entity declaration plus where it
// was declared, whether it is a parameter entity, and whether it stands for
// one of the predefined special characters.
#ifndef TARKELC_DTDENTITYDECL_HPP
#define TARKELC_DTDENTITYDECL_HPP

#include <tarkelc/framework/XMLEntityDecl.hpp>

namespace tarkelc_3_1 {

// The three flags are independent of the name and value kept by the base class, and nothing here
// checks one against another. Code that creates an entity has to set them to match its
// declaration.
class TARKELC_EXPORT DTDEntityDecl : public XMLEntityDecl {
public:
    explicit DTDEntityDecl(MemoryManager* manager = XMLPlatformUtils::fgMemoryManager)
        : XMLEntityDecl(manager)
        , fDeclaredInIntSubset(false)
        , fIsParameter(false)
        , fIsSpecialChar(false)
    {
    }
    // For an entity whose replacement text is known at once.
    DTDEntityDecl(const XMLCh* entName, const XMLCh* value, bool fromIntSubset = false,
                  MemoryManager* manager = XMLPlatformUtils::fgMemoryManager)
        : XMLEntityDecl(entName, value, manager)
        , fDeclaredInIntSubset(fromIntSubset)
        , fIsParameter(false)
        , fIsSpecialChar(false)
    {
    }
    // For an entity without a value yet. The second argument is the subset flag, not a value: a
    // bool selects this constructor, an XMLCh the one below.
    DTDEntityDecl(const XMLCh* entName, bool fromIntSubset = false,
                  MemoryManager* manager = XMLPlatformUtils::fgMemoryManager)
        : XMLEntityDecl(entName, manager)
        , fDeclaredInIntSubset(fromIntSubset)
        , fIsParameter(false)
        , fIsSpecialChar(false)
    {
    }
    // The single constructor that can mark an entity as special, used for predefined ones such as
    // amp. It takes no manager and uses the global one.
    DTDEntityDecl(const XMLCh* entName, XMLCh value, bool fromIntSubset = false,
                  bool specialChar = false)
        : XMLEntityDecl(entName, value, XMLPlatformUtils::fgMemoryManager)
        , fDeclaredInIntSubset(fromIntSubset)
        , fIsParameter(false)
        , fIsSpecialChar(specialChar)
    {
    }
    ~DTDEntityDecl() override {}

    virtual bool getDeclaredInIntSubset() const { return fDeclaredInIntSubset; }
    virtual bool getIsParameter() const { return fIsParameter; }
    virtual bool getIsSpecialChar() const { return fIsSpecialChar; }

    void setDeclaredInIntSubset(bool newValue) { fDeclaredInIntSubset = newValue; }
    // Every constructor starts this flag as false, so a parameter entity becomes one through this
    // call.
    void setIsParameter(bool newValue) { fIsParameter = newValue; }
    void setIsSpecialChar(bool newValue) { fIsSpecialChar = newValue; }

private:
    // Copying is ruled out, so entities are passed by pointer or reference.
    DTDEntityDecl(const DTDEntityDecl&) = delete;
    DTDEntityDecl& operator=(const DTDEntityDecl&) = delete;

    bool fDeclaredInIntSubset;
    bool fIsParameter;
    bool fIsSpecialChar;
};

} // namespace tarkelc_3_1

#endif
