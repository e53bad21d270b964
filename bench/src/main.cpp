// tarkelc-bench: runs one mode on one document and prints one JSON line.
//
//   tarkelc-bench --list
//   tarkelc-bench --mode NAME --file PATH [--check] [--memory] [--min-time S] [--max-iters N]
//   tarkelc-bench --report NAME [--quick]
//
// Timing: one untimed warm-up run, then timed runs until --min-time seconds
// have passed (at least one, at most --max-iters); the line carries every time
// and their median. --memory instead does one run and reports the growth of
// the peak resident set over the baseline taken just before it. A report
// (group "report" in --list) reads no document: it builds what it measures.
#include "harness.hpp"
#include "bench_unavailable.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <string>
#include <vector>


using namespace bench;

namespace {

// Gives the group column of the --list output. The switch has no default, so a value outside the
// three cases falls through to "?".
const char* groupName(Group g)
{
    switch (g) {
    case Group::Parse: return "parse";
    case Group::Serialize: return "serialize";
    case Group::Decode: return "decode";
    }
    return "?";
}

std::vector<unsigned char> readFile(const std::string& path)
{
    // Opening with ate puts the position at the end, so tellg gives the size in bytes; the seek
    // back to 0 must come before the read.
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    if (!f)
        throw std::runtime_error("cannot open " + path);
    std::streamsize size = f.tellg();
    f.seekg(0);
    std::vector<unsigned char> data(static_cast<std::size_t>(size));
    // An empty file skips the read and yields an empty vector.
    if (size > 0 && !f.read(reinterpret_cast<char*>(data.data()), size))
        throw std::runtime_error("cannot read " + path);
    return data;
}

// The encoding named by an ASCII XML declaration at the start, upper case;
// empty when there is none.
std::string declaredEncoding(const std::vector<unsigned char>& bytes)
{
    // Looks at no more than the first 200 bytes, and at fewer when the file is shorter, so the end
    // iterator stays inside the vector.
    const std::string head(bytes.begin(), bytes.begin() + static_cast<long>(std::min<std::size_t>(bytes.size(), 200)));
    if (head.compare(0, 5, "<?xml") != 0)
        return std::string();
    const std::size_t end = head.find("?>");
    const std::size_t at = head.find("encoding=");
    // "encoding=" has 9 characters, so the quote stands at at + 9 and the name starts at at + 10.
    // In <?xml version="1.0" encoding="utf-8"?>, at is 20, the quote is at 29 and the closing one
    // at 35, so the name has 35 - 20 - 10 = 5 characters and comes back as UTF-8.
    if (at == std::string::npos || at > end || at + 10 >= head.size())
        return std::string();
    const char quote = head[at + 9];
    const std::size_t close = head.find(quote, at + 10);
    if (close == std::string::npos)
        return std::string();
    std::string name = head.substr(at + 10, close - at - 10);
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// A field of /proc/self/status in kB, or -1.
long statusKB(const char* field)
{
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    long value = -1;
    std::size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f)) {
        // The colon test makes the whole field name match, not just a prefix of a longer one.
        // strtol then skips the blanks before the number and stops at the unit.
        if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
            value = std::strtol(line + n + 1, nullptr, 10);
            break;
        }
    }
    std::fclose(f);
    return value;
}

// Makes the peak resident set equal to the current one; false where the
// kernel does not allow it.
bool resetPeak()
{
    std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (!f)
        return false;
    bool ok = std::fputs("5", f) >= 0;
    // The write is buffered and may reach the kernel only on closing, so a refusal can show up in
    // fclose. Calling it first in the expression closes the file even when fputs failed.
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}

std::string jsonEscape(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

std::string countsJson(const Counts& c)
{
    char buf[512];
    // Seven numbers of at most 20 digits each, plus the fixed text, stay well below 512 bytes. The
    // casts match %llu whatever integer width the fields have.
    std::snprintf(buf, sizeof buf,
                  "{\"elements\":%llu,\"attributes\":%llu,\"nsdecls\":%llu,\"chars\":%llu,"
                  "\"attrchars\":%llu,\"units\":%llu,\"unithash\":%llu}",
                  static_cast<unsigned long long>(c.elements),
                  static_cast<unsigned long long>(c.attributes),
                  static_cast<unsigned long long>(c.nsDecls),
                  static_cast<unsigned long long>(c.chars),
                  static_cast<unsigned long long>(c.attrChars),
                  static_cast<unsigned long long>(c.units),
                  static_cast<unsigned long long>(c.unitHash));
    return buf;
}

int usage()
{
    std::fprintf(stderr,
                 "usage: tarkelc-bench --list\n"
                 "       tarkelc-bench --mode NAME --file PATH [--check] [--memory]\n"
                 "                     [--min-time SECONDS] [--max-iters N]\n"
                 "       tarkelc-bench --report NAME [--quick]\n");
    return 2;
}

// Prints one line per entry: name, group, "dom" or "-", then "ok", or "n/a" with the reason.
// Entries of kUnavailable with a null name are passed over.
int list()
{
    for (const ModeInfo& m : modeRegistry())
        std::printf("%s %s %s ok\n", m.name, groupName(m.group), m.isDOM ? "dom" : "-");
    for (const ReportInfo& r : reportRegistry())
        std::printf("%s report - ok\n", r.name);
    for (const Unavailable& u : kUnavailable)
        if (u.name)
            std::printf("%s %s %s n/a %s\n", u.name, u.group, u.isDOM ? "dom" : "-", u.reason);
    return 0;
}

// The report's own return value becomes the exit status. An exception gives 1 and an unknown name
// gives 3, the same status main uses for an unknown mode.
int report(const std::string& name, bool quick)
{
    for (const ReportInfo& r : reportRegistry()) {
        if (name != r.name)
            continue;
        try {
            return r.run(quick);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "tarkelc-bench: %s: %s\n", r.name, e.what());
        } catch (...) {
            std::fprintf(stderr, "tarkelc-bench: %s: unknown exception\n", r.name);
        }
        return 1;
    }
    std::fprintf(stderr, "tarkelc-bench: report '%s' is not built (see --list)\n", name.c_str());
    return 3;
}

} // namespace

int main(int argc, char** argv)
{
    std::string modeName, file, reportName;
    bool check = false, memory = false, quick = false;
    double minTime = 0.3;
    long maxIters = 200;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the argument after the current option and moves i onto it, so the loop does not
        // read it again as an option. A missing value throws, and so does a malformed number in
        // stod or stol; the catch below turns both into the usage text and status 2.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw std::runtime_error("missing value after " + a);
            return argv[++i];
        };
        try {
            if (a == "--list")
                return list();
            else if (a == "--mode")
                modeName = value();
            else if (a == "--file")
                file = value();
            else if (a == "--report")
                reportName = value();
            else if (a == "--quick")
                quick = true;
            else if (a == "--check")
                check = true;
            else if (a == "--memory")
                memory = true;
            else if (a == "--min-time")
                minTime = std::stod(value());
            else if (a == "--max-iters")
                maxIters = std::stol(value());
            else
                return usage();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "tarkelc-bench: %s\n", e.what());
            return usage();
        }
    }
    // A report wins over --mode and --file, which are then ignored.
    if (!reportName.empty())
        return report(reportName, quick);
    if (modeName.empty() || file.empty())
        return usage();

    const ModeInfo* info = nullptr;
    // The search does not stop at a match, so with duplicate names the last one registered is
    // used.
    for (const ModeInfo& m : modeRegistry())
        if (modeName == m.name)
            info = &m;
    if (!info) {
        std::fprintf(stderr, "tarkelc-bench: mode '%s' is not built (see --list)\n", modeName.c_str());
        return 3;
    }

    try {
        // The input only points into this vector, which must outlive the mode. Being declared
        // first, it is destroyed after it.
        std::vector<unsigned char> bytes = readFile(file);
        Input in;
        in.data = bytes.data();
        in.size = bytes.size();
        in.path = file;
        in.encoding = declaredEncoding(bytes);
        // Starting with either UTF-16 byte order mark rules UTF-8 out; the size test comes first
        // so that a shorter file is not indexed. A document with no declaration found counts as
        // UTF-8.
        in.isUTF8 = !(in.size >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) ||
                                       (bytes[0] == 0xFE && bytes[1] == 0xFF))) &&
                    (in.encoding.empty() || in.encoding == "UTF-8");

        std::unique_ptr<Mode> mode = info->make();
        // A mode that cannot take the document is not a failure: the line says so and the status
        // is 0.
        if (!mode->accepts(in)) {
            std::printf("{\"mode\":\"%s\",\"skipped\":true}\n", info->name);
            return 0;
        }

        std::string head = "{\"mode\":\"" + jsonEscape(info->name) + "\",\"file\":\"" +
                           jsonEscape(file) + "\",\"bytes\":" + std::to_string(in.size);

        if (memory) {
            // Preparation comes before the baseline, so what it allocates is not counted as growth
            // caused by the run.
            mode->prepare(in);
            bool reset = resetPeak();
            // After a reset the peak starts from the current resident size, so that is the
            // baseline. Without one, the old peak is the baseline, and growth that stays below it
            // does not show; peak_reset tells the reader which case applies.
            long base = reset ? statusKB("VmRSS") : statusKB("VmHWM");
            mode->run(in);
            long peak = statusKB("VmHWM");
            mode->finish();
            std::printf("%s,\"peak_kb\":%ld,\"base_kb\":%ld,\"peak_reset\":%s}\n", head.c_str(), peak,
                        base, reset ? "true" : "false");
            return 0;
        }

        if (check) {
            mode->prepare(in);
            mode->run(in);
            // The counts must be read before finish, because a DOM mode walks the tree that finish
            // deletes.
            Counts c = mode->counts();
            mode->finish();
            std::printf("%s,\"counts\":%s}\n", head.c_str(), countsJson(c).c_str());
            return 0;
        }

        mode->prepare(in);
        mode->run(in);
        mode->finish();

        using Clock = std::chrono::steady_clock;
        std::vector<double> times;
        double total = 0;
        // The empty test guarantees one timed run even with a zero minimum time. With the default
        // 0.3 s, runs of 0.125 s stop after the third, at 0.375 s; runs of 1 ms stop at the limit
        // of 200. Only the time inside run is added up, so the wall-clock time can be longer.
        while (times.empty() || (total < minTime && static_cast<long>(times.size()) < maxIters)) {
            mode->prepare(in);
            Clock::time_point t0 = Clock::now();
            mode->run(in);
            Clock::time_point t1 = Clock::now();
            mode->finish();
            double s = std::chrono::duration<double>(t1 - t0).count();
            times.push_back(s);
            total += s;
        }
        // Sorts a copy, so times_s is printed in the order the runs took place.
        std::vector<double> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        std::size_t n = sorted.size();
        // An odd count takes the middle value, an even one the mean of the two middle ones: 1, 2,
        // 3, 4 gives (2 + 3) / 2 = 2.5.
        double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
        char med[48];
        std::snprintf(med, sizeof med, "%.9f", median);
        std::string line = head + ",\"median_s\":" + med + ",\"times_s\":[";
        for (std::size_t i = 0; i < times.size(); ++i) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%s%.9f", i ? "," : "", times[i]);
            line += buf;
        }
        line += "]}";
        std::printf("%s\n", line.c_str());
        return 0;
    } catch (const std::exception& e) {
        // The mode has already been destroyed by stack unwinding here, which releases whatever a
        // failed run left to its destructor.
        std::fprintf(stderr, "tarkelc-bench: %s on %s: %s\n", modeName.c_str(), file.c_str(), e.what());
        return 1;
    } catch (...) {
        std::fprintf(stderr, "tarkelc-bench: %s on %s: unknown exception\n", modeName.c_str(),
                     file.c_str());
        return 1;
    }
}
