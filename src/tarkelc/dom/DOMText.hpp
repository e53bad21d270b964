// A text node.
#ifndef TARKELC_DOMTEXT_HPP
#define TARKELC_DOMTEXT_HPP

#include <tarkelc/dom/DOMCharacterData.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT DOMText : public DOMCharacterData {
public:
    ~DOMText() override {}

    virtual DOMText* splitText(XMLSize_t offset) = 0;
    virtual bool getIsElementContentWhitespace() const = 0;
    virtual const XMLCh* getWholeText() const = 0;
    virtual DOMText* replaceWholeText(const XMLCh* content) = 0;
    // True when the parser reported the text as ignorable white space.
    virtual bool isIgnorableWhitespace() const = 0;

protected:
    DOMText() {}
    DOMText(const DOMText& other) : DOMCharacterData(other) {}
};

} // namespace tarkelc_3_1

#endif
