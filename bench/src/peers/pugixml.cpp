// pugixml: load_buffer (which copies the text and parses the copy in place).
#include "harness.hpp"

#include <pugixml.hpp>

#include <cstring>

namespace bench {
namespace {

// Whitespace-only text is kept (parse_ws_pcdata) so that the tree holds what
// the other parsers deliver; pugixml drops it by default.
constexpr unsigned kOptions = pugi::parse_default | pugi::parse_ws_pcdata;

// pugixml does not process namespaces and lists declarations as ordinary attributes, so they are
// told apart by name. "xmlns" and "xmlns:a" match, "xmlnsa" does not. Reading name[5] stays inside
// the string because the first five characters have already matched.
bool isNsDecl(const char* name)
{
    return std::strncmp(name, "xmlns", 5) == 0 && (name[5] == 0 || name[5] == ':');
}

class PugiMode : public Mode {
public:
    // Other declared encodings it would read as UTF-8.
    bool accepts(const Input& in) const override { return expatEncoding(in); }
    void run(const Input& in) override
    {
        doc_.reset(new pugi::xml_document());
        pugi::xml_parse_result r = doc_->load_buffer(in.data, in.size, kOptions, pugi::encoding_auto);
        if (!r)
            throw ModeError(std::string("pugixml: ") + r.description() + " at offset " +
                            std::to_string(r.offset));
    }
    void finish() override { doc_.reset(); }

    Counts counts() override
    {
        Counts c;
        pugi::xml_node root = doc_->document_element();
        pugi::xml_node n = root;
        while (n) {
            if (n.type() == pugi::node_element) {
                ++c.elements;
                for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
                    if (isNsDecl(a.name())) {
                        ++c.nsDecls;
                    } else {
                        ++c.attributes;
                        c.attrChars += std::strlen(a.value());
                    }
                }
            } else if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
                c.chars += std::strlen(n.value());
            }
            if (n.first_child()) {
                n = n.first_child();
                continue;
            }
            while (n && n != root && !n.next_sibling())
                n = n.parent();
            n = (n && n != root) ? n.next_sibling() : pugi::xml_node();
        }
        return c;
    }

private:
    std::unique_ptr<pugi::xml_document> doc_;
};

Register<PugiMode> reg("pugixml-dom", Group::Parse, true);

} // namespace
} // namespace bench
