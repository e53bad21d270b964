/*
 * Puts a growing pool, guarded by a mutex, on top of another pool that is only read here. Ids up
 * to base, the string count of the lower pool, belong to that pool and the own strings follow:
 * with base 10, the first own id is 11. Base is fetched anew when needed and outside the mutex, so
 * the lower pool must not change while this one is in use.
 */
#include <tarkelc/util/XMLSynchronizedStringPool.hpp>
#include <tarkelc/util/NullPointerException.hpp>

namespace tarkelc_3_1 {

namespace {
const XMLStringPool* requirePool(const XMLStringPool* pool, MemoryManager* manager)
{
    if (!pool)
        ThrowXMLwithMemMgr(NullPointerException, XMLExcepts::NULLPointer, manager);
    return pool;
}
} // namespace

XMLSynchronizedStringPool::XMLSynchronizedStringPool(const XMLStringPool* constPool,
                                                     XMLSize_t modulus, MemoryManager* manager)
    : XMLStringPool(modulus, manager), fConstPool(requirePool(constPool, manager)),
      fMutex(manager)
{
}

XMLSynchronizedStringPool::~XMLSynchronizedStringPool() {}

unsigned int XMLSynchronizedStringPool::addOrFind(const XMLCh* newString)
{
    const unsigned int constId = fConstPool->getId(newString);
    if (constId)
        return constId;
    const unsigned int base = fConstPool->getStringCount();
    XMLMutexLock lock(&fMutex);
    // Search and insertion share one lock, so two threads adding the same text get the same id.
    // The call is qualified because a plain one would re-enter this override.
    return base + XMLStringPool::addOrFind(newString);
}

bool XMLSynchronizedStringPool::exists(unsigned int id) const
{
    if (id == 0)
        return false;
    const unsigned int base = fConstPool->getStringCount();
    if (id <= base)
        return true;
    XMLMutexLock lock(&fMutex);
    return XMLStringPool::exists(id - base);
}

bool XMLSynchronizedStringPool::exists(const XMLCh* newString) const
{
    if (fConstPool->exists(newString))
        return true;
    XMLMutexLock lock(&fMutex);
    return XMLStringPool::exists(newString);
}

void XMLSynchronizedStringPool::flushAll()
{
    XMLMutexLock lock(&fMutex);
    // Drops only the own strings; the next one added gets base + 1 again.
    XMLStringPool::flushAll();
}

unsigned int XMLSynchronizedStringPool::getId(const XMLCh* toFind) const
{
    const unsigned int constId = fConstPool->getId(toFind);
    if (constId)
        return constId;
    const unsigned int base = fConstPool->getStringCount();
    XMLMutexLock lock(&fMutex);
    const unsigned int ownId = XMLStringPool::getId(toFind);
    // An absent text must stay 0, since adding base would yield the last id of a filled lower
    // pool.
    return ownId ? base + ownId : 0;
}

const XMLCh* XMLSynchronizedStringPool::getValueForId(unsigned int id) const
{
    const unsigned int base = fConstPool->getStringCount();
    if (id <= base)
        return fConstPool->getValueForId(id);
    XMLMutexLock lock(&fMutex);
    // The text may be used after the lock is gone: growth moves the tables, not the texts.
    return XMLStringPool::getValueForId(id - base);
}

unsigned int XMLSynchronizedStringPool::getStringCount() const
{
    const unsigned int base = fConstPool->getStringCount();
    XMLMutexLock lock(&fMutex);
    return base + XMLStringPool::getStringCount();
}

} // namespace tarkelc_3_1
