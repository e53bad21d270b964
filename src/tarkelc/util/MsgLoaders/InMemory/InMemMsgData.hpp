// Text tables of the four message domains, generated from msgs/*.txt.
// Entry i holds the text of code i + 1.
#ifndef TARKELC_INMEMMSGDATA_HPP
#define TARKELC_INMEMMSGDATA_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

constexpr XMLSize_t kInMemMsgSlot = 128;

extern const XMLCh gXMLErrArray[][kInMemMsgSlot];
extern const XMLSize_t gXMLErrArrayCount;
extern const XMLCh gXMLValidArray[][kInMemMsgSlot];
extern const XMLSize_t gXMLValidArrayCount;
extern const XMLCh gXMLExceptArray[][kInMemMsgSlot];
extern const XMLSize_t gXMLExceptArrayCount;
extern const XMLCh gXMLDOMMsgArray[][kInMemMsgSlot];
extern const XMLSize_t gXMLDOMMsgArrayCount;

} // namespace tarkelc_3_1

#endif
