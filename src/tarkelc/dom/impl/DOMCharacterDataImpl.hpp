// The character-data part embedded in text, CDATA section, comment and
// processing-instruction nodes, and the DOMCharacterData / DOMText operations
// written once for the kinds that offer them.
#ifndef TARKELC_DOMCHARACTERDATAIMPL_HPP
#define TARKELC_DOMCHARACTERDATAIMPL_HPP

#include <tarkelc/dom/DOMText.hpp>
#include <tarkelc/dom/impl/DOMBuffer.hpp>
#include <tarkelc/dom/impl/DOMNodeBase.hpp>

namespace tarkelc_3_1 {

class DOMDocumentImpl;

class TARKELC_EXPORT DOMCharacterDataImpl {
public:
    DOMCharacterDataImpl(DOMDocumentImpl* doc, const XMLCh* data);
    // Given its length, the text comes from a parser and gets no spare room.
    DOMCharacterDataImpl(DOMDocumentImpl* doc, const XMLCh* data, XMLSize_t len);
    // Parser use: the count characters go into array, made for them with
    // exactly their room.
    DOMCharacterDataImpl(XMLCh* array, const XMLCh* chars, XMLSize_t count)
    {
        fDataBuf.setArray(array, chars, count);
    }
    // The copy gets its own buffer with the same text, on doc's heap.
    DOMCharacterDataImpl(const DOMCharacterDataImpl& other, DOMDocumentImpl* doc);

    const XMLCh* getNodeValue() const { return fDataBuf.getRawBuffer(); }
    const XMLCh* getData() const { return fDataBuf.getRawBuffer(); }
    XMLSize_t getLength() const { return fDataBuf.getLen(); }

    // Every editing operation takes the owning node for its read-only state
    // and for the memory of a failure.
    void setNodeValue(const DOMNode* self, const XMLCh* value);
    void setData(const DOMNode* self, const XMLCh* data) { setNodeValue(self, data); }
    void appendData(const DOMNode* self, const XMLCh* data);
    void appendData(const DOMNode* self, const XMLCh* data, XMLSize_t count);
    void insertData(const DOMNode* self, XMLSize_t offset, const XMLCh* data);
    void deleteData(const DOMNode* self, XMLSize_t offset, XMLSize_t count);
    void replaceData(const DOMNode* self, XMLSize_t offset, XMLSize_t count, const XMLCh* data);
    const XMLCh* substringData(const DOMNode* self, XMLSize_t offset, XMLSize_t count) const;
    // Checks for splitText; the kind makes the new node from getData() + offset.
    void checkSplit(const DOMNode* self, XMLSize_t offset) const;
    // Inserts the new node after self (when self has a parent) and cuts self.
    void finishSplit(DOMNode* self, DOMNode* newNode, XMLSize_t offset);
    // Hands the buffer back to the document for reuse.
    void releaseBuffer(DOMDocumentImpl* doc);
    // The release protocol of a character-data node up to giving back its
    // storage, which the caller does with its kind; returns the document.
    DOMDocumentImpl* releaseNode(DOMNode* self, const DOMNodeImpl& node);

    // Text content of the run of logically adjacent text nodes around self.
    static const XMLCh* getWholeText(const DOMNode* self);
    static DOMText* replaceWholeText(DOMText* self, const XMLCh* content);

    // The buffer lives in the node; released, its array goes to the
    // document's pool.
    DOMBuffer fDataBuf;

private:
    DOMCharacterDataImpl& operator=(const DOMCharacterDataImpl&) = delete;
};

template <class Iface, class Impl>
class DOMCharacterDataBase : public DOMNodeBase<Iface, Impl> {
public:
    const XMLCh* getNodeValue() const override { return this->impl().fCharacterData.getNodeValue(); }
    void setNodeValue(const XMLCh* value) override { data().setNodeValue(this, value); }
    const XMLCh* getData() const override { return this->impl().fCharacterData.getData(); }
    XMLSize_t getLength() const override { return this->impl().fCharacterData.getLength(); }
    const XMLCh* substringData(XMLSize_t offset, XMLSize_t count) const override
    {
        return this->impl().fCharacterData.substringData(this, offset, count);
    }
    void appendData(const XMLCh* arg) override { data().appendData(this, arg); }
    void insertData(XMLSize_t offset, const XMLCh* arg) override { data().insertData(this, offset, arg); }
    void deleteData(XMLSize_t offset, XMLSize_t count) override { data().deleteData(this, offset, count); }
    void replaceData(XMLSize_t offset, XMLSize_t count, const XMLCh* arg) override
    {
        data().replaceData(this, offset, count, arg);
    }
    void setData(const XMLCh* value) override { data().setData(this, value); }

protected:
    DOMCharacterDataBase() {}
    DOMCharacterDataBase(const DOMCharacterDataBase& other) : DOMNodeBase<Iface, Impl>(other) {}
    DOMCharacterDataImpl& data() { return this->mutableImpl().fCharacterData; }
};

template <class Iface, class Impl>
class DOMTextBase : public DOMCharacterDataBase<Iface, Impl> {
public:
    bool getIsElementContentWhitespace() const override
    {
        return this->impl().fNode.ignorableWhitespace();
    }
    bool isIgnorableWhitespace() const override { return this->impl().fNode.ignorableWhitespace(); }
    const XMLCh* getWholeText() const override { return DOMCharacterDataImpl::getWholeText(this); }
    DOMText* replaceWholeText(const XMLCh* content) override
    {
        return DOMCharacterDataImpl::replaceWholeText(this, content);
    }

protected:
    DOMTextBase() {}
    DOMTextBase(const DOMTextBase& other) : DOMCharacterDataBase<Iface, Impl>(other) {}
};

} // namespace tarkelc_3_1

#endif
