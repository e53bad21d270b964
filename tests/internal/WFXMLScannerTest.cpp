#include "internal/ScannerTestSupport.hpp"

using namespace tarkelc;
using namespace tarkelc_tests;

namespace {

class WFXMLScannerTest : public ScannerTest {};

using Events = std::vector<std::string>;

struct WellFormedCase {
    const char* doc;
    Events events;
};

// Documents without errors and the exact events they produce (between
// startdoc and enddoc).
const WellFormedCase kWellFormed[] = {
    { "<a/>", { "<a/>" } },
    { "<a></a>", { "<a>", "</a>" } },
    { "<a x='1' y=\"2\">t</a>", { "<a x=1 y=2>", "text:t", "</a>" } },
    { "<a>x<b>y</b>z</a>", { "<a>", "text:x", "<b>", "text:y", "</b>", "text:z", "</a>" } },
    { "<?xml version='1.0' encoding='UTF-8' standalone='yes'?><a/>",
      { "xmldecl:1.0|UTF-8|yes|UTF-8", "<a/>" } },
    { "<!--c--><?p d?>\n<a/><!--e-->\n",
      { "comment:c", "pi:p|d", "ws:\\n", "<a/>", "comment:e", "ws:\\n" } },
    { "<!DOCTYPE a [<!ELEMENT a ANY>]><a/>", { "<a/>" } },
    { "<!DOCTYPE a SYSTEM 'a.dtd'><a/>", { "<a/>" } },
    { "<a>&lt;&gt;&amp;&quot;&apos;</a>", { "<a>", "text:<>&\"'", "</a>" } },
    { "<a>&#65;&#x42;&#x10000;</a>", { "<a>", "text:AB\\uD800\\uDC00", "</a>" } },
    { "<a x='&lt;&#10;'/>", { "<a x=<\\n/>" } },
    { "<a x='a\tb\nc'/>", { "<a x=a b c/>" } },
    { "<a>x\r\ny\rz</a>", { "<a>", "text:x\\ny\\nz", "</a>" } },
    { "<a><![CDATA[<&]]]]></a>", { "<a>", "cdata:<&]]", "</a>" } },
    { "<a>] ]></a>", { "<a>", "text:] ]>", "</a>" } },
    { "<a><?pi?></a>", { "<a>", "pi:pi|", "</a>" } },
    { "<a><!----></a>", { "<a>", "comment:", "</a>" } },
    { "<a><!-- - --></a>", { "<a>", "comment: - ", "</a>" } },
    { "<a   x = '1'  ></a  >", { "<a x=1>", "</a>" } },
    { "<a\xC3\xA9 b\xC3\xA9='\xE2\x82\xAC\xF0\x9F\x98\x80'/>", { "<a\\u00E9 b\\u00E9=\\u20AC\\uD83D\\uDE00/>" } },
    { "\xEF\xBB\xBF<a/>", { "<a/>" } },
    { "<?xml-stylesheet href='s'?><a/>", { "pi:xml-stylesheet|href='s'", "<a/>" } },
};

TEST_F(WFXMLScannerTest, WellFormedDocumentsGiveTheirEvents)
{
    for (const WellFormedCase& c : kWellFormed) {
        SCOPED_TRACE(c.doc);
        parse(c.doc);
        Events expected = { "startdoc" };
        expected.insert(expected.end(), c.events.begin(), c.events.end());
        expected.push_back("enddoc");
        EXPECT_EQ(expected, rec.events);
        EXPECT_TRUE(rec.errors.empty()) << rec.errors.front().code;
        EXPECT_EQ(0, scanner->getErrorCount());
    }
}

} // namespace
