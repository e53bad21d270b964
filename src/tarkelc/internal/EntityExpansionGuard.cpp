/*
 * Checks one pushed entity in a fixed order: raise the input figure, test the depth, then charge
 * the length. The input comes first because charge() compares with a limit that grows with it: by
 * default, 1,000 bytes read allow 100,000 + 8,388,608 characters.
 */
#include <tarkelc/internal/EntityExpansionGuard.hpp>

#include <tarkelc/internal/XMLScanner.hpp>
#include <tarkelc/util/XMLString.hpp>

namespace tarkelc_3_1 {

void EntityExpansionGuard::chargeOrStop(XMLScanner& scanner, XMLUInt64 length)
{
    if (scanner.getCalculateSrcOfs()) {
        const XMLEntityDecl* entity = nullptr;
        if (const XMLReader* reader = scanner.getReaderMgr()->getLastExtEntity(entity)) {
            try {
                noteInput(reader->getSrcOffset());
            } catch (const XMLException&) {
                // A transcoder without source offsets: the allowance alone.
            }
        }
    }
    // A depth of 256 passes and 257 stops the parse before the length is charged; a disabled guard
    // skips this test.
    const XMLSize_t depth = scanner.getReaderMgr()->getReaderDepth();
    if (fEnabled && depth > kMaxDepth) {
        XMLCh levels[32];
        XMLString::sizeToText(kMaxDepth, levels, 31, 10, XMLPlatformUtils::fgMemoryManager);
        scanner.emitError(XMLErrs::EntitiesNestedDeeperThanLevels, levels);
        throw XMLErrs::EntitiesNestedDeeperThanLevels;
    }
    // The length is added before the comparison, so the total reported below includes this entity.
    if (charge(length))
        return;

    XMLCh expanded[32];
    XMLCh input[32];
    XMLString::sizeToText(static_cast<XMLSize_t>(fExpanded), expanded, 31, 10,
                          XMLPlatformUtils::fgMemoryManager);
    XMLString::sizeToText(static_cast<XMLSize_t>(fInput), input, 31, 10,
                          XMLPlatformUtils::fgMemoryManager);
    scanner.emitError(XMLErrs::EntityExpansionProducedCharactersFromBytes, expanded, input);
    // The parse ends here even when fatal errors do not stop it.
    throw XMLErrs::EntityExpansionProducedCharactersFromBytes;
}

} // namespace tarkelc_3_1
