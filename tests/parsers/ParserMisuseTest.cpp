// Misuse of the parsers throws instead of crashing: a null memory manager,
// and parsing with a parser kept past the last Terminate.
#include "support/CountingMemoryManager.hpp"
#include "support/PlatformTest.hpp"

#include <tarkelc/framework/MemBufInputSource.hpp>
#include <tarkelc/framework/XMLPScanToken.hpp>
#include <tarkelc/parsers/SAX2XMLReaderImpl.hpp>
#include <tarkelc/parsers/TarkelDOMParser.hpp>
#include <tarkelc/util/NullPointerException.hpp>
#include <tarkelc/util/XMLPlatformUtilsException.hpp>

#include <functional>
#include <memory>

using namespace tarkelc;

namespace {

class ParserMisuseTest : public tarkelc_tests::PlatformTest {};

TEST_F(ParserMisuseTest, NullMemoryManagerThrows)
{
    EXPECT_THROW(TarkelDOMParser(nullptr, nullptr), NullPointerException);
    EXPECT_THROW(SAX2XMLReaderImpl(nullptr), NullPointerException);
}

TEST_F(ParserMisuseTest, ParsingAfterTheLastTerminateThrows)
{
    const char doc[] = "<r/>";
    tarkelc_tests::CountingMemoryManager manager;
    {
        // Made from a manager of their own: the library's default manager
        // does not outlive Terminate.
        std::unique_ptr<TarkelDOMParser> dom(new (&manager) TarkelDOMParser(nullptr, &manager));
        std::unique_ptr<SAX2XMLReaderImpl> sax(new (&manager) SAX2XMLReaderImpl(&manager));
        MemBufInputSource source(reinterpret_cast<const XMLByte*>(doc), sizeof(doc) - 1, "m", false,
                                 &manager);
        XMLPlatformUtils::Terminate();
        const std::function<void()> calls[] = {
            [&] { dom->parse(source); },
            [&] { dom->parse("file.xml"); },
            [&] { XMLPScanToken token; dom->parseFirst(source, token); },
            [&] { XMLPScanToken token; dom->parseNext(token); },
            [&] { sax->parse(source); },
            [&] { sax->parse("file.xml"); },
            [&] { XMLPScanToken token; sax->parseFirst(source, token); },
            [&] { XMLPScanToken token; sax->parseNext(token); },
        };
        int index = 0;
        for (const auto& call : calls) {
            EXPECT_THROW(call(), XMLPlatformUtilsException) << "call " << index;
            ++index;
        }
        XMLPlatformUtils::Initialize();
        // The parser works again once the library is started.
        dom->parse(source);
        EXPECT_NE(dom->getDocument(), nullptr);
    }
    EXPECT_EQ(manager.liveBlocks(), 0u);
}

} // namespace
