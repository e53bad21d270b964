// The reader manager: reader creation, the entity stack, end-of-entity
// signals, entity resolution and location reporting.
#include "ReaderTestSupport.hpp"
#include "support/PlatformTest.hpp"

#include <tarkelc/framework/XMLBuffer.hpp>
#include <tarkelc/framework/XMLEntityDecl.hpp>
#include <tarkelc/framework/XMLEntityHandler.hpp>
#include <tarkelc/framework/XMLResourceIdentifier.hpp>
#include <tarkelc/internal/EndOfEntityException.hpp>
#include <tarkelc/internal/ReaderMgr.hpp>
#include <tarkelc/framework/InputSource.hpp>
#include <tarkelc/util/MalformedURLException.hpp>
#include <tarkelc/util/RuntimeException.hpp>
#include <tarkelc/util/TranscodingException.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace tarkelc;
using namespace tarkelc_tests;

namespace {

// An input source over bytes in memory.
class TestSource : public InputSource {
public:
    // With noStream set the source stands for one that cannot be opened. streamDeleted is passed
    // on to the stream, so a test can see when the stream is destroyed.
    TestSource(Bytes data, const XMLCh* sysId, bool* streamDeleted = nullptr, bool noStream = false)
        : InputSource(sysId), fData(std::move(data)), fStreamDeleted(streamDeleted), fNoStream(noStream)
    {
    }

    // A call makes a new stream over its own copy of the bytes, so the source can be opened again
    // or destroyed while a stream is still being read. The caller has to delete the stream.
    BinInputStream* makeStream() const override
    {
        if (fNoStream)
            return nullptr;
        // The empty block list puts no limit on a read except the caller's buffer.
        return new ChunkedStream(fData, {}, fStreamDeleted);
    }

private:
    Bytes fData;
    // Not owned. The stream's destructor writes through it, so the bool has to outlive the stream.
    bool* fStreamDeleted;
    bool fNoStream;
};

class TestEntity : public XMLEntityDecl {
public:
    // The manager hands this same object back from getCurrentEntity and in its end-of-entity
    // signals, so the tests compare addresses and not just names.
    TestEntity(const XMLCh* name, const XMLCh* value, bool external) : XMLEntityDecl(name, value)
    {
        setIsExternal(external);
    }
};

// Answers resolution requests from preset fields and notes what it was asked. The strings are
// copied during the call, so a test can check them after createReader has returned.
class RecordingHandler : public XMLEntityHandler {
public:
    void endInputSource(const InputSource&) override {}
    // Expands one exact id, and does so only when fExpandTo is set. Otherwise toFill stays
    // untouched and false tells the manager to go on with the id it was given.
    bool expandSystemId(const XMLCh* const systemId, XMLBuffer& toFill) override
    {
        if (!fExpandTo.empty() && XMLString::equals(systemId, fExpandFrom.c_str())) {
            toFill.set(fExpandTo.c_str());
            return true;
        }
        return false;
    }
    void resetEntities() override {}
    InputSource* resolveEntity(XMLResourceIdentifier* id) override
    {
        ++fCalls;
        fType = id->getResourceIdentifierType();
        // A null field is recorded as "(null)", which keeps it apart from an empty one: the
        // namespace check below expects an empty string, not a null.
        fSystemId = id->getSystemId() ? id->getSystemId() : u"(null)";
        fPublicId = id->getPublicId() ? id->getPublicId() : u"(null)";
        fBaseURI = id->getBaseURI() ? id->getBaseURI() : u"(null)";
        fNameSpace = id->getNameSpace() ? id->getNameSpace() : u"(null)";
        fLocator = id->getLocator();
        // No preset answer means the request is declined, which leaves the manager with default
        // resolution if that is allowed. An entity with empty text therefore cannot be supplied
        // through fAnswer.
        if (fAnswer.empty())
            return nullptr;
        // The source repeats the requested id, so the reader built from it reports the id as the
        // handler saw it, after cleaning and expansion. Whoever called createReader gets this
        // source through its src argument and deletes it.
        return new TestSource(fAnswer, id->getSystemId());
    }
    void startInputSource(const InputSource&) override {}

    std::u16string fExpandFrom, fExpandTo;
    Bytes fAnswer;
    int fCalls = 0;
    // Starts with a type the tests do not expect, so the check for ExternalEntityResource cannot
    // pass unless resolveEntity was called.
    XMLResourceIdentifier::ResourceIdentifierType fType = XMLResourceIdentifier::SchemaGrammarResource;
    std::u16string fSystemId, fPublicId, fBaseURI, fNameSpace;
    const Locator* fLocator = nullptr;
};

class ReaderMgrTest : public PlatformTest {
protected:
    // Pushes the primary document reader.
    XMLReader* pushPrimary(const char* text, const XMLCh* sysId = u"/docs/primary.xml")
    {
        // This source is destroyed when the helper returns while the reader stays on the stack, so
        // later reads and location queries have to work without it.
        TestSource src(ascii(text), sysId);
        XMLReader* reader = fMgr.createReader(src, true, XMLReader::NonLiteral, XMLReader::GeneralEntity,
                                              XMLReader::External);
        EXPECT_NE(reader, nullptr);
        // The primary is pushed with a null entity, which is why getCurrentEntity returns null at
        // depth 1. After a successful push the tests no longer delete the reader.
        EXPECT_TRUE(fMgr.pushReader(reader, nullptr));
        return reader;
    }

    // Builds the reader from the entity's own name and value, then pushes it together with that
    // entity. The returned pointer is for checks and settings; the caller must not delete it.
    XMLReader* pushInternal(TestEntity& entity)
    {
        XMLReader* reader = fMgr.createIntEntReader(entity.getName(), XMLReader::NonLiteral,
                                                    XMLReader::GeneralEntity, entity.getValue(),
                                                    entity.getValueLen(), false);
        EXPECT_TRUE(fMgr.pushReader(reader, &entity));
        return reader;
    }

    // Reads characters until the next end-of-entity signal or the end of all
    // input; an end is written as '|'.
    std::u16string readWithSignals()
    {
        // Signals are written into the text in the order they arrive. If B ends as the last thing
        // in A and both ends are signalled, "c|B||A|y" comes out: B closes first, then A, then the
        // outer text goes on.
        std::u16string out;
        while (true) {
            try {
                // The manager has already popped the ended reader when it throws, so simply
                // calling again continues in the reader below. Without that pop this loop would
                // never finish.
                const XMLCh ch = fMgr.getNextChar();
                if (!ch)
                    return out;
                out += ch;
            } catch (const EndOfEntityException& e) {
                out += u'|';
                out += e.getEntity()->getName();
                out += u'|';
            }
        }
    }

    ReaderMgr fMgr;
};

TEST_F(ReaderMgrTest, LocationBeforeAnyDocumentIsEmpty)
{
    // With an empty stack the queries still give defined answers: empty strings, zero positions,
    // and a zero character for both reading and peeking.
    ReaderMgr::LastExtEntityInfo info;
    fMgr.getLastExtEntityInfo(info);
    EXPECT_STREQ(narrow(info.systemId).c_str(), "");
    EXPECT_STREQ(narrow(info.publicId).c_str(), "");
    EXPECT_EQ(info.lineNumber, 0u);
    EXPECT_EQ(info.colNumber, 0u);
    // Goes through the base interface, the view of the manager that an entity handler gets from
    // its resource identifier.
    const Locator& locator = fMgr;
    // The id must be an empty string and not null. The assertion also protects the dereference
    // that follows.
    ASSERT_NE(locator.getSystemId(), nullptr);
    EXPECT_EQ(*locator.getSystemId(), 0);
    EXPECT_EQ(locator.getLineNumber(), 0u);
    EXPECT_EQ(locator.getColumnNumber(), 0u);
    EXPECT_EQ(fMgr.getReaderDepth(), 0u);
    EXPECT_EQ(fMgr.getNextChar(), 0);
    EXPECT_EQ(fMgr.peekNextChar(), 0);
    EXPECT_TRUE(fMgr.atEOF());
}

TEST_F(ReaderMgrTest, CreatesReadersFromSources)
{
    TestSource plain(ascii("<a/>"), u"a.xml");
    XMLReader* first = fMgr.createReader(plain, true, XMLReader::NonLiteral, XMLReader::GeneralEntity,
                                         XMLReader::External);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(narrow(first->getSystemId()), "a.xml");
    EXPECT_EQ(narrow(first->getEncodingStr()), "UTF-8");

    TestSource latin(ascii("<a/>"), u"b.xml");
    // The encoding name is given in lower case but reported as "LATIN1", so the reader stores it
    // in upper case.
    latin.setEncoding(u"latin1");
    XMLReader* second = fMgr.createReader(latin, true, XMLReader::NonLiteral, XMLReader::GeneralEntity,
                                          XMLReader::External);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(narrow(second->getEncodingStr()), "LATIN1");
    // The call reports success although nothing changes, so a conflicting declaration is no error
    // once the source has fixed the encoding.
    EXPECT_TRUE(second->setEncoding(u"UTF-16"));  // forced: the declaration does not count
    EXPECT_EQ(narrow(second->getEncodingStr()), "LATIN1");
    // Numbers differ even between readers that were never pushed; cleanStackBackTo relies on them
    // to find its target.
    EXPECT_NE(first->getReaderNum(), second->getReaderNum());
    // Neither reader was pushed, so both still belong to the test.
    delete first;
    delete second;

    // A source that yields no stream gives a null reader, not an exception. An unknown encoding,
    // tested next, does throw.
    TestSource missing(ascii(""), u"missing.xml", nullptr, true);
    EXPECT_EQ(fMgr.createReader(missing, true, XMLReader::NonLiteral, XMLReader::GeneralEntity,
                                XMLReader::External),
              nullptr);
}

TEST_F(ReaderMgrTest, StreamIsDeletedWhenTheReaderCannotBeBuilt)
{
    bool deleted = false;
    TestSource bad(ascii("<a/>"), u"bad.xml", &deleted);
    bad.setEncoding(u"NO-SUCH-CHARSET-X");
    // When construction throws, no reader exists to delete the stream, so createReader has to free
    // it itself. The flag is how the test sees that this happened.
    EXPECT_THROW(fMgr.createReader(bad, true, XMLReader::NonLiteral, XMLReader::GeneralEntity,
                                   XMLReader::External),
                 TranscodingException);
    EXPECT_TRUE(deleted);
}

TEST_F(ReaderMgrTest, InternalEntityTextIsReadThenThePrimaryContinues)
{
    // The line feed comes after the point where the entity is pushed, so the line number may
    // change only once reading is back in the primary.
    pushPrimary("x\ny");
    EXPECT_EQ(fMgr.getNextChar(), u'x');
    EXPECT_EQ(fMgr.getReaderDepth(), 1u);

    TestEntity ent(u"ent", u"a\rb", false);
    XMLReader* entReader = pushInternal(ent);
    EXPECT_EQ(fMgr.getReaderDepth(), 2u);
    EXPECT_EQ(fMgr.getCurrentEntity(), &ent);
    EXPECT_EQ(fMgr.getCurrentReaderNum(), entReader->getReaderNum());
    EXPECT_EQ(narrow(entReader->getPublicId()), "ent");
    // An internal entity has no system id of its own, so location queries have to look further
    // down the stack.
    EXPECT_EQ(entReader->getSystemId(), nullptr);

    EXPECT_EQ(fMgr.getNextChar(), u'a');
    EXPECT_EQ(fMgr.getNextChar(), u'\r');  // internal text keeps its CR
    // Inside the entity, locations are those of the primary document.
    EXPECT_EQ(narrow(fMgr.getSystemId()), "/docs/primary.xml");
    EXPECT_EQ(fMgr.getLineNumber(), 1u);
    // Only 'x' has been read from the primary, which puts its next column at 2. The 'a' and CR
    // taken from the entity do not move it.
    EXPECT_EQ(fMgr.getColumnNumber(), 2u);
    EXPECT_EQ(narrow(fMgr.getCurrentEncodingStr()), "UTF-8");

    EXPECT_EQ(fMgr.getNextChar(), u'b');
    // The entity is used up at this point, but the primary below it still has input, so this is
    // not the end.
    EXPECT_FALSE(fMgr.atEOF());
    EXPECT_EQ(fMgr.getNextChar(), u'\n');  // popped back without a signal
    EXPECT_EQ(fMgr.getReaderDepth(), 1u);
    EXPECT_EQ(fMgr.getCurrentEntity(), nullptr);
    EXPECT_EQ(fMgr.getLineNumber(), 2u);
    EXPECT_EQ(fMgr.getNextChar(), u'y');
    EXPECT_EQ(fMgr.getNextChar(), 0);
    EXPECT_TRUE(fMgr.atEOF());
}

TEST_F(ReaderMgrTest, EndOfEntitySignals)
{
    // The same text is read under three settings. throwEOE switches signals on for the whole
    // manager, readerThrows for B's reader alone.
    struct Case {
        const char* name;
        bool throwEOE;
        bool readerThrows;
        const char16_t* expected;
    } cases[] = {
        {"no signals", false, false, u"cy"},
        // The end of the primary document is never signalled.
        {"manager flag", true, false, u"c|B||A|y"},
        {"reader flag on B only", false, true, u"c|B|y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the stack and the signal flag left by the previous case, so it has to come before
        // setThrowEOE.
        fMgr.reset();
        fMgr.setThrowEOE(c.throwEOE);
        pushPrimary("xy");
        EXPECT_EQ(fMgr.getNextChar(), u'x');
        TestEntity a(u"A", u"ab", false);
        TestEntity b(u"B", u"c", false);
        pushInternal(a);
        EXPECT_EQ(fMgr.getNextChar(), u'a');
        // A is read to its end before B is pushed. When B ends, the reader below is already
        // exhausted too, so one getNextChar call may have to pop both.
        EXPECT_EQ(fMgr.getNextChar(), u'b');
        // A reference that is the last thing in A.
        XMLReader* bReader = pushInternal(b);
        // This setting works without the manager flag. It covers B alone, so A then ends silently
        // and the result is "c|B|y".
        bReader->setThrowAtEnd(c.readerThrows);
        EXPECT_EQ(readWithSignals(), c.expected);
    }
}

TEST_F(ReaderMgrTest, SignalCarriesTheEntityAndItsReaderNumber)
{
    fMgr.setThrowEOE(true);
    EXPECT_TRUE(fMgr.getThrowEOE());
    pushPrimary("z");
    TestEntity ent(u"e", u"q", false);
    XMLReader* reader = pushInternal(ent);
    // Saved while the reader is still on the stack, because the pop comes before the signal is
    // caught.
    const XMLSize_t num = reader->getReaderNum();
    EXPECT_EQ(fMgr.getNextChar(), u'q');
    try {
        // Peeking also pops an exhausted reader and raises the signal, although it consumes no
        // character.
        fMgr.peekNextChar();
        FAIL() << "expected EndOfEntityException";
    } catch (const EndOfEntityException& e) {
        EXPECT_EQ(e.getEntity(), &ent);
        EXPECT_EQ(e.getReaderNum(), num);
        // The entity's reader number has to survive copying of the exception.
        EndOfEntityException copy(e);
        EXPECT_EQ(copy.getReaderNum(), num);
    }
    // The signal was given once and the reader is gone, so the same call now sees the primary's
    // 'z'.
    EXPECT_EQ(fMgr.peekNextChar(), u'z');
    fMgr.reset();
    EXPECT_FALSE(fMgr.getThrowEOE());
}

TEST_F(ReaderMgrTest, RecursivePushIsRefused)
{
    pushPrimary("x");
    TestEntity a(u"A", u"1", false);
    TestEntity b(u"B", u"2", false);
    // A different object with the same name as a, so a refusal shows that names are compared, not
    // addresses.
    TestEntity aAgain(u"A", u"3", false);
    pushInternal(a);
    // The current entity is not on the stack yet: a direct self-reference is
    // expanded once more before the stack sees it.
    XMLReader* self = fMgr.createIntEntReader(u"A", XMLReader::NonLiteral, XMLReader::GeneralEntity,
                                              u"1", 1, true);
    EXPECT_TRUE(fMgr.pushReader(self, &a));
    pushInternal(b);
    // The four are the primary, A twice and B.
    EXPECT_EQ(fMgr.getReaderDepth(), 4u);

    bool deleted = false;
    TestSource src(ascii("3"), u"again.xml", &deleted);
    // A reader with a stream of its own, so the deleted flag can show what happens to it on
    // refusal.
    XMLReader* again = fMgr.createReader(src, false, XMLReader::NonLiteral, XMLReader::GeneralEntity,
                                         XMLReader::External);
    // A is no longer the current entity but lies below B, where the recursion check finds it.
    EXPECT_FALSE(fMgr.pushReader(again, &aAgain));
    // A refused reader is deleted by pushReader along with its stream, so again must not be used
    // or deleted after this.
    EXPECT_TRUE(deleted);
    EXPECT_EQ(fMgr.getReaderDepth(), 4u);
    EXPECT_EQ(fMgr.getCurrentEntity(), &b);
}

TEST_F(ReaderMgrTest, CleanStackBackToAReader)
{
    XMLReader* primary = pushPrimary("x");
    const XMLSize_t primaryNum = primary->getReaderNum();
    TestEntity a(u"A", u"1", false);
    TestEntity b(u"B", u"2", false);
    pushInternal(a);
    pushInternal(b);
    try {
        // No reader here has this number, so the search pops one reader after another and throws
        // only when nothing is left to pop above the primary.
        fMgr.cleanStackBackTo(9999);
        FAIL() << "expected RuntimeException";
    } catch (const RuntimeException& e) {
        EXPECT_EQ(e.getCode(), XMLExcepts::ReaderIdNotFound);
    }
    EXPECT_EQ(fMgr.getReaderDepth(), 1u);  // everything was unwound looking for it

    // The unwinding took A and B off the stack, so pushing them again is not seen as recursion.
    pushInternal(a);
    pushInternal(b);
    fMgr.cleanStackBackTo(primaryNum);
    EXPECT_EQ(fMgr.getReaderDepth(), 1u);
    // The target reader itself stays on the stack with its unread text, which is why 'x' can still
    // be read.
    EXPECT_EQ(fMgr.getCurrentReader(), primary);
    EXPECT_EQ(fMgr.getNextChar(), u'x');
}

TEST_F(ReaderMgrTest, CharacterOperationsCrossEntityEnds)
{
    pushPrimary("  tail; rest");
    TestEntity ent(u"ent", u"ab  ", false);
    pushInternal(ent);

    XMLBuffer buf(1023);
    // Stops in front of the found character without taking it, so the space is still there for the
    // next check.
    EXPECT_EQ(fMgr.skipUntilIn(u" "), u' ');
    EXPECT_TRUE(fMgr.lookingAtSpace());
    bool skipped = false;
    fMgr.skipPastSpaces(skipped, false);  // the entity's spaces, then the primary's
    EXPECT_TRUE(skipped);
    EXPECT_EQ(fMgr.getReaderDepth(), 1u);
    EXPECT_TRUE(fMgr.lookingAtChar(u't'));
    // Skips "tail" and again stops before the match; the ';' is taken by skippedChar on the next
    // line.
    EXPECT_EQ(fMgr.skipUntilInOrWS(u";"), u';');
    EXPECT_TRUE(fMgr.skippedChar(u';'));
    fMgr.getSpaces(buf);
    EXPECT_EQ(narrow(buf.getRawBuffer()), " ");
    // The buffer still holds the space from getSpaces, yet the result is "rest" alone: getName
    // replaces the content and does not append.
    ASSERT_TRUE(fMgr.getName(buf));
    EXPECT_EQ(narrow(buf.getRawBuffer()), "rest");
    EXPECT_FALSE(fMgr.skippedSpace());
    // Zero means that the end of all input came before a match.
    EXPECT_EQ(fMgr.skipUntilIn(u"x"), 0);
    EXPECT_TRUE(fMgr.atEOF());
}

TEST_F(ReaderMgrTest, SkipsAndMatchesReachThroughExhaustedEntities)
{
    pushPrimary("'q\" x>y");
    TestEntity quote(u"q", u"", false);
    pushInternal(quote);  // empty text: the first operation pops it
    XMLCh ch = 0;
    // The quote comes from the primary, since the empty entity is popped first. The character
    // found is returned through ch.
    EXPECT_TRUE(fMgr.skipIfQuote(ch));
    EXPECT_EQ(ch, u'\'');
    // Skips 'q' and the closing double quote. The argument alone decides where the string ends,
    // whichever quote opened it.
    fMgr.skipQuotedString(u'"');
    EXPECT_TRUE(fMgr.skippedSpace());
    // Takes 'x' and the '>' itself, unlike the skipUntil calls, which stop before their match.
    fMgr.skipPastChar(u'>');
    EXPECT_EQ(fMgr.peekNextChar(), u'y');
    fMgr.skipToChar(u'!');  // not there: to the end of all input
    EXPECT_TRUE(fMgr.atEOF());
    EXPECT_FALSE(fMgr.skippedChar(u'y'));
}

TEST_F(ReaderMgrTest, NameOperationsStayInTheCurrentReader)
{
    pushPrimary("tail");
    TestEntity ent(u"ent", u"p:q", false);
    pushInternal(ent);
    XMLBuffer buf(1023);
    // Old content that getQName has to remove; otherwise the result would be "junkp:q".
    buf.append(u"junk");
    int colon = -5;
    ASSERT_TRUE(fMgr.getQName(buf, colon));
    EXPECT_EQ(narrow(buf.getRawBuffer()), "p:q");
    // The index of the colon within the name, counted from zero: in "p:q" it is 1.
    EXPECT_EQ(colon, 1);
    // The entity is exhausted; the name scan does not reach into the primary.
    EXPECT_FALSE(fMgr.getName(buf));
    // A failed scan also leaves the buffer empty, so the earlier "p:q" is gone.
    EXPECT_EQ(buf.getLen(), 0u);
    EXPECT_FALSE(fMgr.skippedString(u"tail"));
    // Unlike the name scans, getNextChar pops the exhausted entity. It takes the 't', which leaves
    // "ail" for the name token.
    EXPECT_EQ(fMgr.getNextChar(), u't');
    ASSERT_TRUE(fMgr.getNameToken(buf));
    EXPECT_EQ(narrow(buf.getRawBuffer()), "ail");
}

TEST_F(ReaderMgrTest, ParameterEntityOutsideALiteral)
{
    pushPrimary("x");
    EXPECT_FALSE(fMgr.isScanningPERefOutOfLiteral());
    TestEntity pe(u"pe", u"v", false);
    XMLReader* reader = fMgr.createIntEntReader(u"pe", XMLReader::NonLiteral, XMLReader::ParameterEntity,
                                                u"v", 1, true);
    ASSERT_TRUE(fMgr.pushReader(reader, &pe));
    EXPECT_TRUE(fMgr.isScanningPERefOutOfLiteral());
    // Outside a literal, XML pads the replacement text of a parameter entity with one space on
    // each side, so "v" is read as " v ".
    EXPECT_EQ(fMgr.getNextChar(), u' ');
    EXPECT_EQ(fMgr.getNextChar(), u'v');
    EXPECT_EQ(fMgr.getNextChar(), u' ');
    EXPECT_EQ(fMgr.getNextChar(), u'x');
}

TEST_F(ReaderMgrTest, XMLVersionReachesCurrentAndLaterReaders)
{
    // The bytes C2 85 are U+0085 in UTF-8. The hex escape ends before the 'x', which is not a hex
    // digit.
    XMLReader* primary = pushPrimary("\xC2\x85x");
    // Set before the first read, so that the reader already treats NEL as a line end when it
    // reaches it.
    fMgr.setXMLVersion(XMLReader::V1_1);
    EXPECT_EQ(primary->getXMLVersion(), XMLReader::V1_1);
    EXPECT_EQ(fMgr.getNextChar(), u'\n');  // NEL is a line end in 1.1
    TestEntity ent(u"e", u"z", false);
    // Created after the change, so its version comes from the manager and not from a call on the
    // reader.
    XMLReader* entReader = pushInternal(ent);
    EXPECT_EQ(entReader->getXMLVersion(), XMLReader::V1_1);
}

// ---------------------------------------------------------------------------
//  External entities
// ---------------------------------------------------------------------------
TEST_F(ReaderMgrTest, EntityHandlerResolvesWithACleanedId)
{
    RecordingHandler handler;
    handler.fAnswer = ascii("ext text");
    fMgr.setEntityHandler(&handler);
    pushPrimary("x");

    InputSource* src = nullptr;
    // The 0xFFFF units are marks inside the id. They have to be gone before the handler sees it,
    // giving "ent.xml".
    const XMLCh marked[] = {u'e', 0xFFFF, u'n', u't', u'.', 0xFFFF, u'x', u'm', u'l', 0};
    XMLReader* reader = fMgr.createReader(marked, u"-//PUB", false, XMLReader::NonLiteral,
                                          XMLReader::GeneralEntity, XMLReader::External, src);
    ASSERT_NE(reader, nullptr);
    ASSERT_NE(src, nullptr);
    EXPECT_EQ(handler.fCalls, 1);
    EXPECT_EQ(handler.fType, XMLResourceIdentifier::ExternalEntityResource);
    EXPECT_EQ(handler.fSystemId, u"ent.xml");
    EXPECT_EQ(handler.fPublicId, u"-//PUB");
    // No base was passed, so the manager supplies the system id of the current external entity,
    // here the primary.
    EXPECT_EQ(handler.fBaseURI, u"/docs/primary.xml");
    EXPECT_EQ(handler.fNameSpace, u"");
    EXPECT_EQ(handler.fLocator, static_cast<const Locator*>(&fMgr));
    // createReader does not push: the current reader is still the primary until pushReader is
    // called.
    EXPECT_NE(reader->getReaderNum(), fMgr.getCurrentReaderNum());
    TestEntity ext(u"ext", u"", true);
    ASSERT_TRUE(fMgr.pushReader(reader, &ext));
    EXPECT_EQ(fMgr.getNextChar(), u'e');
    // An external entity reports its own position.
    EXPECT_EQ(narrow(fMgr.getSystemId()), "ent.xml");
    EXPECT_EQ(fMgr.getColumnNumber(), 2u);
    // So does an internal entity referenced from it.
    TestEntity inner(u"inner", u"zz", false);
    pushInternal(inner);
    EXPECT_EQ(fMgr.getNextChar(), u'z');
    EXPECT_EQ(narrow(fMgr.getSystemId()), "ent.xml");
    // Reading 'z' from inner leaves the column at 2, the place in ent.xml reached after its 'e'.
    EXPECT_EQ(fMgr.getColumnNumber(), 2u);
    const XMLEntityDecl* found = nullptr;
    // The search passes over inner at the top and returns the nearest external entity together
    // with its reader.
    EXPECT_EQ(fMgr.getLastExtEntity(found), reader);
    EXPECT_EQ(found, &ext);
    // The reader is still on the stack here, so it must not need the source once it has been
    // built.
    delete src;

    // An expanded id replaces the given one; a given base URI goes to the handler unchanged.
    handler.fExpandFrom = u"short";
    handler.fExpandTo = u"http://example.org/long.ent";
    reader = fMgr.createReader(u"http://base.example/", u"short", nullptr, false, XMLReader::NonLiteral,
                               XMLReader::GeneralEntity, XMLReader::External, src);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(handler.fSystemId, u"http://example.org/long.ent");
    EXPECT_EQ(handler.fBaseURI, u"http://base.example/");
    // This second reader was never pushed, so the test deletes it, along with its source.
    delete reader;
    delete src;
}

TEST_F(ReaderMgrTest, NoReaderWhenDefaultResolutionIsDisabled)
{
    RecordingHandler handler;
    fMgr.setEntityHandler(&handler);
    pushPrimary("x");
    TestSource placeholder(ascii(""), u"placeholder");
    // A non-null start value, so the null check below shows that createReader clears src when it
    // finds no source.
    InputSource* src = &placeholder;
    XMLReader* reader = fMgr.createReader(u"nowhere.ent", nullptr, false, XMLReader::NonLiteral,
                                          XMLReader::GeneralEntity, XMLReader::External, src, true, 100,
                                          true);
    EXPECT_EQ(reader, nullptr);
    EXPECT_EQ(src, nullptr);
    // The handler is still asked once. It has no preset answer, and with no default to fall back
    // on there is no reader.
    EXPECT_EQ(handler.fCalls, 1);
}

class TempDir {
public:
    TempDir()
    {
        // mkdtemp replaces the X characters in place, so it needs a writable array and not a
        // string literal.
        char tmpl[] = "/tmp/tarkelc_readermgr_XXXXXX";
        fPath = mkdtemp(tmpl);
    }
    ~TempDir()
    {
        // The files go first, because rmdir removes only an empty directory. Files not made
        // through write are not in this list.
        for (const auto& f : fFiles)
            std::remove(f.c_str());
        rmdir(fPath.c_str());
    }
    std::string write(const std::string& name, const std::string& content)
    {
        const std::string path = fPath + "/" + name;
        // The temporary stream is closed at the end of this statement, so the content is on disk
        // before the path is returned.
        std::ofstream(path, std::ios::binary) << content;
        fFiles.push_back(path);
        return path;
    }
    std::string fPath;
    std::vector<std::string> fFiles;
};

std::u16string widen(const std::string& s)
{
    // Turns a char into one UTF-16 unit without decoding, which is right for ASCII paths only.
    return std::u16string(s.begin(), s.end());
}

TEST_F(ReaderMgrTest, DefaultResolutionOpensALocalFileRelativeToTheEntity)
{
    TempDir dir;
    const std::string primaryPath = dir.write("primary.xml", "x");
    dir.write("sub ent.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>file");
    const std::u16string primaryId = widen(primaryPath);
    // The reader takes its text from memory; the path matters only as the base for relative ids.
    pushPrimary("x", primaryId.c_str());

    InputSource* src = nullptr;
    // No handler is set, so the id is resolved against the primary's path. "%20" has to become a
    // space, or the file "sub ent.xml" would not be found.
    XMLReader* reader = fMgr.createReader(u"sub%20ent.xml", nullptr, false, XMLReader::NonLiteral,
                                          XMLReader::GeneralEntity, XMLReader::External, src);
    ASSERT_NE(reader, nullptr);
    ASSERT_NE(src, nullptr);
    EXPECT_EQ(std::u16string(src->getSystemId()), widen(dir.fPath + "/sub ent.xml"));
    std::u16string text;
    XMLCh ch;
    while (reader->getNextChar(ch))
        text += ch;
    // A bare reader hands out the XML declaration as ordinary text and does not consume it.
    EXPECT_EQ(text, u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>file");
    delete reader;
    delete src;

    // A missing file gives a source but no reader.
    reader = fMgr.createReader(u"absent.xml", nullptr, false, XMLReader::NonLiteral,
                               XMLReader::GeneralEntity, XMLReader::External, src);
    EXPECT_EQ(reader, nullptr);
    // The source is set even though opening failed, so the caller has to delete it in this case
    // too.
    ASSERT_NE(src, nullptr);
    delete src;

    // Strict URI conformance refuses the relative, base-less id.
    fMgr.reset();
    pushPrimary("x", u"");
    fMgr.setStandardUriConformant(true);
    EXPECT_THROW(fMgr.createReader(u"sub ent.xml", nullptr, false, XMLReader::NonLiteral,
                                   XMLReader::GeneralEntity, XMLReader::External, src),
                 MalformedURLException);
}

} // namespace
