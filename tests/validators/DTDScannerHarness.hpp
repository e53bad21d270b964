// Drives a DTDScanner over a small subset held in memory, through a real
// scanner's reader manager, and records what it reports: the DocTypeHandler
// calls as short lines of text, and every error with its domain, code and
// position. External entities come from a table of system ids.
#ifndef TARKELC_TESTS_DTDSCANNERHARNESS_HPP
#define TARKELC_TESTS_DTDSCANNERHARNESS_HPP

#include "support/TextHelpers.hpp"

#include <tarkelc/framework/DocTypeHandler.hpp>
#include <tarkelc/framework/MemBufInputSource.hpp>
#include <tarkelc/framework/XMLEntityHandler.hpp>
#include <tarkelc/framework/XMLErrorReporter.hpp>
#include <tarkelc/framework/XMLNotationDecl.hpp>
#include <tarkelc/framework/XMLResourceIdentifier.hpp>
#include <tarkelc/internal/WFXMLScanner.hpp>
#include <tarkelc/util/XMLException.hpp>
#include <tarkelc/util/XMLUni.hpp>
#include <tarkelc/validators/DTD/DTDAttDef.hpp>
#include <tarkelc/validators/DTD/DTDScanner.hpp>
#include <tarkelc/validators/DTD/DTDValidator.hpp>
#include <tarkelc/validators/common/ContentSpecNode.hpp>

#include <map>
#include <string>
#include <vector>

namespace tarkelc_tests {

using namespace tarkelc;

// The tree of a content specification, e.g. "S(b,C(c,d*))"; "..." past a
// depth of 64.
inline std::string specTree(const ContentSpecNode* node, int depth = 0)
{
    // Turns a missing node into text instead of following it, so a malformed tree shows up in a
    // failed comparison.
    if (!node)
        return "null";
    // The function calls itself once per level, so without a limit a model nested 100000 deep, as
    // one test builds, could use up the stack while it is being recorded.
    if (depth > 64)
        return "...";
    // Compares just the low four bits of the type, so node types that differ in the higher bits
    // print as their basic operator.
    switch (node->getType() & 0x0F) {
    case ContentSpecNode::Leaf:
        // Character data is recognised by the element's URI id, not by its name, so the "#PCDATA"
        // label does not depend on what the leaf's raw name holds.
        return node->getElement()->getURI() == XMLElementDecl::fgPCDataElemId
                   ? "#PCDATA"
                   : ascii(node->getElement()->getRawName());
    case ContentSpecNode::ZeroOrOne:
        return specTree(node->getFirst(), depth + 1) + "?";
    case ContentSpecNode::ZeroOrMore:
        return specTree(node->getFirst(), depth + 1) + "*";
    case ContentSpecNode::OneOrMore:
        return specTree(node->getFirst(), depth + 1) + "+";
    case ContentSpecNode::Choice:
        // Both children are printed, which makes the shape of a longer list visible: (b,c,d) is
        // stored as pairs and prints as "S(b,S(c,d))", while ((b,c),d) prints as "S(S(b,c),d)".
        return "C(" + specTree(node->getFirst(), depth + 1) + "," + specTree(node->getSecond(), depth + 1) + ")";
    case ContentSpecNode::Sequence:
        return "S(" + specTree(node->getFirst(), depth + 1) + "," + specTree(node->getSecond(), depth + 1) + ")";
    default:
        return "?";
    }
}

inline const char* modelName(DTDElementDecl::ModelTypes type)
{
    // Indexed directly by the enum's value, so the strings must stay in the order of
    // DTDElementDecl::ModelTypes, and a new model type needs an entry here.
    static const char* const names[] = { "EMPTY", "ANY", "MIXED", "CHILDREN" };
    return names[type];
}

// Puts the declarations, comments, PIs and subset boundaries into one list, so that a test can
// check their order as well as their content. White space is counted apart in spaces, which keeps
// it out of the expected lists.
class RecordingDocTypeHandler : public DocTypeHandler {
public:
    // A full line reads "att e c ENUMERATION #DEFAULT (x y) [x]": element, attribute, type, kind
    // of default, then the enumeration and the value where there are any.
    void attDef(const DTDElementDecl& elem, const DTDAttDef& def, bool ignoring) override
    {
        std::string line = "att " + ascii(elem.getFullName()) + " " + ascii(def.getFullName())
                           + " " + ascii(XMLAttDef::getAttTypeString(def.getType())) + " "
                           + ascii(XMLAttDef::getDefAttTypeString(def.getDefaultType()));
        if (def.getEnumeration())
            line += " (" + ascii(def.getEnumeration()) + ")";
        // Tests for null, not for empty: a default that ends up with no characters still prints
        // "[]", while an attribute without a default prints no brackets.
        if (def.getValue())
            line += " [" + ascii(def.getValue()) + "]";
        add(line, ignoring);
    }
    void doctypeComment(const XMLCh* text) override { events.push_back("comment " + ascii(text)); }
    void doctypeDecl(const DTDElementDecl&, const XMLCh*, const XMLCh*, bool, bool) override {}
    void doctypePI(const XMLCh* target, const XMLCh* data) override
    {
        events.push_back("pi " + ascii(target) + " " + ascii(data));
    }
    void doctypeWhitespace(const XMLCh*, XMLSize_t length) override { spaces += length; }
    void elementDecl(const DTDElementDecl& decl, bool ignored) override
    {
        std::string line = "element " + ascii(decl.getFullName()) + " "
                           + modelName(decl.getModelType());
        if (decl.getContentSpec())
            line += " " + specTree(decl.getContentSpec());
        add(line, ignored);
    }
    void endAttList(const DTDElementDecl& elem) override
    {
        events.push_back("endatts " + ascii(elem.getFullName()));
    }
    void endIntSubset() override { events.push_back("endint"); }
    void endExtSubset() override { events.push_back("endext"); }
    void entityDecl(const DTDEntityDecl& decl, bool isPE, bool ignored) override
    {
        // Optional parts follow in a fixed order, as in "entity u system=u.bin ndata=n". An
        // internal entity shows its value in brackets instead.
        std::string line = std::string(isPE ? "pentity " : "entity ") + ascii(decl.getName());
        if (decl.getValue())
            line += " [" + ascii(decl.getValue()) + "]";
        if (decl.getPublicId())
            line += " public=" + ascii(decl.getPublicId());
        if (decl.getSystemId())
            line += " system=" + ascii(decl.getSystemId());
        if (decl.getNotationName())
            line += " ndata=" + ascii(decl.getNotationName());
        add(line, ignored);
    }
    void resetDocType() override {}
    void notationDecl(const XMLNotationDecl& decl, bool ignored) override
    {
        std::string line = "notation " + ascii(decl.getName());
        if (decl.getPublicId())
            line += " public=" + ascii(decl.getPublicId());
        if (decl.getSystemId())
            line += " system=" + ascii(decl.getSystemId());
        add(line, ignored);
    }
    void startAttList(const DTDElementDecl& elem) override
    {
        events.push_back("atts " + ascii(elem.getFullName()));
    }
    void startIntSubset() override { events.push_back("int"); }
    void startExtSubset() override { events.push_back("ext"); }
    void TextDecl(const XMLCh* version, const XMLCh* encoding) override
    {
        // A missing version leaves nothing between the two spaces, so an entity that states just
        // its encoding gives "textdecl  UTF-8".
        events.push_back("textdecl " + ascii(version) + " " + ascii(encoding));
    }

    std::vector<std::string> events;
    XMLSize_t spaces = 0;

private:
    void add(const std::string& line, bool ignored)
    {
        // The suffix marks a declaration the scanner reported but did not take over, such as the
        // second one for the same entity.
        events.push_back(ignored ? line + " (ignored)" : line);
    }
};

// "E185@1:10" for a well-formedness error, "V52@..." for a validity
// error, "X42" for a library exception.
class RecordingErrorReporter : public XMLErrorReporter {
public:
    void error(unsigned int code, const XMLCh* domain, ErrTypes, const XMLCh* text,
               const XMLCh*, const XMLCh*, XMLFileLoc line, XMLFileLoc col) override
    {
        // Copied into a string so that the domains are compared by content and not by address. A
        // domain other than the two named below gets the tag "X".
        const std::u16string d(domain);
        const char* tag = d == XMLUni::fgValidityDomain ? "V" : d == XMLUni::fgXMLErrDomain ? "E" : "X";
        errors.push_back(std::string(tag) + std::to_string(code) + "@" + std::to_string(line)
                         + ":" + std::to_string(col));
        texts.push_back(ascii(text));
    }
    void resetErrors() override {}

    // The errors without their positions.
    std::vector<std::string> codes() const
    {
        std::vector<std::string> out;
        // Cuts at the '@', so "E185@1:10" becomes "E185". Order and repeats are kept.
        for (const std::string& e : errors)
            out.push_back(e.substr(0, e.find('@')));
        return out;
    }

    std::vector<std::string> errors;
    // Runs parallel to errors: both get one entry per call, so texts[0] is the message of
    // errors[0].
    std::vector<std::string> texts;
};

// Serves external entities from files, keyed by the system id as written in the declaration, and
// logs each source as it is opened and closed. Nested entities show as nested pairs: start p.ent,
// start q.ent, end q.ent, end p.ent.
class TableEntityHandler : public XMLEntityHandler {
public:
    void endInputSource(const InputSource& src) override
    {
        log.push_back("end " + ascii(src.getSystemId()));
    }
    bool expandSystemId(const XMLCh*, XMLBuffer&) override { return false; }
    void resetEntities() override {}
    InputSource* resolveEntity(XMLResourceIdentifier* id) override
    {
        const std::string key = ascii(id->getSystemId());
        auto it = files.find(key);
        // Null for an unknown id is how a test produces an entity that cannot be opened.
        if (it == files.end())
            return nullptr;
        // The handler keeps no pointer to the new source, so releasing it is left to the caller.
        // The bytes belong to the map, so an entry should stay unchanged until the scan is over.
        return new MemBufInputSource(reinterpret_cast<const XMLByte*>(it->second.data()),
                                     it->second.size(), id->getSystemId(), false);
    }
    void startInputSource(const InputSource& src) override
    {
        log.push_back("start " + ascii(src.getSystemId()));
    }

    std::map<std::string, std::string> files;
    std::vector<std::string> log;
};

// A scanner whose standalone flag and buffer manager a test can reach.
class HarnessScanner : public WFXMLScanner {
public:
    HarnessScanner() : WFXMLScanner(nullptr, nullptr) {}
    void setStandalone(bool value) { fStandalone = value; }
    XMLBufferMgr* bufMgr() { return &fBufMgr; }
};

// The two fields are read together: result stays false when the scan throws, and thrown tells that
// case from a scan that returned false.
struct DTDRun {
    bool result = false;   // scanInternalSubset's answer
    std::string thrown;    // "eof", "code", "exception" or empty
};

class DTDScannerHarness {
public:
    // Bit flags that can be combined. Passing a value replaces the default, so Standalone alone
    // means a run without validation.
    enum Options {
        None = 0,
        Validate = 1,
        Standalone = 2,
        Namespaces = 4
    };

    explicit DTDScannerHarness(int options = Validate)
        : fGrammar(XMLPlatformUtils::fgMemoryManager)
    {
        fScanner.setErrorReporter(&fReporter);
        fScanner.setEntityHandler(&fEntities);
        // Lets the scan go on after a fatal error, so that one case can list several codes, such
        // as E225, E165, E165.
        fScanner.setExitOnFirstFatal(false);
        fScanner.setDoNamespaces((options & Namespaces) != 0);
        fScanner.setStandalone((options & Standalone) != 0);
        if (options & Validate) {
            // Uses the same reporter as the scanner, so validity and well-formedness errors land
            // in one list in the order they occur. Without the Validate option fValidator stays
            // null.
            fValidator = new DTDValidator(&fReporter);
            fScanner.setValidator(fValidator);
            // The validator looks at the same grammar that the DTDScanner fills, so it sees the
            // declarations as they are read.
            fValidator->setGrammar(&fGrammar);
            fScanner.setValidationScheme(XMLScanner::ValAlways);
        }
        fDTD = new DTDScanner(&fGrammar, &fHandler, XMLPlatformUtils::fgMemoryManager,
                              XMLPlatformUtils::fgMemoryManager);
    }
    ~DTDScannerHarness()
    {
        // This runs before the members are destroyed, so fGrammar and fHandler still exist while
        // the DTDScanner goes, and the remaining readers are dropped while fText still holds their
        // input.
        delete fDTD;
        fScanner.getReaderMgr()->reset();
    }

    // The text after the DOCTYPE's '['.
    DTDRun internalSubset(const std::string& text)
    {
        return run(text, [this] { return fDTD->scanInternalSubset(); });
    }

    // The text of an external subset.
    DTDRun externalSubset(const std::string& text)
    {
        // The scan has no answer of its own, so true means just that it returned without throwing.
        return run(text, [this] {
            fDTD->scanExtSubsetDecl(false, true);
            return true;
        });
    }

    DTDGrammar fGrammar;
    HarnessScanner fScanner;
    DTDValidator* fValidator = nullptr;
    DTDScanner* fDTD = nullptr;
    RecordingDocTypeHandler fHandler;
    RecordingErrorReporter fReporter;
    TableEntityHandler fEntities;

private:
    template <class Body>
    DTDRun run(const std::string& text, Body body)
    {
        // Kept in a member because a reader can stay in the manager after this function returns,
        // when the caller's string may already be gone.
        fText = text;
        ReaderMgr* mgr = fScanner.getReaderMgr();
        // Drops readers left by an earlier run before the new one is pushed. The grammar and the
        // recorded events are not cleared, so a second run on the same harness adds to them.
        mgr->reset();
        MemBufInputSource src(reinterpret_cast<const XMLByte*>(fText.data()), fText.size(),
                              u"doc.dtd", false);
        XMLReader* reader = mgr->createReader(src, false, XMLReader::NonLiteral,
                                              XMLReader::GeneralEntity, XMLReader::External);
        mgr->pushReader(reader, nullptr);
        // Has to come before body(), which scans through the reader manager and buffer manager
        // handed over here.
        fDTD->setScannerInfo(&fScanner, mgr, fScanner.bufMgr());
        DTDRun out;
        // The code enums are not derived from XMLException and need handlers of their own. Errors
        // that are merely reported do not pass through here; they are in fReporter. An exception
        // of another type goes on to the test.
        try {
            out.result = body();
        } catch (const XMLErrs::Codes&) {
            out.thrown = "code";
        } catch (const XMLValid::Codes&) {
            out.thrown = "code";
        } catch (const XMLException& e) {
            out.thrown = e.getCode() == XMLExcepts::UnexpectedEndOfInput ? "eof" : "exception";
        }
        return out;
    }

    std::string fText;
};

} // namespace tarkelc_tests

#endif
