/*
 * Stores bytes in one heap block, with fIndex as both the length and the next write position. The
 * block is allocated one byte larger than fCapacity, which leaves room for the NUL that
 * getRawBuffer writes on request.
 */
#include <tarkelc/util/NetAccessors/CharBuffer.hpp>

#include <cstring>

namespace tarkelc_3_1 {

CharBuffer::CharBuffer(XMLSize_t capacity, MemoryManager* const manager)
    : fCapacity(capacity)
    , fIndex(0)
    , fBuffer(static_cast<char*>(manager->allocate(capacity + 1)))
    , fMemoryManager(manager)
{
}

CharBuffer::~CharBuffer()
{
    fMemoryManager->deallocate(fBuffer);
}

void CharBuffer::append(const char* const chars)
{
    if (chars)
        append(chars, std::strlen(chars));
}

void CharBuffer::append(const char* const chars, const XMLSize_t count)
{
    if (!chars || !count)
        return;
    ensureCapacity(count);
    std::memcpy(fBuffer + fIndex, chars, count);
    fIndex += count;
}

void CharBuffer::appendDecimalNumber(unsigned int n)
{
    char digits[16];
    char* p = digits + sizeof(digits);
    // The loop body runs at least once, so 0 is written as "0".
    do {
        *--p = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n);
    append(p, static_cast<XMLSize_t>(digits + sizeof(digits) - p));
}

char* CharBuffer::getRawBuffer()
{
    fBuffer[fIndex] = 0;
    return fBuffer;
}

const char* CharBuffer::getRawBuffer() const
{
    fBuffer[fIndex] = 0;
    return fBuffer;
}

void CharBuffer::set(const char* const chars)
{
    reset();
    append(chars);
}

void CharBuffer::ensureCapacity(const XMLSize_t extraNeeded)
{
    if (fIndex + extraNeeded < fCapacity)
        return;
    // With 1000 bytes held, capacity 1023 and 100 more to add, the new capacity is 2200. The old
    // block is freed, so pointers from getRawBuffer do not survive an append that grows.
    const XMLSize_t newCap = 2 * (fIndex + extraNeeded);
    char* newBuf = static_cast<char*>(fMemoryManager->allocate(newCap + 1));
    std::memcpy(newBuf, fBuffer, fIndex);
    fMemoryManager->deallocate(fBuffer);
    fBuffer = newBuf;
    fCapacity = newCap;
}

} // namespace tarkelc_3_1
