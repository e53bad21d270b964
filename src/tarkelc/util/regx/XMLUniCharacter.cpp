#include <tarkelc/util/regx/XMLUniCharacter.hpp>

#include <tarkelc/util/regx/UnicodePropsData.hpp>

namespace tarkelc_3_1 {

unsigned short XMLUniCharacter::getType(XMLCh ch)
{
    using namespace regxdata;
    // The last run that starts at or before ch.
    XMLSize_t lo = 0, hi = kCategoryRunCount;
    while (hi - lo > 1) {
        const XMLSize_t mid = (lo + hi) / 2;
        if (kCategoryRunStart[mid] <= ch)
            lo = mid;
        else
            hi = mid;
    }
    return kCategoryRunType[lo];
}

} // namespace tarkelc_3_1
