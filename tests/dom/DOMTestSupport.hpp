// Shared helpers of the DOM tests: a document per test, and checks for the
// DOM code an operation throws.
#ifndef TARKELC_TESTS_DOMTESTSUPPORT_HPP
#define TARKELC_TESTS_DOMTESTSUPPORT_HPP

#include <tarkelc/dom/DOMAttr.hpp>
#include <tarkelc/dom/DOMCDATASection.hpp>
#include <tarkelc/dom/DOMComment.hpp>
#include <tarkelc/dom/DOMDocument.hpp>
#include <tarkelc/dom/DOMDocumentFragment.hpp>
#include <tarkelc/dom/DOMDocumentType.hpp>
#include <tarkelc/dom/DOMElement.hpp>
#include <tarkelc/dom/DOMEntity.hpp>
#include <tarkelc/dom/DOMEntityReference.hpp>
#include <tarkelc/dom/DOMException.hpp>
#include <tarkelc/dom/DOMImplementation.hpp>
#include <tarkelc/dom/DOMNamedNodeMap.hpp>
#include <tarkelc/dom/DOMNodeList.hpp>
#include <tarkelc/dom/DOMNotation.hpp>
#include <tarkelc/dom/DOMProcessingInstruction.hpp>
#include <tarkelc/dom/DOMText.hpp>
#include <tarkelc/dom/impl/DOMCasts.hpp>
#include <tarkelc/dom/impl/DOMDocumentImpl.hpp>
#include <tarkelc/dom/impl/DOMEntityImpl.hpp>
#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace domtest {

using namespace tarkelc;

// Readable comparison of library strings in assertions.
inline std::u16string str(const XMLCh* s)
{
    return s ? std::u16string(s) : std::u16string(u"<null>");
}

// The DOM code thrown by f, or 0 when it returned normally.
template <class F>
short domCode(F f)
{
    try {
        f();
    } catch (const DOMException& e) {
        return e.code;
    }
    return 0;
}

class DOMTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        XMLPlatformUtils::Initialize();
        impl = DOMImplementation::getImplementation();
        doc = impl->createDocument();
    }
    void TearDown() override
    {
        if (doc)
            doc->release();
        XMLPlatformUtils::Terminate();
    }

    DOMDocumentImpl* docImpl() const { return castToDocumentImpl(doc); }

    // Declares an entity in the doctype (made when missing) whose parsed
    // content is built by fill, as the parser does.
    DOMEntity* declareEntity(const XMLCh* name, const std::function<void(DOMNode*)>& fill)
    {
        DOMDocumentType* dt = doc->getDoctype();
        if (!dt) {
            dt = doc->createDocumentType(u"root");
            doc->insertBefore(dt, doc->getFirstChild());
        }
        DOMEntityImpl* ent = static_cast<DOMEntityImpl*>(doc->createEntity(name));
        DOMEntityReference* holder = docImpl()->createEntityReferenceByParser(name);
        castToNodeImpl(holder)->isReadOnly(false);
        fill(holder);
        DOMNodeImpl::setReadOnly(holder, true, true);
        ent->setEntityRef(holder);
        dt->getEntities()->setNamedItem(ent);
        return ent;
    }

    DOMImplementation* impl = nullptr;
    DOMDocument* doc = nullptr;
};

} // namespace domtest

#endif
