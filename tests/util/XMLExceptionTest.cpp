#include "support/CountingMemoryManager.hpp"
#include "support/PlatformTest.hpp"

#include <tarkelc/util/ArrayIndexOutOfBoundsException.hpp>
#include <tarkelc/util/IllegalArgumentException.hpp>
#include <tarkelc/util/MalformedURLException.hpp>
#include <tarkelc/util/MemoryManagerImpl.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>
#include <tarkelc/util/RuntimeException.hpp>
#include <tarkelc/util/XMLMsgLoader.hpp>
#include <tarkelc/util/XMLPlatformUtilsException.hpp>
#include <tarkelc/util/XMLString.hpp>
#include <tarkelc/util/XMLUni.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace tarkelc;

namespace {
std::u16string u16(const XMLCh* s)
{
    // Building a std::u16string from a null pointer is undefined, so null becomes a text that can
    // be seen in the failure output.
    return s ? std::u16string(s) : std::u16string(u"<null>");
}
} // namespace

class Exceptions : public tarkelc_tests::PlatformTest {};

TEST_F(Exceptions, CodeMessageTypeAndSeverity)
{
    try {
        ThrowXML(IllegalArgumentException, XMLExcepts::IndexIsBeyondArrayBounds);
    } catch (const XMLException& e) {
        EXPECT_EQ(e.getCode(), 5);
        EXPECT_EQ(u16(e.getMessage()), u"index is beyond array bounds");
        // Here e is known only as an XMLException, so the name must come from the object that was
        // thrown.
        EXPECT_EQ(u16(e.getType()), u"IllegalArgumentException");
        EXPECT_EQ(e.getErrorType(), XMLErrorReporter::ErrFatal);
        // Searched for, not compared, because __FILE__ may carry a directory in front of the file
        // name.
        EXPECT_NE(std::string(e.getSrcFile()).find("XMLExceptionTest.cpp"), std::string::npos);
        EXPECT_GT(e.getSrcLine(), 0u);
        return;
    }
    ADD_FAILURE() << "nothing thrown";
}

TEST_F(Exceptions, TypeNamesThatDifferFromClassNames)
{
    ArrayIndexOutOfBoundsException a(__FILE__, __LINE__, XMLExcepts::IndexIsBeyondArrayBounds);
    EXPECT_EQ(u16(a.getType()), u"ArrayIndexOutofBoundsException");
    XMLPlatformUtilsException p(__FILE__, __LINE__, XMLExcepts::NULLPointer);
    EXPECT_EQ(u16(p.getType()), u"XMLPlatformException");
}

TEST_F(Exceptions, ReplacementTextsWideAndNarrow)
{
    XMLPlatformUtilsException wide(__FILE__, __LINE__, XMLExcepts::UnableToOpenFile, u"a.xml");
    EXPECT_EQ(u16(wide.getMessage()), u"unable to open file 'a.xml'");
    XMLPlatformUtilsException narrow(__FILE__, __LINE__, XMLExcepts::UnableToOpenFile, "b.xml");
    EXPECT_EQ(u16(narrow.getMessage()), u"unable to open file 'b.xml'");
    // A missing replacement text reads {null}.
    XMLPlatformUtilsException none(__FILE__, __LINE__, XMLExcepts::UnableToOpenFile,
                                   static_cast<const XMLCh*>(nullptr));
    EXPECT_EQ(u16(none.getMessage()), u"unable to open file '{null}'");
}

TEST_F(Exceptions, UnknownCodeGetsTheFallbackText)
{
    // A code without a message must still give a usable exception: the constructor falls back to a
    // fixed text and the severity is unknown.
    IllegalArgumentException e(__FILE__, __LINE__, static_cast<XMLExcepts::Codes>(9999));
    EXPECT_EQ(u16(e.getMessage()), u16(XMLUni::fgDefErrMsg));
    EXPECT_EQ(u16(e.getMessage()), u"Could not load message");
    EXPECT_EQ(e.getErrorType(), XMLErrorReporter::ErrUnknown);
}

TEST_F(Exceptions, SeverityFollowsCodeRanges)
{
    struct Case {
        int code;
        XMLErrorReporter::ErrTypes type;
    } cases[] = {
        {0, XMLErrorReporter::ErrUnknown}, {1, XMLErrorReporter::ErrWarning},
        {2, XMLErrorReporter::ErrWarning}, {3, XMLErrorReporter::ErrWarning},
        {4, XMLErrorReporter::ErrFatal},   {367, XMLErrorReporter::ErrFatal},
        {368, XMLErrorReporter::ErrError}, {369, XMLErrorReporter::ErrError},
        {370, XMLErrorReporter::ErrUnknown},
    };
    for (const Case& c : cases) {
        RuntimeException e(__FILE__, __LINE__, static_cast<XMLExcepts::Codes>(c.code));
        EXPECT_EQ(e.getErrorType(), c.type) << c.code;
    }
}

TEST_F(Exceptions, DuplicateAndCopiesOutliveTheOriginal)
{
    // Created on the heap so that it can be deleted before the copies are read; a copy that shared
    // its texts would then point at freed memory.
    auto* original = new MalformedURLException(__FILE__, 1234, XMLExcepts::UnableToOpenFile, u"x");
    // Replaces __FILE__ and 1234, so the copies made below must carry the new position.
    original->setPosition("somewhere.cpp", 77);
    XMLException* dup = original->duplicate();
    MalformedURLException copy(*original);
    IllegalArgumentException source(__FILE__, 9, XMLExcepts::UnableToOpenFile, u"y");
    IllegalArgumentException assigned(__FILE__, 1, XMLExcepts::NULLPointer);
    assigned = source;
    IllegalArgumentException& self = assigned;
    assigned = self;
    const std::u16string message = u16(original->getMessage());
    delete original;

    const XMLException* const all[] = {dup, &copy};
    for (const XMLException* e : all) {
        EXPECT_EQ(e->getCode(), XMLExcepts::UnableToOpenFile);
        EXPECT_EQ(u16(e->getMessage()), message);
        EXPECT_STREQ(e->getSrcFile(), "somewhere.cpp");
        EXPECT_EQ(e->getSrcLine(), 77u);
        EXPECT_EQ(u16(e->getType()), u"MalformedURLException");
    }
    delete dup;
    EXPECT_EQ(u16(assigned.getMessage()), u"unable to open file 'y'");
    EXPECT_EQ(assigned.getSrcLine(), 9u);
}

TEST_F(Exceptions, ExceptionTextsComeFromTheGivenManager)
{
    tarkelc_tests::CountingMemoryManager mgr;
    {
        // The manager is the last parameter, so the three unused replacement texts are filled with
        // null. The inner block destroys e before the count is checked for zero.
        IllegalArgumentException e(__FILE__, __LINE__, XMLExcepts::UnableToOpenFile, u"z", nullptr,
                                   nullptr, nullptr, &mgr);
        EXPECT_EQ(e.getMemoryManager(), &mgr);
        EXPECT_EQ(mgr.liveBlocks(), 2u);  // source file name and message
        XMLException* dup = e.duplicate();
        EXPECT_EQ(mgr.liveBlocks(), 5u);  // plus the object and its two texts
        delete dup;
    }
    EXPECT_EQ(mgr.liveBlocks(), 0u);
}

TEST_F(Exceptions, OutOfMemory)
{
    OutOfMemoryException oom;
    EXPECT_EQ(oom.getCode(), 266);
    EXPECT_EQ(u16(oom.getMessage()), u"OutOfMemory");
    EXPECT_EQ(u16(oom.getType()), u"OutOfMemory");
    EXPECT_STREQ(oom.getSrcFile(), "");
    EXPECT_EQ(oom.getSrcLine(), 0u);

    MemoryManagerImpl impl;
    // A request this large cannot be met, and the failure has to reach the caller as an
    // OutOfMemoryException, not as a null result.
    EXPECT_THROW(impl.allocate(SIZE_MAX / 2), OutOfMemoryException);
    impl.deallocate(nullptr);  // ignored
}

TEST(MsgLoaderStatics, LocaleAndNLSHome)
{
    XMLPlatformUtils::Initialize();
    // The accepted forms are two letters, or two letters, an underscore and two more. "e" is too
    // short, "en-US" has the wrong separator and "fra" has three letters; each of them leaves no
    // locale at all.
    struct Case {
        const char* given;
        const char* stored;
    } cases[] = {{"en_US", "en_US"}, {"de", "de"}, {"e", nullptr}, {"en-US", nullptr},
                 {"fra", nullptr}, {nullptr, nullptr}};
    for (const Case& c : cases) {
        XMLMsgLoader::setLocale("xx");  // a previous value is always replaced
        XMLMsgLoader::setLocale(c.given);
        if (c.stored)
            EXPECT_STREQ(XMLMsgLoader::getLocale(), c.stored);
        else
            EXPECT_EQ(XMLMsgLoader::getLocale(), nullptr) << (c.given ? c.given : "null");
    }
    XMLMsgLoader::setNLSHome("/opt/msgs");
    EXPECT_STREQ(XMLMsgLoader::getNLSHome(), "/opt/msgs");
    // Terminate drops both stored values; the getters may still be called afterwards and return
    // null.
    XMLPlatformUtils::Terminate();
    EXPECT_EQ(XMLMsgLoader::getNLSHome(), nullptr);
    EXPECT_EQ(XMLMsgLoader::getLocale(), nullptr);
}

TEST(MsgLoaderStatics, InitializeStoresLocale)
{
    // Has the same effect as setLocale and setNLSHome, but through the arguments of Initialize.
    XMLPlatformUtils::Initialize("fr_FR", "/nls");
    EXPECT_STREQ(XMLMsgLoader::getLocale(), "fr_FR");
    EXPECT_STREQ(XMLMsgLoader::getNLSHome(), "/nls");
    XMLPlatformUtils::Terminate();
}
