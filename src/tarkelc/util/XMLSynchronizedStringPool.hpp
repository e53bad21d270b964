// A string pool layered over a constant pool: strings of the constant pool
// keep their ids; new strings are added to this pool under a mutex and get
// ids that continue after the constant pool's. The constant pool must not
// change while this pool is in use.
#ifndef TARKELC_XMLSYNCHRONIZEDSTRINGPOOL_HPP
#define TARKELC_XMLSYNCHRONIZEDSTRINGPOOL_HPP

#include <tarkelc/util/Mutexes.hpp>
#include <tarkelc/util/XMLStringPool.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT XMLSynchronizedStringPool : public XMLStringPool {
public:
    explicit XMLSynchronizedStringPool(const XMLStringPool* constPool, XMLSize_t modulus = 109,
                                       MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    ~XMLSynchronizedStringPool() override;

    unsigned int addOrFind(const XMLCh* newString) override;
    bool exists(unsigned int id) const override;
    bool exists(const XMLCh* newString) const override;
    // Flushes only the strings added to this pool.
    void flushAll() override;
    unsigned int getId(const XMLCh* toFind) const override;
    const XMLCh* getValueForId(unsigned int id) const override;
    unsigned int getStringCount() const override;

private:
    XMLSynchronizedStringPool(const XMLSynchronizedStringPool&) = delete;
    XMLSynchronizedStringPool& operator=(const XMLSynchronizedStringPool&) = delete;

    const XMLStringPool* fConstPool;
    mutable XMLMutex fMutex;
};

} // namespace tarkelc_3_1

#endif
