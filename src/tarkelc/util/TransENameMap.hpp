// Registry entries of the intrinsic transcoders: each is a factory that makes
// one kind of transcoder under the encoding name it was registered with.
#ifndef TARKELC_TRANSENAMEMAP_HPP
#define TARKELC_TRANSENAMEMAP_HPP

#include <tarkelc/util/TransService.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT ENameMap : public XMemory {
public:
    virtual ~ENameMap();

    virtual XMLTranscoder* makeNew(const XMLSize_t blockSize,
                                   MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) const = 0;

    const XMLCh* getKey() const { return fEncodingName; }

protected:
    explicit ENameMap(const XMLCh* const encodingName);

private:
    ENameMap(const ENameMap&) = delete;
    ENameMap& operator=(const ENameMap&) = delete;

    // Owned copy, allocated from the process manager like the registry.
    XMLCh* fEncodingName;
};

template <class TType>
class ENameMapFor : public ENameMap {
public:
    explicit ENameMapFor(const XMLCh* const encodingName) : ENameMap(encodingName) {}
    ~ENameMapFor() override {}

    XMLTranscoder* makeNew(const XMLSize_t blockSize,
                           MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) const override
    {
        return new (manager) TType(getKey(), blockSize, manager);
    }
};

// For the UTF-16 and UCS-4 transcoders, which also take a byte-swap flag.
template <class TType>
class EEndianNameMapFor : public ENameMap {
public:
    EEndianNameMapFor(const XMLCh* const encodingName, const bool swapped)
        : ENameMap(encodingName), fSwapped(swapped)
    {
    }
    ~EEndianNameMapFor() override {}

    XMLTranscoder* makeNew(const XMLSize_t blockSize,
                           MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager) const override
    {
        return new (manager) TType(getKey(), blockSize, fSwapped, manager);
    }

private:
    bool fSwapped;
};

} // namespace tarkelc_3_1

#endif
