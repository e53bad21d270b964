// tarkelc-dom-nodes: the memory a DOM document takes per node, with a counting
// memory manager given to Initialize and the tree built through the DOM API.
//
// Each case adds N nodes of one kind to a fresh document. Its figure is the
// bytes the manager handed out while they were added, taken from the first heap
// block allocated during the case to the last one, divided by the nodes added
// between those two blocks: a block is used up by the nodes that follow it, so
// neither the tail of the block the case started in nor the unfilled part of
// its last block is counted. The bytes over the whole case divided by N, and
// the allocation calls per 1000 nodes, are reported as well. Every document is
// walked through the DOM API afterwards and must hold exactly the nodes (and
// text lengths) that were added, and once released it must have given back
// every byte.
#include "harness.hpp"
#include "corpus.hpp"
#include "tarkelc_dom_nodes_headers.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench {
namespace {

using namespace tarkelc;

// The library's default heap sizes, passed explicitly so that the heap's
// blocks (never smaller than the first) can be told from other allocations.
constexpr XMLSize_t kFirstBlock = 16384;
constexpr XMLSize_t kLargestBlock = 524288;
constexpr XMLSize_t kLargestSubAllocation = 256;

constexpr unsigned kAttributeValueLength = 8;
constexpr unsigned kTextLength = 16;

// Counts what it hands out; the size is kept in a header in front of each block.
class CountingManager : public MemoryManager {
public:
    struct Block {
        std::uint64_t liveBefore;   // bytes live just before the block was taken
        std::uint64_t nodesBefore;  // nodes of the case completed by then
    };

    std::uint64_t allocations = 0;
    std::uint64_t live = 0;
    std::uint64_t nodes = 0;        // nodes completed in the current case
    std::vector<Block> blocks;      // heap blocks taken in the current case

    MemoryManager* getExceptionMemoryManager() override { return this; }

    void* allocate(XMLSize_t size) override
    {
        void* raw = std::malloc(size + kHeader);
        if (!raw)
            throw OutOfMemoryException();
        *static_cast<XMLSize_t*>(raw) = size;
        if (size >= kFirstBlock)
            blocks.push_back({live, nodes});
        ++allocations;
        live += size;
        return static_cast<char*>(raw) + kHeader;
    }

    void deallocate(void* p) override
    {
        if (!p)
            return;
        char* raw = static_cast<char*>(p) - kHeader;
        live -= *reinterpret_cast<XMLSize_t*>(raw);
        std::free(raw);
    }

private:
    static constexpr XMLSize_t kHeader = 16;   // keeps the block 16-byte aligned
};

CountingManager gManager;

// What a walk of the tree finds below the document node.
struct Tally {
    std::uint64_t elements = 0;
    std::uint64_t attributes = 0;
    std::uint64_t texts = 0;        // text children of elements
    std::uint64_t textUnits = 0;    // their length in UTF-16 units
    std::uint64_t nodes() const { return elements + attributes + texts; }
    bool operator==(const Tally& o) const
    {
        return elements == o.elements && attributes == o.attributes && texts == o.texts &&
               textUnits == o.textUnits;
    }
};

Tally walk(const DOMDocument* doc)
{
    Tally t;
    std::vector<const DOMNode*> todo{doc->getDocumentElement()};
    while (!todo.empty()) {
        const DOMNode* n = todo.back();
        todo.pop_back();
        if (n->getNodeType() == DOMNode::TEXT_NODE) {
            ++t.texts;
            t.textUnits += static_cast<const DOMText*>(n)->getLength();
            continue;
        }
        if (n->getNodeType() != DOMNode::ELEMENT_NODE)
            throw ModeError("unexpected node type " + std::to_string(n->getNodeType()));
        ++t.elements;
        // An element makes its attribute map on the first request; hasAttributes does not.
        if (n->hasAttributes())
            t.attributes += n->getAttributes()->getLength();
        for (const DOMNode* c = n->getFirstChild(); c; c = c->getNextSibling())
            todo.push_back(c);
    }
    return t;
}

std::string describe(const Tally& t)
{
    return std::to_string(t.elements) + " elements, " + std::to_string(t.attributes) +
           " attributes, " + std::to_string(t.texts) + " text nodes of " +
           std::to_string(t.textUnits) + " units";
}

// Builds with ASCII names and values, and counts what it built.
class Builder {
public:
    explicit Builder(DOMImplementation* impl) : doc_(impl->createDocument()) {}
    ~Builder()
    {
        if (doc_)
            doc_->release();
    }

    DOMDocument* doc() const { return doc_; }
    const Tally& built() const { return built_; }

    DOMElement* element(DOMNode* parent, const char* name)
    {
        return added(parent, doc_->createElement(wide(name, a_)));
    }
    DOMElement* elementNS(DOMNode* parent, const XMLCh* uri, const char* name)
    {
        return added(parent, doc_->createElementNS(uri, wide(name, a_)));
    }
    void attribute(DOMElement* e, const char* name, const std::string& value)
    {
        e->setAttribute(wide(name, a_), wide(value.c_str(), b_));
        ++built_.attributes;
        done();
    }
    void attributeNS(DOMElement* e, const XMLCh* uri, const char* name, const std::string& value)
    {
        e->setAttributeNS(uri, wide(name, a_), wide(value.c_str(), b_));
        ++built_.attributes;
        done();
    }
    void text(DOMNode* parent, const std::string& data)
    {
        parent->appendChild(doc_->createTextNode(wide(data.c_str(), a_)));
        ++built_.texts;
        built_.textUnits += data.size();
        done();
    }

private:
    DOMElement* added(DOMNode* parent, DOMElement* e)
    {
        if (parent)
            parent->appendChild(e);
        else
            doc_->appendChild(e);
        ++built_.elements;
        done();
        return e;
    }
    static const XMLCh* wide(const char* s, std::u16string& buf)
    {
        buf.assign(s, s + std::char_traits<char>::length(s));
        return buf.c_str();
    }
    static void done() { ++gManager.nodes; }

    DOMDocument* doc_;
    Tally built_;
    std::u16string a_, b_;
};

std::string numbered(const char* prefix, std::uint64_t n, unsigned width)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%0*llu", prefix, static_cast<int>(width),
                  static_cast<unsigned long long>(n));
    return buf;
}

struct Figure {
    std::string key, label;
    std::uint64_t nodes = 0;         // added in the case
    std::uint64_t spanNodes = 0;     // added between its first and last heap block
    std::uint64_t spanBytes = 0;
    std::uint64_t wholeBytes = 0;    // live growth over the whole case
    std::uint64_t allocations = 0;   // allocation calls during the case
};

// One case: counts from its start; at the end the tree must hold what the
// builder made, and that must be what the case meant to make.
class Case {
public:
    explicit Case(Builder& b) : b_(b)
    {
        gManager.blocks.clear();
        gManager.nodes = 0;
        allocations0_ = gManager.allocations;
        live0_ = gManager.live;
    }

    Figure finish(const char* key, const std::string& label, std::uint64_t added, const Tally& expected)
    {
        // The figures first: walking the tree must not count.
        Figure f;
        f.key = key;
        f.label = label;
        f.nodes = gManager.nodes;
        f.wholeBytes = gManager.live - live0_;
        f.allocations = gManager.allocations - allocations0_;
        const std::vector<CountingManager::Block>& bl = gManager.blocks;
        if (bl.size() < 2 || bl.back().nodesBefore == bl.front().nodesBefore)
            throw ModeError(std::string(key) + ": too few heap blocks (" + std::to_string(bl.size()) +
                            ") to measure; add more nodes");
        f.spanNodes = bl.back().nodesBefore - bl.front().nodesBefore;
        f.spanBytes = bl.back().liveBefore - bl.front().liveBefore;
        if (f.nodes != added)
            throw ModeError(std::string(key) + ": added " + std::to_string(f.nodes) + " nodes, meant " +
                            std::to_string(added));
        const Tally seen = walk(b_.doc());
        if (!(seen == b_.built()) || !(seen == expected))
            throw ModeError(std::string(key) + ": the tree holds " + describe(seen) + "; built " +
                            describe(b_.built()) + "; meant " + describe(expected));
        return f;
    }

private:
    Builder& b_;
    std::uint64_t allocations0_, live0_;
};

// A record of the generated data document: the same elements, attributes and
// word lists, and the indentation between elements as a parser keeps it.
void dataRecord(Builder& b, DOMElement* root, corpus::Rng& rng, unsigned id)
{
    using namespace corpus;
    char buf[64];
    auto indent = [&](DOMNode* parent, unsigned level) {
        b.text(parent, "\n" + std::string(2 * level, ' '));
    };
    auto fmt = [&](const char* f, unsigned x, unsigned y = 0) {
        std::snprintf(buf, sizeof buf, f, x, y);
        return std::string(buf);
    };
    auto words = [&](unsigned lo, unsigned hi) {
        std::string s;
        for (unsigned i = 0, n = rng.range(lo, hi); i < n; ++i)
            s += (i ? " " : "") + std::string(rng.pick(kWords));
        return s;
    };

    indent(root, 1);
    DOMElement* record = b.elementNS(root, nullptr, "record");
    b.attributeNS(record, nullptr, "id", fmt("r%07u", id));
    b.attributeNS(record, nullptr, "type", rng.pick(kTypes));
    b.attributeNS(record, nullptr, "status", rng.pick(kStatus));
    const unsigned month = rng.range(1, 12), day = rng.range(1, 28);
    const unsigned hour = rng.range(0, 23), minute = rng.range(0, 59);
    const std::string created = fmt("2023-%02u-%02u", month, day) + fmt("T%02u:%02u:00Z", hour, minute);
    b.attributeNS(record, nullptr, "created", created);
    b.attributeNS(record, nullptr, "priority", fmt("%u", rng.range(1, 5)));

    const std::string first = rng.pick(kFirst), last = rng.pick(kLast);
    indent(record, 2);
    DOMElement* customer = b.elementNS(record, nullptr, "customer");
    b.attributeNS(customer, nullptr, "id", fmt("c%06u", rng.range(1, 999999)));
    b.attributeNS(customer, nullptr, "tier", rng.pick(kTiers));
    indent(customer, 3);
    b.text(b.elementNS(customer, nullptr, "name"), first + " " + last);
    indent(customer, 3);
    b.text(b.elementNS(customer, nullptr, "email"), first + "." + last + "@example.com");
    indent(customer, 3);
    DOMElement* address = b.elementNS(customer, nullptr, "address");
    const std::string street = fmt("%u ", rng.range(1, 400)) + rng.pick(kWords) + " " + rng.pick(kStreet);
    b.attributeNS(address, nullptr, "street", street);
    b.attributeNS(address, nullptr, "city", rng.pick(kCities));
    b.attributeNS(address, nullptr, "zip", fmt("%05u", rng.range(1000, 99999)));
    b.attributeNS(address, nullptr, "country", rng.pick(kCountries));
    indent(customer, 2);

    const unsigned count = rng.range(1, 6);
    indent(record, 2);
    DOMElement* items = b.elementNS(record, nullptr, "items");
    b.attributeNS(items, nullptr, "count", fmt("%u", count));
    for (unsigned i = 0; i < count; ++i) {
        indent(items, 3);
        DOMElement* item = b.elementNS(items, nullptr, "item");
        b.attributeNS(item, nullptr, "sku", fmt("SKU-%05u", rng.range(1, 99999)));
        b.attributeNS(item, nullptr, "qty", fmt("%u", rng.range(1, 20)));
        const unsigned units = rng.range(1, 500), cents = rng.range(0, 99);
        b.attributeNS(item, nullptr, "price", fmt("%u.%02u", units, cents));
        b.text(item, words(1, 4));
    }
    indent(items, 2);

    indent(record, 2);
    DOMElement* total = b.elementNS(record, nullptr, "total");
    b.attributeNS(total, nullptr, "currency", rng.pick(kCurrency));
    const unsigned units = rng.range(1, 5000), cents = rng.range(0, 99);
    b.text(total, fmt("%u.%02u", units, cents));
    if (rng.chance(50)) {
        indent(record, 2);
        b.text(b.elementNS(record, nullptr, "note"), words(5, 20));
    }
    indent(record, 1);
}

// A JSON object written field by field.
class Json {
public:
    Json& field(const char* key, const std::string& json)
    {
        out_ += (out_.empty() ? "{\"" : ",\"") + std::string(key) + "\":" + json;
        return *this;
    }
    Json& text(const char* key, const std::string& value) { return field(key, "\"" + value + "\""); }
    Json& count(const char* key, std::uint64_t value) { return field(key, std::to_string(value)); }
    Json& ratio(const char* key, double value)
    {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.3f", value);
        return field(key, buf);
    }
    std::string str() const { return out_.empty() ? "{}" : out_ + "}"; }

private:
    std::string out_;
};

std::string jsonFigure(const Figure& f)
{
    return Json()
        .text("key", f.key)
        .text("label", f.label)
        .count("nodes", f.nodes)
        .count("span_nodes", f.spanNodes)
        .count("span_bytes", f.spanBytes)
        .ratio("bytes_per_node", static_cast<double>(f.spanBytes) / f.spanNodes)
        .count("whole_bytes", f.wholeBytes)
        .ratio("whole_bytes_per_node", static_cast<double>(f.wholeBytes) / f.nodes)
        .count("allocations", f.allocations)
        .ratio("allocations_per_1000_nodes", 1000.0 * f.allocations / f.nodes)
        .str();
}

// Runs one build in a fresh document and checks that releasing it gives back
// every byte it took.
template <typename Build>
void inDocument(DOMImplementation* impl, std::vector<Figure>& out, Build build)
{
    const std::uint64_t before = gManager.live;
    {
        Builder b(impl);
        build(b, out);
    }
    if (gManager.live != before)
        throw ModeError("a released document kept " + std::to_string(gManager.live - before) + " bytes");
}

struct Results {
    std::vector<Figure> figures;
    Tally data;                    // what the data document holds
    std::uint64_t dataBytes = 0;   // everything it took
};

Results measureAll(std::uint64_t n, unsigned records)
{
    Results r;
    DOMImplementation* impl = DOMImplementationRegistry::getDOMImplementation(u"Core");
    if (!impl)
        throw ModeError("no DOM implementation for \"Core\"");
    // A first document, so that whatever the implementation sets up once is
    // not charged to a case.
    Builder(impl).element(nullptr, "root");

    const char* const further[] = {"a1", "a2", "a3"};
    for (bool ns : {false, true}) {
        inDocument(impl, r.figures, [&](Builder& b, std::vector<Figure>& out) {
            DOMElement* root = b.element(nullptr, "root");
            Case c(b);
            for (std::uint64_t i = 0; i < n; ++i) {
                if (ns)
                    b.elementNS(root, u"urn:bench:nodes", "p:item");
                else
                    b.element(root, "item");
            }
            Tally t;
            t.elements = n + 1;
            out.push_back(ns ? c.finish("element-ns", "element, createElementNS", n, t)
                             : c.finish("element", "element, createElement", n, t));
        });
    }
    inDocument(impl, r.figures, [&](Builder& b, std::vector<Figure>& out) {
        DOMElement* root = b.element(nullptr, "root");
        std::vector<DOMElement*> items;
        for (std::uint64_t i = 0; i < n; ++i)
            items.push_back(b.element(root, "item"));
        Tally t;
        t.elements = n + 1;
        {
            Case c(b);
            for (std::uint64_t i = 0; i < n; ++i)
                b.attribute(items[i], "a0", numbered("v", i, kAttributeValueLength - 1));
            t.attributes = n;
            out.push_back(c.finish("attribute-first", "attribute, first on its element", n, t));
        }
        Case c(b);
        for (std::uint64_t i = 0; i < n; ++i)
            for (const char* name : further)
                b.attribute(items[i], name, numbered("v", i, kAttributeValueLength - 1));
        t.attributes = 4 * n;
        out.push_back(c.finish("attribute-further", "attribute, second to fourth", 3 * n, t));
    });
    inDocument(impl, r.figures, [&](Builder& b, std::vector<Figure>& out) {
        DOMElement* root = b.element(nullptr, "root");
        Case c(b);
        for (std::uint64_t i = 0; i < n; ++i)
            b.text(root, numbered("text-", i, kTextLength - 5));
        Tally t;
        t.elements = 1;
        t.texts = n;
        t.textUnits = n * kTextLength;
        out.push_back(c.finish("text", "text node, " + std::to_string(kTextLength) + " characters", n, t));
    });
    // The data document: the root is part of the case here, so that the
    // whole-document figure counts everything the document took.
    const std::uint64_t live0 = gManager.live;
    inDocument(impl, r.figures, [&](Builder& b, std::vector<Figure>& out) {
        Case c(b);
        corpus::Rng rng(0x7A4B1C01);
        DOMElement* root = b.elementNS(nullptr, nullptr, "dataset");
        b.attributeNS(root, nullptr, "generator", "tarkelc-bench");
        b.attributeNS(root, nullptr, "version", "1");
        for (unsigned id = 1; id <= records; ++id)
            dataRecord(b, root, rng, id);
        b.text(root, "\n");
        r.dataBytes = gManager.live - live0;
        // Its shape is random: what it must hold is what the builder counted.
        r.data = b.built();
        out.push_back(c.finish("data", "data document, per node", r.data.nodes(), r.data));
    });
    return r;
}

// The library runs on the counting manager from Initialize to Terminate.
struct Session {
    Session()
    {
        XMLPlatformUtils::Initialize(kFirstBlock, kLargestBlock, kLargestSubAllocation, nullptr, nullptr,
                                     nullptr, &gManager);
    }
    ~Session() { XMLPlatformUtils::Terminate(); }
};

int run(bool quick)
{
    const unsigned records = quick ? 4000 : 20000;
    Results r;
    {
        Session session;
        try {
            r = measureAll(quick ? 50000 : 200000, records);
        } catch (const DOMException& e) {
            throw ModeError("DOM exception " + std::to_string(e.code) + ": " + narrow(e.getMessage()));
        } catch (const XMLException& e) {
            throw ModeError(narrow(e.getMessage()));
        }
    }

    std::string cases;
    for (const Figure& f : r.figures)
        cases += (cases.empty() ? "" : ",") + jsonFigure(f);
    const std::string heap = Json()
                                 .count("first_block", kFirstBlock)
                                 .count("largest_block", kLargestBlock)
                                 .count("largest_sub_allocation", kLargestSubAllocation)
                                 .str();
    const double perNode = static_cast<double>(r.dataBytes) / r.data.nodes();
    const std::string data = Json()
                                 .count("records", records)
                                 .count("elements", r.data.elements)
                                 .count("attributes", r.data.attributes)
                                 .count("texts", r.data.texts)
                                 .count("text_units", r.data.textUnits)
                                 .count("nodes", r.data.nodes())
                                 .count("document_bytes", r.dataBytes)
                                 .ratio("document_bytes_per_node", perNode)
                                 .str();
    std::printf("%s\n", Json()
                            .text("report", "tarkelc-dom-nodes")
                            .field("quick", quick ? "true" : "false")
                            .field("heap", heap)
                            .count("attribute_value_length", kAttributeValueLength)
                            .count("text_length", kTextLength)
                            .field("data", data)
                            .field("cases", "[" + cases + "]")
                            .str()
                            .c_str());
    return 0;
}

RegisterReport reg("tarkelc-dom-nodes", run);

} // namespace
} // namespace bench
