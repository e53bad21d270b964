// A SAX 2 reader that reads from another reader, its parent, and can change
// the events on their way to the application.
#ifndef TARKELC_SAX2XMLFILTER_HPP
#define TARKELC_SAX2XMLFILTER_HPP

#include <tarkelc/sax/SAX2XMLReader.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT SAX2XMLFilter : public SAX2XMLReader {
public:
    ~SAX2XMLFilter() override {}

    virtual SAX2XMLReader* getParent() const = 0;
    virtual void setParent(SAX2XMLReader* parent) = 0;

protected:
    SAX2XMLFilter() {}

private:
    SAX2XMLFilter(const SAX2XMLFilter&) = delete;
    SAX2XMLFilter& operator=(const SAX2XMLFilter&) = delete;
};

} // namespace tarkelc_3_1

#endif
