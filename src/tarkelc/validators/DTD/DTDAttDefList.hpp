// The attribute definitions of one DTD element as an XMLAttDefList: look-ups
// go to the element's table, walking by index to a flat array kept in the
// order the definitions were added.
#ifndef TARKELC_DTDATTDEFLIST_HPP
#define TARKELC_DTDATTDEFLIST_HPP

#include <tarkelc/framework/XMLAttDefList.hpp>
#include <tarkelc/util/RefHashTableOf.hpp>
#include <tarkelc/validators/DTD/DTDAttDef.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT DTDAttDefList : public XMLAttDefList {
public:
    // The table is the element's and is not owned.
    explicit DTDAttDefList(RefHashTableOf<DTDAttDef>* listToUse,
                           MemoryManager* manager = XMLPlatformUtils::fgMemoryManager);
    ~DTDAttDefList() override;

    bool isEmpty() const override { return !fList || fList->isEmpty(); }
    XMLAttDef* findAttDef(unsigned int uriID, const XMLCh* attName) override;
    const XMLAttDef* findAttDef(unsigned int uriID, const XMLCh* attName) const override;
    XMLAttDef* findAttDef(const XMLCh* attURI, const XMLCh* attName) override;
    const XMLAttDef* findAttDef(const XMLCh* attURI, const XMLCh* attName) const override;
    XMLSize_t getAttDefCount() const override { return fCount; }
    // ArrayIndexOutOfBoundsException at or past the count.
    XMLAttDef& getAttDef(XMLSize_t index) override;
    const XMLAttDef& getAttDef(XMLSize_t index) const override;

    // Appends a definition the element's table holds.
    void addAttDef(DTDAttDef* toAdd);
    // Puts a definition in the place of one the table is about to delete.
    void replaceAttDef(const DTDAttDef* old, DTDAttDef* replacement);

private:
    DTDAttDefList(const DTDAttDefList&) = delete;
    DTDAttDefList& operator=(const DTDAttDefList&) = delete;

    RefHashTableOf<DTDAttDef>* fList;
    DTDAttDef** fArray;
    XMLSize_t fSize;
    XMLSize_t fCount;
};

} // namespace tarkelc_3_1

#endif
