/*
 * Turns the suite's XML manifests into TestCase records and prepares a runner's settings.
 * setUpRunner takes the arguments and the environment, checks the suite directory, then calls
 * readManifest and, if a list was named, readExpectedFailures. readManifest drives one Reader,
 * whose readDocument scans the text tag by tag and calls itself for entity references, so the
 * entity table, the open profiles and the collected tests are shared by all nested files. Read
 * failures travel as exceptions up to setUpRunner, which turns them into an exit status.
 */
#include "XmlConfManifest.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>

namespace xmlconf {

namespace {

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string dirOf(const std::string& path)
{
    // The slash is kept, so "a/b/x.xml" gives "a/b/" and a relative URI can be appended directly.
    // A bare file name gives an empty prefix, which leaves the URI relative to the working
    // directory.
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void appendUtf8(std::string& out, unsigned long cp)
{
    // The value's range picks the sequence length: 0x20AC lies below 0x10000 and becomes the three
    // bytes E2 82 AC.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Replaces the predefined entities and character references of a value.
std::string unescape(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        const auto semi = s.find(';', i);
        if (semi == std::string::npos) {
            out += s.substr(i);
            break;
        }
        const std::string name = s.substr(i + 1, semi - i - 1);
        // "&#x41;" arrives here as "#x41" and is read in base 16 from its third character; "&#65;"
        // is read in base 10 from its second. Both give "A". An unknown name is copied through
        // with its ampersand and semicolon.
        if (name == "amp") out += '&';
        else if (name == "lt") out += '<';
        else if (name == "gt") out += '>';
        else if (name == "quot") out += '"';
        else if (name == "apos") out += '\'';
        else if (!name.empty() && name[0] == '#')
            appendUtf8(out, name[1] == 'x' ? std::stoul(name.substr(2), nullptr, 16)
                                           : std::stoul(name.substr(1)));
        else out += s.substr(i, semi - i + 1);
        // Goes on after the semicolon, so replaced text is not scanned again: "&amp;lt;" gives
        // "&lt;" and not "<".
        i = semi;
    }
    return out;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// State of one manifest read. It must outlive the recursion, because entities declared in the top
// file are looked up, and profiles opened there still apply, while a nested file is read.
struct Reader {
    std::map<std::string, std::string> entities;  // name -> absolute path
    std::vector<TestCase> tests;
    std::vector<std::string> profiles;             // open TESTCASES profiles

    // Expects i just after the tag name and leaves it on the '>' or '/' that ends the tag, or at
    // the end of the text. A repeated attribute keeps its last value.
    std::map<std::string, std::string> parseAttributes(const std::string& text, size_t& i)
    {
        std::map<std::string, std::string> attrs;
        for (;;) {
            while (i < text.size() && isSpace(text[i]))
                ++i;
            if (i >= text.size() || text[i] == '>' || text[i] == '/')
                return attrs;
            const size_t nameStart = i;
            while (i < text.size() && text[i] != '=' && !isSpace(text[i]))
                ++i;
            const std::string name = text.substr(nameStart, i - nameStart);
            while (i < text.size() && text[i] != '"' && text[i] != '\'')
                ++i;
            if (i >= text.size())
                return attrs;
            const char quote = text[i++];
            const size_t valueStart = i;
            // Looks for the same quote that opened the value, so the other quote, '>' and '/' may
            // all occur inside it.
            while (i < text.size() && text[i] != quote)
                ++i;
            attrs[name] = unescape(text.substr(valueStart, i - valueStart));
            ++i;
        }
    }

    // On success i moves past the '>' that closes the DOCTYPE. Without an internal subset i stays
    // as it was and the caller scans on from there.
    void readDoctype(const std::string& text, size_t& i, const std::string& dir)
    {
        // Collect <!ENTITY name SYSTEM "uri"> of the internal subset.
        const size_t open = text.find('[', i);
        const size_t close = text.find("]", open);
        if (open == std::string::npos || close == std::string::npos)
            return;
        size_t p = open;
        while ((p = text.find("<!ENTITY", p)) != std::string::npos && p < close) {
            // Splits the declaration at white space. A parameter entity has "%" as its first word,
            // which shifts its name into kind, so it fails the SYSTEM test below.
            std::istringstream decl(text.substr(p + 8, text.find('>', p) - p - 8));
            std::string name, kind, uri;
            decl >> name >> kind >> uri;
            // Strips the quotes and makes the path relative to the declaring file: "sub/t.xml"
            // declared in "/s/xmlconf.xml" becomes "/s/sub/t.xml".
            if (kind == "SYSTEM" && uri.size() >= 2)
                entities[name] = dir + uri.substr(1, uri.size() - 2);
            p += 8;
        }
        i = text.find('>', close) + 1;
    }

    void readDocument(const std::string& path, int depth)
    {
        // The top file has depth 0, so eight levels of nesting are allowed. The limit also ends a
        // manifest that includes itself.
        if (depth > 8)
            throw std::runtime_error("entity nesting too deep at " + path);
        const std::string text = readFile(path);
        const std::string dir = dirOf(path);
        size_t i = 0;
        while (i < text.size()) {
            // Only tags and references matter; character data between them, such as a test's
            // description, is passed over.
            const size_t lt = text.find_first_of("<&", i);
            if (lt == std::string::npos)
                break;
            if (text[lt] == '&') {
                const size_t semi = text.find(';', lt);
                const std::string name = text.substr(lt + 1, semi - lt - 1);
                // References to names that were not declared as SYSTEM entities, including
                // character references, are skipped.
                auto it = entities.find(name);
                if (it != entities.end())
                    readDocument(it->second, depth + 1);
                i = semi + 1;
                continue;
            }
            if (text.compare(lt, 4, "<!--") == 0) {
                i = text.find("-->", lt) + 3;
            } else if (text.compare(lt, 2, "<?") == 0) {
                i = text.find("?>", lt) + 2;
            } else if (text.compare(lt, 9, "<!DOCTYPE") == 0) {
                i = lt + 9;
                readDoctype(text, i, dir);
            } else if (text.compare(lt, 2, "</") == 0) {
                const size_t gt = text.find('>', lt);
                // The guard keeps a surplus end tag from popping an empty vector.
                if (text.compare(lt + 2, 9, "TESTCASES") == 0 && !profiles.empty())
                    profiles.pop_back();
                i = gt + 1;
            } else {
                size_t p = lt + 1;
                while (p < text.size() && !isSpace(text[p]) && text[p] != '>' && text[p] != '/')
                    ++p;
                const std::string tag = text.substr(lt + 1, p - lt - 1);
                auto attrs = parseAttributes(text, p);
                const bool empty = p < text.size() && text[p] == '/';
                i = text.find('>', p) + 1;
                // A self-closing TESTCASES has no end tag to pop it, so it is not pushed. One
                // without a PROFILE pushes an empty string, which keeps pushes and pops paired.
                if (tag == "TESTCASES" && !empty)
                    profiles.push_back(attrs["PROFILE"]);
                else if (tag == "TEST")
                    addTest(attrs, dir);
            }
        }
    }

    // Indexing the map yields an empty string for an absent attribute, so optional fields end up
    // empty. URIs are resolved against the directory of the file that holds the TEST.
    void addTest(std::map<std::string, std::string>& a, const std::string& dir)
    {
        TestCase t;
        t.id = a["ID"];
        t.type = a["TYPE"];
        t.entities = a.count("ENTITIES") ? a["ENTITIES"] : "none";
        t.version = a["VERSION"];
        t.edition = a["EDITION"];
        t.recommendation = a["RECOMMENDATION"];
        t.sections = a["SECTIONS"];
        t.namespaces = a["NAMESPACE"] != "no";
        t.path = dir + a["URI"];
        if (a.count("OUTPUT") && !a["OUTPUT"].empty())
            t.output = dir + a["OUTPUT"];
        t.collection = "(no profile)";
        // The vector runs from outermost to innermost, so the first profile that has a name wins.
        for (const std::string& p : profiles) {
            if (!p.empty()) {
                t.collection = p;
                break;
            }
        }
        tests.push_back(t);
    }
};

} // namespace

std::vector<TestCase> readManifest(const std::string& xmlconfPath)
{
    Reader r;
    r.readDocument(xmlconfPath, 0);
    return r.tests;
}

std::map<std::string, std::string> readExpectedFailures(const std::string& path)
{
    std::map<std::string, std::string> out;
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        // "id-1  some reason" gives the key "id-1" and the value "some reason"; an id alone gets
        // an empty reason. If an id is repeated, its last line wins.
        const auto sp = line.find_first_of(" \t");
        const std::string id = line.substr(0, sp);
        std::string reason = sp == std::string::npos ? std::string() : line.substr(sp);
        reason.erase(0, reason.find_first_not_of(" \t"));
        out[id] = reason;
    }
    return out;
}

bool appliesToThisLibrary(const TestCase& t)
{
    // Editions are single digits in a list, so looking for the character is enough: "1 2 3 4"
    // applies, "5" does not, and a test naming no edition applies.
    return t.edition.empty() || t.edition.find('4') != std::string::npos;
}

int setUpRunner(int argc, char** argv, RunnerSetup& setup)
{
    std::string suite;
    std::string expectedPath;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that needs a value but comes last fails its i + 1 test and falls through to
        // the usage message.
        if (a == "--suite" && i + 1 < argc) suite = argv[++i];
        else if (a == "--expected" && i + 1 < argc) expectedPath = argv[++i];
        else if (a == "--only" && i + 1 < argc) setup.only = argv[++i];
        else if (a == "--scanner" && i + 1 < argc) setup.scanner = argv[++i];
        else if (a == "--validate") setup.validate = true;
        else if (a == "--verbose" || a == "-v") setup.verbose = true;
        else {
            std::fprintf(stderr, "usage: %s [--suite DIR] [--expected FILE] [--only ID] [--scanner NAME] [--validate] [-v]\n", argv[0]);
            return 2;
        }
    }
    // Read after the arguments so that the environment wins over --suite, even when the variable
    // is set to an empty string.
    if (const char* env = std::getenv("TARKELC_XMLCONF_DIR"))
        suite = env;
    struct stat st;
    if (suite.empty() || ::stat(suite.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        std::printf("W3C XML conformance suite not found at '%s': set TARKELC_XMLCONF_DIR to the "
                    "directory that holds xmlconf.xml. Skipping.\n", suite.c_str());
        return kSuiteMissing;
    }
    try {
        setup.tests = readManifest(suite + "/xmlconf.xml");
        if (!expectedPath.empty())
            setup.expected = readExpectedFailures(expectedPath);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    // Zero and above are exit statuses, so the go-ahead has to be negative.
    return -1;
}

} // namespace xmlconf
