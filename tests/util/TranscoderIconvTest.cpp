// The code pages served through iconv: each encoding decodes and encodes a
// text in the script it serves (the bytes made by iconv here, at test time),
// reports a bad sequence with its bytes after delivering what came before it,
// and leaves a character cut short for the next call.
#include "TranscoderTestHelpers.hpp"

#include <tarkelc/framework/MemBufFormatTarget.hpp>
#include <tarkelc/framework/MemBufInputSource.hpp>
#include <tarkelc/framework/XMLFormatter.hpp>
#include <tarkelc/sax/DefaultHandler.hpp>
#include <tarkelc/sax/SAXParseException.hpp>
#include <tarkelc/sax/SAX2XMLReader.hpp>
#include <tarkelc/sax/XMLReaderFactory.hpp>
#include <tarkelc/util/TranscodingException.hpp>
#include <tarkelc/util/Transcoders/Iconv/IconvTableTranscoder.hpp>
#include <tarkelc/util/Transcoders/Iconv/IconvTranscoder.hpp>
#include <tarkelc/util/XMLUCS4Transcoder.hpp>

#include <cstring>
#include <string>

using namespace transcoder_test;

namespace {

using CodePages = TranscoderTest;

enum class Kind { Table, Iconv, UCS4 };

struct Row {
    const char* name;
    Kind kind;
    const char* text;   // UTF-8
    const char* bad;    // a sequence the encoding refuses, or null
    const char* badHex; // how the error shows it
    const char* cut;    // a character's first bytes, or null
};

const Row kRows[] = {
    {"ISO-8859-2", Kind::Table, "Zażółć gęślą jaźń", nullptr, nullptr, nullptr},
    {"iso-8859-3", Kind::Table, "Ħ ĉ ġ ŭ", "\xA5", "A5", nullptr},
    {"ISO-8859-5", Kind::Table, "Съешь же ещё этих булок", nullptr, nullptr, nullptr},
    {"ISO-8859-7", Kind::Table, "Ξεσκεπάζω την ψυχοφθόρα", "\xFF", "FF", nullptr},
    {"ISO-8859-15", Kind::Table, "€ œ Ÿ", nullptr, nullptr, nullptr},
    {"windows-1250", Kind::Table, "Příliš žluťoučký kůň", "\x81", "81", nullptr},
    {"CP1252", Kind::Table, "€ “café” naïve", "\x81", "81", nullptr},
    {"windows-1251", Kind::Table, "Широкая электрификация", "\x98", "98", nullptr},
    {"windows-1256", Kind::Table, "مرحبا بالعالم", nullptr, nullptr, nullptr},
    {"KOI8-R", Kind::Table, "Съешь же ещё", nullptr, nullptr, nullptr},
    {"IBM-1141", Kind::Table, "Grüße aus Köln € 100", nullptr, nullptr, nullptr},
    {"Shift_JIS", Kind::Iconv, "日本語のテキスト、カタカナ ｶﾀｶﾅ", "\x81\x20", "8120", "\x82"},
    {"EUC-JP", Kind::Iconv, "日本語のテキスト ｶﾀｶﾅ 丂", "\xA4\x20", "A420", "\x8F\xB0"},
    {"EUC-KR", Kind::Iconv, "한국어 텍스트", "\xB0\x20", "B020", "\xB0"},
    {"GB2312", Kind::Iconv, "中文文本", "\xB0\x20", "B020", "\xB0"},
    {"GB18030", Kind::Iconv, "中文 € 😀 ﬀ", "\x81\x30\x20\x20", "8130", "\x81\x30\x81"},
    {"Big5", Kind::Iconv, "繁體中文", "\xA4\x20", "A420", "\xA4"},
    // Shift states: each character is found one call at a time.
    {"ISO-2022-JP", Kind::Iconv, "abc 日本語 def", "\x80", "80", nullptr},
    // A character that decodes to two code points.
    {"EUC-JISX0213", Kind::Iconv, "か\u309A が", nullptr, nullptr, nullptr},
    // Units of two and four bytes under iconv's own names.
    {"UTF16LE", Kind::Iconv, "UTF-16 😀 é", nullptr, nullptr, nullptr},
    {"WCHAR_T", Kind::Iconv, "UCS-4 😀 é", nullptr, nullptr, nullptr},
    {"UTF-32BE", Kind::UCS4, "UTF-32 😀", nullptr, nullptr, nullptr},
    {"utf-32le", Kind::UCS4, "UTF-32 😀", nullptr, nullptr, nullptr},
};

Bytes bytesOf(const char* s)
{
    return Bytes(s, s + std::strlen(s));
}

Units unitsOf(const char* utf8)
{
    Bytes le;
    EXPECT_TRUE(iconvConvert("UTF-8", "UTF-16LE", bytesOf(utf8), le));
    return bytesLEToUnits(le);
}

Units wide(const char* s)
{
    return Units(s, s + std::strlen(s));
}

std::unique_ptr<XMLTranscoder> makeNamed(const char* name)
{
    XMLTransService::Codes res = XMLTransService::InternalFailure;
    std::unique_ptr<XMLTranscoder> t(
        XMLPlatformUtils::fgTransService->makeNewTranscoderFor(name, res, 1024));
    EXPECT_EQ(res, XMLTransService::Ok) << name;
    return t;
}

TEST_F(CodePages, EachEncodingDecodesEncodesAndRefusesItsBadSequences)
{
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        auto t = makeNamed(row.name);
        ASSERT_NE(t, nullptr);
        switch (row.kind) {
        case Kind::Table:
            EXPECT_NE(dynamic_cast<IconvTableTranscoder*>(t.get()), nullptr);
            break;
        case Kind::Iconv:
            EXPECT_NE(dynamic_cast<IconvTranscoder*>(t.get()), nullptr);
            break;
        case Kind::UCS4:
            EXPECT_NE(dynamic_cast<XMLUCS4Transcoder*>(t.get()), nullptr);
            break;
        }
        // A code page keeps the name as given.
        if (row.kind != Kind::UCS4) {
            EXPECT_EQ(Units(t->getEncodingName()), wide(row.name));
        }

        const Units text = unitsOf(row.text);
        Bytes encoded;
        ASSERT_TRUE(iconvConvert("UTF-8", row.name, bytesOf(row.text), encoded));

        // Whole, and in calls of a few units, which cut the input at every
        // place (a surrogate pair needs room for both units).
        for (XMLSize_t block : {4096, 3, 2}) {
            SCOPED_TRACE(block);
            const Decoded d = decodeAll(*t, encoded, block);
            EXPECT_EQ(d.units, text);
            EXPECT_EQ(d.bytesUsed, encoded.size());
            XMLSize_t total = 0;
            for (unsigned char s : d.sizes)
                total += s;
            EXPECT_EQ(total, encoded.size());
        }
        // Each character's size is what iconv makes of it alone (the encodings
        // with shift states put their escapes on the next character instead).
        if (row.kind != Kind::UCS4 && std::strcmp(row.name, "ISO-2022-JP") != 0) {
            const Decoded d = decodeAll(*t, encoded);
            XMLSize_t at = 0;
            for (XMLSize_t i = 0; i < d.units.size(); ++i) {
                if (!d.sizes[i])
                    continue;
                XMLSize_t n = 1;
                while (i + n < d.units.size() && !d.sizes[i + n])
                    ++n;
                Bytes one;
                ASSERT_TRUE(iconvConvert("UTF-16LE", row.name, unitsToBytesLE(d.units.substr(i, n)), one));
                if (one.size() == d.sizes[i])
                    EXPECT_TRUE(std::equal(one.begin(), one.end(), encoded.begin() + static_cast<long>(at)));
                else if (std::strcmp(row.name, "EUC-JISX0213") != 0)
                    ADD_FAILURE() << "size " << unsigned(d.sizes[i]) << " at unit " << i;
                at += d.sizes[i];
            }
        }

        EXPECT_EQ(encodeAll(*t, text), encoded);
        // In short calls, each of which returns to the initial shift state.
        EXPECT_EQ(decodeAll(*t, encodeAll(*t, text, XMLTranscoder::UnRep_Throw, 5)).units, text);
        EXPECT_TRUE(t->canTranscodeTo(text[0]));

        if (row.bad) {
            // The characters before the sequence come out first; the call
            // that starts at it reports its bytes.
            Bytes in = bytesOf("ab");
            const Bytes bad = bytesOf(row.bad);
            in.insert(in.end(), bad.begin(), bad.end());
            in.push_back('c');
            std::vector<XMLCh> out(64);
            std::vector<unsigned char> sizes(64);
            XMLSize_t eaten = 99;
            EXPECT_EQ(t->transcodeFrom(in.data(), in.size(), out.data(), 64, eaten, sizes.data()), 2u);
            EXPECT_EQ(eaten, 2u);
            expectThrows<TranscodingException>(
                [&] { t->transcodeFrom(in.data() + 2, in.size() - 2, out.data(), 64, eaten, sizes.data()); },
                XMLExcepts::CodePoint0xIsInvalidFor,
                u"code point 0x" + wide(row.badHex) + u" is invalid for '" + wide(row.name) +
                    u"' encoding");
        }
        if (row.cut) {
            Bytes in = bytesOf("a");
            const Bytes cut = bytesOf(row.cut);
            in.insert(in.end(), cut.begin(), cut.end());
            std::vector<XMLCh> out(8);
            std::vector<unsigned char> sizes(8);
            XMLSize_t eaten = 99;
            EXPECT_EQ(t->transcodeFrom(in.data(), in.size(), out.data(), 8, eaten, sizes.data()), 1u);
            EXPECT_EQ(eaten, 1u);
            EXPECT_EQ(t->transcodeFrom(in.data() + 1, in.size() - 1, out.data(), 8, eaten, sizes.data()), 0u);
            EXPECT_EQ(eaten, 0u);
        }
    }
}

// The double-byte encodings decode by tables learnt from iconv: every byte
// pair (and so every byte before a second one) gives what iconv gives, an
// error where iconv refuses it, and waits where iconv finds it incomplete.
TEST_F(CodePages, DoubleByteTablesAgreeWithIconvOnEveryPair)
{
    for (const char* name : {"Shift_JIS", "EUC-KR", "Big5", "GBK", "CP949"}) {
        SCOPED_TRACE(name);
        auto t = makeNamed(name);
        ASSERT_NE(t, nullptr);
        iconv_t cd = iconv_open("UTF-16LE", name);
        ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
        unsigned mismatches = 0;
        for (unsigned pair = 0; pair < 0x10000; ++pair) {
            const XMLByte in[2] = {XMLByte(pair >> 8), XMLByte(pair & 0xFF)};
            XMLCh want[4] = {};
            char* ip = const_cast<char*>(reinterpret_cast<const char*>(in));
            size_t inLeft = 2;
            char* op = reinterpret_cast<char*>(want);
            size_t outLeft = sizeof(want);
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            // A lead byte at the end is incomplete, not refused.
            const bool ok = iconv(cd, &ip, &inLeft, &op, &outLeft) != static_cast<size_t>(-1) ||
                            errno == EINVAL;
            const Units expected(want, (sizeof(want) - outLeft) / sizeof(XMLCh));

            Units got;
            bool threw = false;
            XMLSize_t used = 0;
            try {
                while (used < 2) {
                    XMLCh out[4];
                    unsigned char sizes[4];
                    XMLSize_t eaten = 0;
                    got.append(out, t->transcodeFrom(in + used, 2 - used, out, 4, eaten, sizes));
                    used += eaten;
                    if (!eaten)
                        break;
                }
            } catch (const TranscodingException&) {
                threw = true;
            }
            // iconv refusing the pair: the transcoder delivers what comes
            // before the bad byte, then throws.
            if (ok ? (threw || got != expected) : (!threw || got != expected))
                ++mismatches;
        }
        iconv_close(cd);
        EXPECT_EQ(mismatches, 0u);
    }
}

// Random bytes, decoded in calls of random room: the units that come out
// before the transcoder throws or stops are the ones iconv gives before it
// refuses the input or finds it incomplete, and it throws exactly when iconv
// refuses. This covers the block path, the per-character path and the
// fallback between them.
TEST_F(CodePages, RandomBytesDecodeAsIconvDecodesThem)
{
    std::uint64_t seed = 0x2545F4914F6CDD1DULL;
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return static_cast<unsigned>(seed >> 32);
    };
    for (const char* name : {"Shift_JIS", "EUC-JP", "GB18030", "Big5", "ISO-2022-JP", "EUC-JISX0213",
                             "ISO-8859-7", "UTF16LE"}) {
        SCOPED_TRACE(name);
        iconv_t cd = iconv_open("UTF-16LE", name);
        ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
        unsigned mismatches = 0;
        for (int round = 0; round < 3000; ++round) {
            Bytes in(1 + next() % 40);
            for (XMLByte& b : in) {
                // Mostly bytes of the upper half, with ASCII and escapes.
                const unsigned r = next() % 16;
                b = static_cast<XMLByte>(r < 10 ? 0x80 + next() % 0x80 : r < 15 ? 0x21 + next() % 0x5E : 0x1B);
            }
            std::vector<XMLCh> want(in.size() * 2 + 8);
            char* ip = reinterpret_cast<char*>(in.data());
            size_t inLeft = in.size();
            char* op = reinterpret_cast<char*>(want.data());
            size_t outLeft = want.size() * sizeof(XMLCh);
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            const bool refused = iconv(cd, &ip, &inLeft, &op, &outLeft) == static_cast<size_t>(-1) &&
                                 errno == EILSEQ;
            const Units expected(want.data(), want.size() - outLeft / sizeof(XMLCh));

            auto t = makeNamed(name);
            Units got;
            bool threw = false;
            XMLSize_t used = 0;
            try {
                while (used < in.size()) {
                    const XMLSize_t room = 2 + next() % 9;
                    std::vector<XMLCh> out(room);
                    std::vector<unsigned char> sizes(room);
                    XMLSize_t eaten = 0;
                    const XMLSize_t n = t->transcodeFrom(in.data() + used, in.size() - used, out.data(),
                                                         room, eaten, sizes.data());
                    got.append(out.data(), n);
                    used += eaten;
                    if (!n && !eaten)
                        break;
                }
            } catch (const TranscodingException&) {
                threw = true;
            }
            if (got != expected || threw != refused)
                ++mismatches;
        }
        iconv_close(cd);
        EXPECT_EQ(mismatches, 0u);
    }
}

TEST_F(CodePages, UnrepresentableCharactersThrowOrAreReplaced)
{
    for (const char* name : {"ISO-8859-2", "Shift_JIS", "ISO-2022-JP"}) {
        SCOPED_TRACE(name);
        auto t = makeNamed(name);
        ASSERT_NE(t, nullptr);
        const Units text = u"a\u0E01b\u0E02c";
        EXPECT_FALSE(t->canTranscodeTo(0x0E01));
        EXPECT_FALSE(t->canTranscodeTo(0x1F600));
        EXPECT_TRUE(t->canTranscodeTo(u'a'));
        expectThrows<TranscodingException>([&] { encodeAll(*t, text); },
                                           XMLExcepts::Char0xIsNotRepresentableIn,
                                           u"char 0x" + Units(u"E01") + u" is not representable in '" +
                                               wide(name) + u"' encoding");
        // The replacement is the encoding's question mark, one per character
        // (a surrogate pair is one character).
        Bytes expected;
        ASSERT_TRUE(iconvConvert("UTF-8", name, bytesOf("a?b?c"), expected));
        EXPECT_EQ(encodeAll(*t, text, XMLTranscoder::UnRep_RepChar), expected);
    }
}

TEST_F(CodePages, NamesOutsideIconvOrWithOptionsAreRefused)
{
    XMLTransService::Codes res = XMLTransService::Ok;
    for (const char* name : {"NO-SUCH-CODEPAGE", "ISO-8859-2//TRANSLIT", "ISO-8859-2//IGNORE",
                             "ISO-8859-2(", "ISO 8859-2", "SHIFT_JIS,UTF-8"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(XMLPlatformUtils::fgTransService->makeNewTranscoderFor(name, res, 64), nullptr);
        EXPECT_EQ(res, XMLTransService::UnsupportedEncoding);
    }
    // Intrinsic names keep their own transcoders.
    auto t = makeNamed("iso-8859-1");
    EXPECT_EQ(dynamic_cast<IconvTableTranscoder*>(t.get()), nullptr);
}

// Serializing into a code page: what it cannot hold becomes a character
// reference, whatever path the code page takes.
TEST_F(CodePages, FormatterWritesReferencesForWhatTheCodePageLacks)
{
    for (const char* name : {"ISO-8859-2", "KOI8-R", "Shift_JIS", "EUC-KR"}) {
        SCOPED_TRACE(name);
        MemBufFormatTarget target;
        {
            XMLFormatter formatter(name, "1.0", &target, XMLFormatter::EscapeChar,
                                   XMLFormatter::UnRepCharRef);
            const Units text = u"a\u0E01\u00A0\U0001F600<z";
            formatter.formatBuf(text.c_str(), text.size(), XMLFormatter::EscapeChar,
                                XMLFormatter::UnRepCharRef);
        }
        Bytes out(target.getRawBuffer(), target.getRawBuffer() + target.getLen());
        // U+00A0 is in ISO-8859-2 and KOI8-R, not in Shift_JIS or EUC-KR.
        Bytes nbsp;
        const bool hasNbsp = iconvConvert("UTF-8", name, bytesOf("\u00A0"), nbsp);
        Bytes expected;
        const std::string ascii = std::string("a&#xE01;") + (hasNbsp ? "" : "&#xA0;");
        ASSERT_TRUE(iconvConvert("UTF-8", name, bytesOf(ascii.c_str()), expected));
        if (hasNbsp)
            expected.insert(expected.end(), nbsp.begin(), nbsp.end());
        Bytes tail;
        ASSERT_TRUE(iconvConvert("UTF-8", name, bytesOf("&#x1F600;&lt;z"), tail));
        expected.insert(expected.end(), tail.begin(), tail.end());
        EXPECT_EQ(out, expected);
    }
}

// Parsing documents in these encodings end to end.
struct Collect : public DefaultHandler {
    Units text;
    std::string error;
    XMLFileLoc line = 0;
    XMLFileLoc column = 0;
    void characters(const XMLCh* const chars, const XMLSize_t length) override { text.append(chars, length); }
    void fatalError(const SAXParseException& e) override
    {
        if (error.empty()) {
            for (const XMLCh* p = e.getMessage(); *p; ++p)
                error.push_back(static_cast<char>(*p < 0x80 ? *p : '?'));
            line = e.getLineNumber();
            column = e.getColumnNumber();
        }
    }
};

// The whole document in the encoding, declaration included (so an EBCDIC
// one is EBCDIC from its first byte).
Bytes document(const char* encoding, const char* bodyUtf8)
{
    const std::string text =
        std::string("<?xml version=\"1.0\" encoding=\"") + encoding + "\"?>\n" + bodyUtf8;
    Bytes doc;
    EXPECT_TRUE(iconvConvert("UTF-8", encoding, bytesOf(text.c_str()), doc));
    return doc;
}

void parse(SAX2XMLReader& reader, Collect& handler, const Bytes& doc)
{
    handler.text.clear();
    handler.error.clear();
    MemBufInputSource src(doc.data(), doc.size(), "doc");
    reader.parse(src);
}

TEST_F(CodePages, DocumentsParseAndBadBytesAreReportedWhereTheyStand)
{
    std::unique_ptr<SAX2XMLReader> reader(XMLReaderFactory::createXMLReader());
    Collect handler;
    reader->setContentHandler(&handler);
    reader->setErrorHandler(&handler);

    for (const char* name : {"ISO-8859-2", "IBM-1141", "Shift_JIS", "GB18030", "ISO-2022-JP"}) {
        SCOPED_TRACE(name);
        const char* text = std::strcmp(name, "ISO-8859-2") == 0 ? "zażółć"
                           : std::strcmp(name, "IBM-1141") == 0 ? "Grüße € [x]"
                                                                : "日本語 テキスト";
        parse(*reader, handler, document(name, (std::string("<r>") + text + "</r>").c_str()));
        EXPECT_EQ(handler.error, "");
        EXPECT_EQ(handler.text, unitsOf(text));
    }

    // Line 4, after eight characters.
    Bytes doc = document("Shift_JIS", "<r>\n\n日本語のテキスト");
    for (XMLByte b : {0x81, 0x20})
        doc.push_back(b);
    const Bytes rest = bytesOf("</r>");
    doc.insert(doc.end(), rest.begin(), rest.end());
    parse(*reader, handler, doc);
    EXPECT_EQ(handler.error, "code point 0x8120 is invalid for 'SHIFT_JIS' encoding");
    EXPECT_EQ(handler.line, 4u);
    EXPECT_EQ(handler.column, 9u);
}

// A document that leaves its converter in a shifted state (a shift into
// two-byte mode as its last bytes) does not change how the next one reads.
TEST_F(CodePages, ConverterStateDoesNotPassToTheNextDocument)
{
    std::unique_ptr<SAX2XMLReader> reader(XMLReaderFactory::createXMLReader());
    Collect handler;
    reader->setContentHandler(&handler);
    reader->setErrorHandler(&handler);

    Bytes first = document("ISO-2022-JP", "<r>日本</r>\n");
    for (XMLByte b : {XMLByte(0x1B), XMLByte('$'), XMLByte('B')})
        first.push_back(b);
    parse(*reader, handler, first);
    EXPECT_EQ(handler.error, "");
    EXPECT_EQ(handler.text, unitsOf("日本"));

    parse(*reader, handler, document("ISO-2022-JP", "<r>abc</r>"));
    EXPECT_EQ(handler.error, "");
    EXPECT_EQ(handler.text, u"abc");
}

} // namespace
