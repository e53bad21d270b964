// Identifies a grammar in a grammar pool: its type and the key text the
// pool files it under.
#ifndef TARKELC_XMLGRAMMARDESCRIPTION_HPP
#define TARKELC_XMLGRAMMARDESCRIPTION_HPP

#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/validators/common/Grammar.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT XMLGrammarDescription : public XMemory {
public:
    virtual ~XMLGrammarDescription() {}

    virtual Grammar::GrammarType getGrammarType() const = 0;
    virtual const XMLCh* getGrammarKey() const = 0;

    MemoryManager* getMemoryManager() const { return fMemoryManager; }

protected:
    explicit XMLGrammarDescription(MemoryManager* manager = XMLPlatformUtils::fgMemoryManager)
        : fMemoryManager(manager)
    {
    }

private:
    XMLGrammarDescription(const XMLGrammarDescription&) = delete;
    XMLGrammarDescription& operator=(const XMLGrammarDescription&) = delete;

    MemoryManager* fMemoryManager;
};

} // namespace tarkelc_3_1

#endif
