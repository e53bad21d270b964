// Helpers of the datatype tests: facet tables, validators by name, and the
// code of the exception an operation throws.
#ifndef TARKELC_TESTS_DATATYPETESTSUPPORT_HPP
#define TARKELC_TESTS_DATATYPETESTSUPPORT_HPP

#include <tarkelc/util/XMLException.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/validators/datatype/DatatypeValidatorFactory.hpp>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace tarkelc_tests {

// -1 when `op` throws nothing, else the XMLExcepts code it threw.
inline int codeOf(const std::function<void()>& op)
{
    try {
        op();
    } catch (const tarkelc::XMLException& e) {
        return static_cast<int>(e.getCode());
    }
    return -1;
}

typedef std::vector<std::pair<const char16_t*, const char16_t*>> FacetList;

// A facet table as the factory takes it; null for no facets.
inline tarkelc::RefHashTableOf<tarkelc::KVStringPair>* facetTable(const FacetList& entries)
{
    using namespace tarkelc;
    if (entries.size() == 0)
        return nullptr;
    auto* table = new RefHashTableOf<KVStringPair>(7, true);
    for (const auto& e : entries) {
        auto* pair = new KVStringPair(e.first, e.second);
        table->put(pair->getKey(), pair);
    }
    return table;
}

inline tarkelc::RefArrayVectorOf<tarkelc::XMLCh>* enumeration(std::initializer_list<const char16_t*> values)
{
    using namespace tarkelc;
    auto* list = new RefArrayVectorOf<tarkelc::XMLCh>(4, true);
    for (const char16_t* v : values)
        list->addElement(XMLString::replicate(v));
    return list;
}

inline tarkelc::DatatypeValidator* builtIn(const char16_t* name)
{
    return tarkelc::DatatypeValidatorFactory::getBuiltInRegistry()->get(name);
}

inline std::u16string owned(const tarkelc::XMLCh* text, tarkelc::MemoryManager* mm)
{
    if (!text)
        return u"<null>";
    std::u16string result(text);
    mm->deallocate(const_cast<tarkelc::XMLCh*>(text));
    return result;
}

inline std::string narrow(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text)
        out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

} // namespace tarkelc_tests

#endif
