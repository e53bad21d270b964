// Test support for the content models: a parser of a small text form of
// content specifications and child lists, a reference matcher that judges
// children by backtracking over the specification tree (memoized on node
// and position), and a random specification generator driven by any byte
// source. The unit tests and the content-model fuzz target share it.
//
// Text form: names (`a`, `b.c`; `a@3` gives URI id 3, the default is 2),
// `#PCDATA`, wildcards `##any`, `##ns:N`, `##other:N` (a `~lax` or `~skip`
// suffix picks the processing), groups `(x,y,...)` and `(x|y|...)`
// (right-leaning, as the DTD scanner builds them), `all(x,y?,...)`, and the
// suffixes `?`, `*`, `+` and `{min,max}` (a counted loop over a name, with
// `+` over it when min > 0 and `*` when min = 0; an empty max is unbounded).
// Children are space-separated names; `#` is character data.
#ifndef TARKELC_TESTS_CONTENTMODELREFERENCE_HPP
#define TARKELC_TESTS_CONTENTMODELREFERENCE_HPP

#include <tarkelc/framework/XMLElementDecl.hpp>
#include <tarkelc/util/QName.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/validators/common/ContentSpecNode.hpp>
#include <tarkelc/validators/common/XMLContentModel.hpp>

#include <cctype>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace cmref {

using namespace tarkelc;

// URI id for a name written without `@`. Both parseSpec and parseChildren use it, so a plain `a`
// in a specification matches a plain `a` in a child list when URIs are compared.
constexpr unsigned int kDefaultUri = 2;

// Widens each char to one UTF-16 unit without decoding, so the text is expected to be ASCII.
inline std::u16string u16(const std::string& s)
{
    return std::u16string(s.begin(), s.end());
}

// ---------------------------------------------------------------- parsing

class SpecParser {
public:
    explicit SpecParser(const std::string& text) : fText(text) {}

    // The whole text must be one item; anything after it but spaces is an error. The caller owns
    // the returned tree.
    ContentSpecNode* parse()
    {
        ContentSpecNode* node = item();
        skipSpace();
        if (fPos != fText.size()) {
            delete node;
            throw std::runtime_error("trailing text in spec: " + fText);
        }
        return node;
    }

private:
    void skipSpace()
    {
        while (fPos < fText.size() && fText[fPos] == ' ')
            ++fPos;
    }
    // Skips spaces first, so after a true result fPos stands on `c` itself; group() relies on this
    // when it reads the separator straight from fText[fPos].
    bool peek(char c)
    {
        skipSpace();
        return fPos < fText.size() && fText[fPos] == c;
    }
    void expect(char c)
    {
        if (!peek(c))
            throw std::runtime_error(std::string("expected '") + c + "' in spec: " + fText);
        ++fPos;
    }
    // Takes `#`, `:`, `@` and `~` as word characters, so `##ns:3~lax` or `a@3` comes back as one
    // token. The result is empty when no such character follows: primary() rejects that, while
    // item() reads it as an unbounded max.
    std::string word()
    {
        skipSpace();
        const std::size_t start = fPos;
        while (fPos < fText.size() && (std::isalnum(static_cast<unsigned char>(fText[fPos])) || fText[fPos] == '_'
                                       || fText[fPos] == '.' || fText[fPos] == '-' || fText[fPos] == '#'
                                       || fText[fPos] == ':' || fText[fPos] == '@' || fText[fPos] == '~'))
            ++fPos;
        return fText.substr(start, fPos - start);
    }

    static ContentSpecNode* leaf(const std::string& w)
    {
        if (w == "#PCDATA") {
            QName name(u"", u"#PCDATA", XMLElementDecl::fgPCDataElemId);
            return new ContentSpecNode(&name);
        }
        if (w.rfind("##", 0) == 0) {
            std::string body = w.substr(2);
            // Added to the wildcard kind below, leaving the low four bits to name the kind; the
            // matcher masks with 0x0f to get it back. For `##ns:3~lax` the flavour is 16 and the
            // body is cut to `ns:3`, giving Any_NS with URI id 3.
            int flavour = 0;
            const std::size_t tilde = body.find('~');
            if (tilde != std::string::npos) {
                flavour = body.substr(tilde + 1) == "lax" ? 16 : 32;
                body = body.substr(0, tilde);
            }
            int kind = ContentSpecNode::Any;
            unsigned int uri = 0;
            if (body.rfind("ns:", 0) == 0) {
                kind = ContentSpecNode::Any_NS;
                uri = static_cast<unsigned int>(std::stoul(body.substr(3)));
            } else if (body.rfind("other:", 0) == 0) {
                kind = ContentSpecNode::Any_Other;
                uri = static_cast<unsigned int>(std::stoul(body.substr(6)));
            }
            QName name(u"", u"", uri);
            ContentSpecNode* node = new ContentSpecNode(&name);
            // The name carries only the URI id here; this call is what turns the node into a
            // wildcard.
            node->setType(static_cast<ContentSpecNode::NodeTypes>(kind + flavour));
            return node;
        }
        unsigned int uri = kDefaultUri;
        std::string local = w;
        const std::size_t at = w.find('@');
        if (at != std::string::npos) {
            uri = static_cast<unsigned int>(std::stoul(w.substr(at + 1)));
            local = w.substr(0, at);
        }
        QName name(u16(local).c_str(), uri);
        return new ContentSpecNode(&name);
    }

    // Reads a primary and at most one suffix. A second suffix, as in `a?*`, is left unread and
    // makes the caller throw; `(a?)*` is the way to write it.
    ContentSpecNode* item()
    {
        ContentSpecNode* node = primary();
        skipSpace();
        if (fPos < fText.size()) {
            const char c = fText[fPos];
            if (c == '?' || c == '*' || c == '+') {
                ++fPos;
                const auto type = c == '?' ? ContentSpecNode::ZeroOrOne
                                : c == '*' ? ContentSpecNode::ZeroOrMore
                                           : ContentSpecNode::OneOrMore;
                node = new ContentSpecNode(type, node, nullptr);
            } else if (c == '{') {
                ++fPos;
                const std::string minText = word();
                expect(',');
                const std::string maxText = word();
                expect('}');
                const int min = std::stoi(minText);
                const int max = maxText.empty() ? -1 : std::stoi(maxText);
                // `x{2,5}` becomes OneOrMore over Loop with min 2 and max 5, `x{0,3}` becomes
                // ZeroOrMore over Loop, and `x{1,}` stores -1 as the max. The operator on top adds
                // no repetitions of its own: loopOf() in the matcher takes the pair as one counted
                // loop. The looped node must be a single leaf, since the matcher hands it to
                // matchesLeaf().
                ContentSpecNode* loop = new ContentSpecNode(ContentSpecNode::Loop, node, nullptr);
                loop->setMinOccurs(min);
                loop->setMaxOccurs(max);
                node = new ContentSpecNode(min > 0 ? ContentSpecNode::OneOrMore : ContentSpecNode::ZeroOrMore,
                                           loop, nullptr);
            }
        }
        return node;
    }

    ContentSpecNode* primary()
    {
        skipSpace();
        // Tested before word(), which would otherwise read `all` as an element name. Only three
        // characters are skipped, so that group() still finds its `(`.
        if (fText.compare(fPos, 4, "all(") == 0) {
            fPos += 3;
            return group(ContentSpecNode::All);
        }
        if (peek('('))
            return group(ContentSpecNode::Leaf);
        const std::string w = word();
        if (w.empty())
            throw std::runtime_error("expected a name in spec: " + fText);
        return leaf(w);
    }

    // `(` already seen when kind is Leaf (the operator comes from the first
    // separator); All groups are sequences of ','.
    ContentSpecNode* group(ContentSpecNode::NodeTypes kind)
    {
        expect('(');
        std::vector<ContentSpecNode*> items;
        items.push_back(item());
        // Stays 0 until the first separator is seen; from then on every separator must be the
        // same, because one group becomes one kind of operator.
        char sep = 0;
        while (peek(',') || peek('|')) {
            const char c = fText[fPos++];
            if (sep && c != sep)
                throw std::runtime_error("mixed separators in spec: " + fText);
            sep = c;
            items.push_back(item());
        }
        expect(')');
        const auto type = kind == ContentSpecNode::All ? ContentSpecNode::All
                        : sep == '|'                    ? ContentSpecNode::Choice
                                                        : ContentSpecNode::Sequence;
        // Parentheses around a single item add no node. An all group keeps its node even then,
        // with a null second child, because the matcher treats All differently from a bare leaf.
        if (items.size() == 1 && kind != ContentSpecNode::All)
            return items[0];
        ContentSpecNode* node = items.back();
        if (items.size() == 1)
            return new ContentSpecNode(type, node, nullptr);
        // Builds from the right: for `(a,b,c)` node starts as c, then becomes (b,c) at i = 1 and
        // (a,(b,c)) at i = 0. The test runs before the decrement, so index 0 is included and the
        // unsigned i never wraps inside the body.
        for (std::size_t i = items.size() - 1; i-- > 0;)
            node = new ContentSpecNode(type, items[i], node);
        return node;
    }

    std::string fText;
    std::size_t fPos = 0;
};

inline std::unique_ptr<ContentSpecNode> parseSpec(const std::string& text)
{
    return std::unique_ptr<ContentSpecNode>(SpecParser(text).parse());
}

// A list of children that owns its names.
struct Children {
    // Owns the names, while ptrs holds the same objects in the same order as the plain array the
    // models take. Each name is its own heap object, so the pointers stay valid when either vector
    // grows or the whole list is moved.
    std::vector<std::unique_ptr<QName>> names;
    std::vector<QName*> ptrs;

    void add(const std::string& local, unsigned int uri)
    {
        names.emplace_back(new QName(u16(local).c_str(), uri));
        ptrs.push_back(names.back().get());
    }
    // Null for an empty list, so callers must go by size() before reading.
    QName** data() { return ptrs.empty() ? nullptr : ptrs.data(); }
    std::size_t size() const { return ptrs.size(); }
};

inline Children parseChildren(const std::string& text)
{
    Children out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
        const std::size_t start = pos;
        while (pos < text.size() && text[pos] != ' ')
            ++pos;
        // Only trailing spaces were left, so there is no further word.
        if (pos == start)
            break;
        const std::string w = text.substr(start, pos - start);
        if (w == "#") {
            // Carries the character data id as its URI, which is how the matcher recognizes
            // children to skip in mixed mode.
            out.add("#PCDATA", XMLElementDecl::fgPCDataElemId);
            continue;
        }
        const std::size_t at = w.find('@');
        if (at == std::string::npos)
            out.add(w, kDefaultUri);
        else
            out.add(w.substr(0, at), static_cast<unsigned int>(std::stoul(w.substr(at + 1))));
    }
    return out;
}

// ---------------------------------------------------------------- matching

// The reference verdict: accepted, or the index of the first child after
// which no continuation can be accepted (the child count when the children
// ran out).
struct Verdict {
    // When ok is true, failAt is set to 0 by both judge() and modelVerdict(), so the two verdicts
    // can be compared field by field.
    bool ok;
    std::size_t failAt;
};

// judge() tries ever longer prefixes of the children. For each one eval() walks the specification
// and returns every position a match can end at, as a bit set, so ambiguous models need no special
// care. The matcher does not own the specification, which must outlive it, and it can judge many
// lists in turn.
class ReferenceMatcher {
public:
    // dtd: names compare by raw name. mixed: character data children are
    // skipped.
    ReferenceMatcher(const ContentSpecNode* spec, bool dtd, bool mixed) : fSpec(spec), fDTD(dtd), fMixed(mixed) {}

    Verdict judge(QName* const* children, std::size_t count)
    {
        fInput.clear();
        // Maps positions in the filtered input back to the caller's indexes. In mixed mode `# a #
        // b` leaves a and b with original = 1, 3, so a failure at b is reported as 3.
        std::vector<std::size_t> original;
        for (std::size_t i = 0; i < count; ++i) {
            if (fMixed && children[i]->getURI() == XMLElementDecl::fgPCDataElemId)
                continue;
            fInput.push_back(children[i]);
            original.push_back(i);
        }
        // End positions run from 0 to the child count and each is a bit of a 64-bit Mask, so this
        // bound keeps every shift in range. Skipped character data does not count.
        if (fInput.size() > 62)
            throw std::runtime_error("reference matcher takes at most 62 children");
        // The longest viable prefix; viability is closed under prefixes.
        std::size_t k = 0;
        // For `(a,b)` and children `a c`, viable(1) holds because b may still come, viable(2) does
        // not, and the verdict is failure at child 1. With only `a` the loop reaches the end,
        // complete(1) is false and the child count, 1, is returned.
        while (k < fInput.size() && viable(k + 1))
            ++k;
        if (k == fInput.size()) {
            if (complete(k))
                return {true, 0};
            return {false, count};
        }
        return {false, original[k]};
    }

private:
    using Mask = std::uint64_t;

    bool matchesLeaf(const ContentSpecNode* leaf, const QName* child) const
    {
        const QName* name = leaf->getElement();
        if (leaf->getType() == ContentSpecNode::Leaf) {
            // A character data leaf takes no child from the input; in mixed mode judge() has
            // already removed such children.
            if (name->getURI() == XMLElementDecl::fgPCDataElemId)
                return false;
            if (fDTD)
                return XMLString::equals(name->getRawName(), child->getRawName());
            return name->getURI() == child->getURI()
                && XMLString::equals(name->getLocalPart(), child->getLocalPart());
        }
        // The mask drops the lax and skip flavours, which make no difference to which children
        // match.
        switch (leaf->getType() & 0x0f) {
        case ContentSpecNode::Any:
            return true;
        case ContentSpecNode::Any_NS:
            return child->getURI() == name->getURI();
        case ContentSpecNode::Any_Other:
            // URI id 1, the value modelVerdict() also passes to the model, is refused along with
            // the named one: `##other:3` takes ids 2 and 5 but not 1 or 3.
            return child->getURI() != 1 && child->getURI() != name->getURI();
        default:
            return false;
        }
    }

    static bool isLeafLike(const ContentSpecNode* n)
    {
        const int kind = n->getType() & 0x0f;
        return n->getType() == ContentSpecNode::Leaf || kind == ContentSpecNode::Any
            || kind == ContentSpecNode::Any_Other || kind == ContentSpecNode::Any_NS;
    }

    // The counted loop a node stands for (the loop, or `+`/`*` over it).
    static const ContentSpecNode* loopOf(const ContentSpecNode* n)
    {
        // `x{2,3}` is `+` over a loop, yet four x must not pass, so eval() asks for this pair
        // before it looks at the operator alone.
        if (n->getType() == ContentSpecNode::Loop)
            return n;
        const int kind = n->getType() & 0x0f;
        if ((kind == ContentSpecNode::ZeroOrMore || kind == ContentSpecNode::OneOrMore) && n->getFirst()
            && n->getFirst()->getType() == ContentSpecNode::Loop)
            return n->getFirst();
        return nullptr;
    }

    struct Entry {
        // Bit j is set when a match ends just before child j. For `a*` from 0 over `a a` bits 0, 1
        // and 2 are set.
        Mask ends;
        // True when the match could go on with children beyond the cut, which is what makes an
        // unfinished prefix viable.
        bool partial;
    };

    // For the input cut to fLimit children: the end positions j of matches
    // of `n` from i, and whether some match of `n` runs past the cut.
    Entry eval(const ContentSpecNode* n, std::size_t i)
    {
        // The key leaves out fLimit although the result depends on it, so viable() and complete()
        // must clear the memo whenever they set a new limit.
        const auto key = std::make_pair(n, i);
        const auto it = fMemo.find(key);
        if (it != fMemo.end())
            return it->second;
        Entry e{0, false};
        const int kind = n->getType() & 0x0f;
        if (const ContentSpecNode* loop = loopOf(n)) {
            const ContentSpecNode* leaf = loop->getFirst();
            // Counts the children in a row that fit; every count from min up to the smaller of run
            // and max is then a possible end. For `x{2,3}` over four x, run is 4, bits 2 and 3 are
            // set and partial is false, as no more than three are allowed. Over a single x no bit
            // is set but partial is true.
            std::size_t run = 0;
            while (i + run < fLimit && matchesLeaf(leaf, fInput[i + run]))
                ++run;
            const int min = loop->getMinOccurs();
            const int max = loop->getMaxOccurs();
            for (std::size_t t = static_cast<std::size_t>(min); t <= run && (max < 0 || t <= std::size_t(max)); ++t)
                e.ends |= Mask(1) << (i + t);
            e.partial = i + run == fLimit && (max < 0 || run < std::size_t(max));
        } else if (isLeafLike(n)) {
            if (i < fLimit && matchesLeaf(n, fInput[i]))
                e.ends = Mask(1) << (i + 1);
            // At the cut the next child is unknown and might fit, except for a character data
            // leaf, which no child can match.
            e.partial = i == fLimit && !(n->getType() == ContentSpecNode::Leaf
                                         && n->getElement()->getURI() == XMLElementDecl::fgPCDataElemId);
        } else if (n->getType() == ContentSpecNode::All) {
            e = evalAll(n, i);
        } else if (kind == ContentSpecNode::Sequence || kind == ContentSpecNode::Choice) {
            const Entry a = eval(n->getFirst(), i);
            if (!n->getSecond()) {
                e = a;
            } else if (kind == ContentSpecNode::Choice) {
                const Entry b = eval(n->getSecond(), i);
                e = {a.ends | b.ends, a.partial || b.partial};
            } else {
                // The second part is tried from every position where the first can end. The
                // sequence is partial if the first part is, or if the second is from one of those
                // positions.
                e.partial = a.partial;
                for (std::size_t j = i; j <= fLimit; ++j) {
                    if (!(a.ends >> j & 1))
                        continue;
                    const Entry b = eval(n->getSecond(), j);
                    e.ends |= b.ends;
                    e.partial = e.partial || b.partial;
                }
            }
        } else if (kind == ContentSpecNode::ZeroOrOne) {
            if (n->getFirst()->getType() == ContentSpecNode::All) {
                e = eval(n->getFirst(), i);
                e.ends |= Mask(1) << i;
            } else {
                // Position i itself is added as an end, for the case where the optional part is
                // left out.
                const Entry a = eval(n->getFirst(), i);
                e = {a.ends | (Mask(1) << i), a.partial};
            }
        } else if (kind == ContentSpecNode::ZeroOrMore || kind == ContentSpecNode::OneOrMore) {
            // `*` may stop at i without any match, while `+` must get through its content once
            // first.
            Mask reach = kind == ContentSpecNode::ZeroOrMore ? Mask(1) << i : eval(n->getFirst(), i).ends;
            e.partial = eval(n->getFirst(), i).partial;
            // Closure over further repetitions.
            Mask done = 0;
            // Each position is expanded once, so content that can match nothing, as in `(a?)*`,
            // adds no new bit and the loop still ends. For `(a,b)+` over `a b a b`, reach starts
            // as bit 2, gains bit 4, and expanding 4 adds nothing.
            while (reach & ~done) {
                const Mask todo = reach & ~done;
                for (std::size_t j = 0; j <= fLimit; ++j) {
                    if (!(todo >> j & 1))
                        continue;
                    done |= Mask(1) << j;
                    const Entry a = eval(n->getFirst(), j);
                    reach |= a.ends;
                    e.partial = e.partial || a.partial;
                }
            }
            e.ends = reach;
        } else {
            throw std::runtime_error("reference matcher: unexpected node type");
        }
        fMemo[key] = e;
        return e;
    }

    // An all group: distinct entries in any order, every required one.
    Entry evalAll(const ContentSpecNode* n, std::size_t i)
    {
        std::vector<std::pair<const ContentSpecNode*, bool>> entries; // leaf, optional
        // Flattens the right-leaning chain of All nodes. The second child is pushed before the
        // first, so the first is popped first and entries keep their written order. Each entry
        // must be a leaf or a leaf under `?`, as matchesLeaf() is all that judges it.
        std::vector<const ContentSpecNode*> work{n};
        while (!work.empty()) {
            const ContentSpecNode* cur = work.back();
            work.pop_back();
            if (cur->getType() == ContentSpecNode::All) {
                if (cur->getSecond())
                    work.push_back(cur->getSecond());
                work.push_back(cur->getFirst());
            } else if (cur->getType() == ContentSpecNode::ZeroOrOne) {
                entries.push_back({cur->getFirst(), true});
            } else {
                entries.push_back({cur, false});
            }
        }
        Entry e{0, false};
        std::vector<bool> used(entries.size(), false);
        std::size_t required = 0;
        for (const auto& en : entries)
            required += en.second ? 0 : 1;
        std::size_t usedRequired = 0;
        std::size_t usedCount = 0;
        // For `all(a,b?)` over `b a`, b is taken at j = 0 and a at j = 1. Only at j = 2 is the one
        // required entry used, so bit 2 is the only end, and with both entries used partial is
        // false.
        for (std::size_t j = i;; ++j) {
            if (usedRequired == required)
                e.ends |= Mask(1) << j;
            if (j == fLimit) {
                e.partial = usedCount < entries.size();
                break;
            }
            std::size_t hit = entries.size();
            // A child goes to the first unused entry that fits, with no second try, so the entries
            // of a group should not overlap.
            for (std::size_t k = 0; k < entries.size(); ++k) {
                if (!used[k] && matchesLeaf(entries[k].first, fInput[j])) {
                    hit = k;
                    break;
                }
            }
            // No entry takes this child, so the group stops here; ends found earlier stand, and
            // the child is left to whatever follows the group.
            if (hit == entries.size())
                break;
            used[hit] = true;
            ++usedCount;
            if (!entries[hit].second)
                ++usedRequired;
        }
        return e;
    }

    // Cuts the input to its first k children and asks whether they are a full match or the start
    // of a longer one.
    bool viable(std::size_t k)
    {
        fLimit = k;
        fMemo.clear();
        const Entry e = eval(fSpec, 0);
        return (e.ends >> k & 1) || e.partial;
    }

    // Unlike viable(), accepts only a match that ends exactly at k; a partial one is not enough.
    bool complete(std::size_t k)
    {
        fLimit = k;
        fMemo.clear();
        return eval(fSpec, 0).ends >> k & 1;
    }

    const ContentSpecNode* fSpec;
    bool fDTD;
    bool fMixed;
    // Points at the caller's names, so it is meaningful only while judge() runs.
    std::vector<const QName*> fInput;
    std::size_t fLimit = 0;
    std::map<std::pair<const ContentSpecNode*, std::size_t>, Entry> fMemo;
};

// The model's verdict in the same form.
inline Verdict modelVerdict(const XMLContentModel& model, QName** children, std::size_t count)
{
    // If the model rejects without writing failAt, this value comes through in the verdict in
    // place of an index.
    XMLSize_t failAt = 12345678;
    const bool ok = model.validateContent(children, count, 1, &failAt);
    return {ok, ok ? 0 : failAt};
}

// ---------------------------------------------------------------- generation

// What kind of specification to make.
struct GenOptions {
    // Restricts makeChildren() to a..d. leaf() looks only at the two flags below, so a
    // specification with wildcards or loops needs dtd set to false as well for the child list to
    // include names that reach them.
    bool dtd = true;        // raw names only, no wildcards or loops
    bool wildcards = false; // namespace wildcards over namespaces no name uses
    bool loops = false;     // counted loops over names used nowhere else
    // Groups open only at depths below this, so the default allows four nested levels.
    int maxDepth = 4;
};

// Random specifications from a byte source. Names are a..d in namespace 2;
// wildcards are ##ns:3 and ##ns:4 (so no child matches both a name and a
// wildcard, where the automaton decides by label order; ##ns:4 is always
// lax, as two wildcard kinds over one namespace overlap too); loops count x or
// y, each used at most once.
class SpecGenerator {
public:
    SpecGenerator(std::function<unsigned()> next, GenOptions opts) : fNext(std::move(next)), fOpts(opts) {}

    // Gives text for parseSpec(). The count of loops used is not reset, so x and y appear at most
    // once over the life of the generator, not once per call.
    std::string makeSpec() { return item(0); }

    // A random child list over the names the specification can use.
    std::string makeChildren(std::size_t maxLen)
    {
        // The first four are the plain names, x and y the loop names, w@3 and v@4 fit the two
        // wildcards, and a@5 has a known local name in a namespace the specifications never use.
        static const char* pool[] = {"a", "b", "c", "d", "x", "y", "w@3", "v@4", "a@5"};
        const std::size_t poolSize = fOpts.dtd ? 4 : (fOpts.loops || fOpts.wildcards ? 9 : 4);
        const std::size_t len = fNext() % (maxLen + 1);
        std::string out;
        for (std::size_t i = 0; i < len; ++i) {
            if (!out.empty())
                out += ' ';
            out += pool[fNext() % poolSize];
        }
        return out;
    }

private:
    std::string leaf()
    {
        // 8 and 9 pick wildcards and 7 a loop. When the option is off, or both loop names are
        // spent, the draw falls through to a plain name.
        const unsigned r = fNext() % 10;
        if (fOpts.wildcards && r >= 8)
            return r == 8 ? "##ns:3" : "##ns:4~lax";
        if (fOpts.loops && r == 7 && fLoopsUsed < 2) {
            const char* name = fLoopsUsed++ == 0 ? "x" : "y";
            const int min = static_cast<int>(fNext() % 3);
            const unsigned pick = fNext() % 4;
            // The max is never below min or below 1: min 2 with pick 3 gives `x{2,4}`, min 0 with
            // pick 1 gives `x{0,1}`, and pick 0 leaves it unbounded.
            const std::string max = pick == 0 ? "" : std::to_string((min > 1 ? min : 1) + static_cast<int>(pick) - 1);
            return std::string(name) + "{" + std::to_string(min) + "," + max + "}";
        }
        static const char* names[] = {"a", "b", "c", "d"};
        return names[fNext() % 4];
    }

    std::string item(int depth)
    {
        std::string body;
        const unsigned r = fNext() % 10;
        if (depth >= fOpts.maxDepth || r < 4) {
            body = leaf();
            // The braces already are the one suffix the parser takes after a name, so a loop must
            // not get another.
            if (body.find('{') != std::string::npos)
                return body;
        } else {
            const std::size_t n = 2 + fNext() % 3;
            // Drawn once for the whole group, because the parser refuses mixed separators.
            const char sep = fNext() % 2 ? ',' : '|';
            body = "(";
            for (std::size_t i = 0; i < n; ++i) {
                if (i)
                    body += sep;
                body += item(depth + 1);
            }
            body += ")";
        }
        // Half of the draws add a suffix, one in six for each kind.
        switch (fNext() % 6) {
        case 0:
            return body + "?";
        case 1:
            return body + "*";
        case 2:
            return body + "+";
        default:
            return body;
        }
    }

    std::function<unsigned()> fNext;
    GenOptions fOpts;
    int fLoopsUsed = 0;
};

} // namespace cmref

#endif
