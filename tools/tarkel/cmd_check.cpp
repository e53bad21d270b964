// tarkel check: parse documents and report every problem like a compiler does.
#include "Command.hpp"
#include "Diagnostics.hpp"
#include "Input.hpp"
#include "NetworkGuard.hpp"
#include "Options.hpp"
#include "ToolSupport.hpp"

#include <tarkelc/sax/SAX2XMLReader.hpp>
#include <tarkelc/sax/XMLReaderFactory.hpp>
#include <tarkelc/util/XMLUni.hpp>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <sched.h>

using namespace tarkelc;

namespace {

using Clock = std::chrono::steady_clock;

// Filled by the option callbacks before any parser is made. Worker threads then read it without a
// lock, so it must not change once checking has started.
struct Settings {
    tarkel::InputSettings input;
    tarkel::DiagnosticSettings diagnostics;
    bool summary = false;
    unsigned jobs = 1;
};

// What checking one file gave; printed in argument order.
struct Outcome {
    // Stays empty when files are checked one by one, as their text has then gone straight to
    // standard error.
    std::string text;  // for standard error
    int warnings = 0;
    int errors = 0;
    int fatals = 0;
    bool ioError = false;
};

// One parser, with its reporter, per thread.
class Checker {
public:
    explicit Checker(const Settings& settings)
        : fSettings(settings), fReporter(settings.diagnostics), fGuard(settings.input.net),
          fReader(XMLReaderFactory::createXMLReader())
    {
        fReader->setFeature(XMLUni::fgSAX2CoreNameSpaces, settings.input.namespaces);
        fReader->setErrorHandler(&fReporter);
        fReader->setEntityResolver(&fGuard);
    }

    // Checks `file`; with `buffered` the text goes into the outcome, else to stderr now.
    Outcome check(const std::string& file, bool buffered)
    {
        Outcome out;
        const bool quiet = fSettings.diagnostics.quiet;
        // --quiet drops the text here, while the counts and ioError are still recorded because the
        // exit status depends on them.
        auto say = [&](const std::string& text, tarkel::ProgressLine* progress) {
            if (quiet)
                return;
            if (buffered)
                out.text += text;
            else
                tarkel::writeStderr(text, progress);
        };
        const auto start = Clock::now();
        std::string error;
        // Buffered checks run beside others, and a progress line would mix with the results being
        // printed.
        const bool progress = !buffered && tarkel::showProgress(fSettings.diagnostics);
        std::unique_ptr<tarkel::Input> input = tarkel::openInput(
            file, fSettings.input, tarkel::showSource(fSettings.diagnostics), progress, error);
        if (!input) {
            out.ioError = true;
            // Without an Input there is no name() to ask, so "<stdin>" is spelled out.
            say(tarkel::ioErrorText(file == "-" ? "<stdin>" : file, "cannot open: " + error), nullptr);
            return out;
        }
        // Has to come before the parse, since it gives the reporter the input and the place for
        // its text.
        fReporter.begin(*input, buffered ? &out.text : nullptr);
        const auto parseStart = Clock::now();
        const bool parsed = tarkel::runParse([&] { fReader->parse(input->source()); }, *input, error);
        const auto parseEnd = Clock::now();
        // Taken even when the parse threw, so problems reported before a read failure still count.
        out.warnings = fReporter.warnings;
        out.errors = fReporter.errors;
        out.fatals = fReporter.fatals;
        // A malformed document does not lead here: its problems go to the reporter. False means
        // that an exception ended the parse.
        if (!parsed) {
            out.ioError = true;
            say(tarkel::ioErrorText(input->name(), error), input->progress());
        }
        // Cleared before the timing text, which is why that is written without a progress line.
        if (input->progress())
            input->progress()->clear();
        if (fSettings.diagnostics.timing && !quiet) {
            tarkel::PhaseTimes times;
            times.add("open", parseStart - start);
            times.add("read", input->readTime());
            // The parser pulls its bytes from the input while it runs, so reading time lies inside
            // the parse span and is taken out: a span of 5 ms with 2 ms of reading shows as read
            // 2, parse 3.
            times.add("parse", (parseEnd - parseStart) - input->readTime());
            say(times.format(input->name(), Clock::now() - start), nullptr);
        }
        return out;
    }

private:
    // A reference, so the settings must outlive the checker.
    const Settings& fSettings;
    tarkel::DiagnosticReporter fReporter;
    tarkel::NetworkGuard fGuard;
    // Holds pointers to the reporter and the guard. Being declared after them, it is destroyed
    // first.
    std::unique_ptr<SAX2XMLReader> fReader;
};

// Checks the files on `jobs` threads; outcomes are printed in argument order
// as soon as all before them are done.
std::vector<Outcome> checkInParallel(const Settings& settings, const std::vector<std::string>& files)
{
    // Sized once and not resized, so workers can write their own elements while the main thread
    // reads finished ones.
    std::vector<Outcome> outcomes(files.size());
    std::unique_ptr<std::atomic<bool>[]> done(new std::atomic<bool>[files.size()]);
    // Relaxed stores are enough, as no worker has started yet.
    for (std::size_t i = 0; i < files.size(); ++i)
        done[i].store(false, std::memory_order_relaxed);
    std::mutex mutex;
    std::condition_variable ready;
    // Index of the next file to hand out.
    std::atomic<std::size_t> next{0};
    // The outcome the printing thread sleeps on; a worker wakes it only for that one.
    std::atomic<std::size_t> awaited{files.size()};

    const unsigned jobs = static_cast<unsigned>(std::min<std::size_t>(settings.jobs, files.size()));
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < jobs; ++t) {
        threads.emplace_back([&] {
            // A descriptor table of its own: opening and closing thousands of
            // small files otherwise serialises the threads on the table's lock
            // in the kernel. Workers only read their inputs; the main thread
            // prints.
            (void)::unshare(CLONE_FILES);
            // Each thread makes its own parser, so that they are made in parallel too.
            Checker checker(settings);
            // fetch_add gives each index to one thread, so a slow file holds up just its own
            // worker. A thread that draws an index past the end stops.
            for (std::size_t i; (i = next.fetch_add(1)) < files.size();) {
                outcomes[i] = checker.check(files[i], true);
                // Publishes outcomes[i] to the main thread and must come before the look at
                // `awaited`. The main thread does the reverse: it stores `awaited`, then tests
                // `done`. With sequentially consistent atomics at least one side sees the other's
                // store, so a wakeup cannot be missed.
                done[i].store(true);
                if (awaited.load() == i) {
                    // The mutex holds the worker back until the main thread is inside its wait, so
                    // the notify cannot fall between the test of `done` and the sleep.
                    std::lock_guard<std::mutex> lock(mutex);
                    ready.notify_one();
                }
            }
        });
    }
    // If file 1 finishes while file 0 is awaited, nobody is woken for it. Once file 0 is printed,
    // done[1] is already true and file 1 is printed without sleeping.
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!done[i].load()) {
            std::unique_lock<std::mutex> lock(mutex);
            awaited.store(i);
            // The predicate also absorbs a late notify meant for an earlier index.
            ready.wait(lock, [&] { return done[i].load(); });
        }
        if (!outcomes[i].text.empty())
            tarkel::writeStderr(outcomes[i].text);
        outcomes[i].text.clear();
    }
    // All outcomes are in, but workers may still be leaving their loops or destroying parsers, and
    // they use this function's locals by reference.
    for (std::thread& t : threads)
        t.join();
    return outcomes;
}

const char* plural(long n, const char* one, const char* many)
{
    // Zero takes the plural: "0 errors".
    return n == 1 ? one : many;
}

int runCheck(const tarkel::Command& self, const std::vector<std::string>& args)
{
    Settings settings;
    tarkel::OptionTable options;
    tarkel::addInputOptions(options, settings.input);
    tarkel::addDiagnosticOptions(options, settings.diagnostics);
    options.push_back(tarkel::flag("--summary", nullptr, "print the counts of files and problems", settings.summary));
    options.push_back({"--jobs", "-j", "N", "check N files at a time, each on its own thread and parser",
                       [&settings](const std::string& v, std::string& error) {
                           char* end = nullptr;
                           const unsigned long n = std::strtoul(v.c_str(), &end, 10);
                           // Trailing text such as "4x" fails on `*end`. A number too large for
                           // unsigned long comes back as its maximum and fails the upper bound.
                           if (v.empty() || *end || n == 0 || n > 1024) {
                               error = "'" + v + "' is not a number from 1 to 1024";
                               return false;
                           }
                           settings.jobs = static_cast<unsigned>(n);
                           return true;
                       }});
    std::vector<std::string> files;
    int exitCode = tarkel::ExitOk;
    if (!tarkel::parseFileArguments(self, options, args, files, exitCode))
        return exitCode;

    // Made after the arguments are accepted, so --help and usage errors skip the library's start.
    // It must outlive the parsers; both branches below destroy theirs before it ends.
    tarkel::PlatformScope platform;
    std::vector<Outcome> outcomes;
    // With a single file threads gain nothing, so "--jobs 4" then takes the serial path, which
    // prints directly and may show progress.
    if (settings.jobs > 1 && files.size() > 1) {
        outcomes = checkInParallel(settings, files);
    } else {
        Checker checker(settings);
        for (const std::string& file : files)
            outcomes.push_back(checker.check(file, false));
    }

    long bad = 0, warnings = 0, errors = 0, fatals = 0, unreadable = 0;
    for (const Outcome& o : outcomes) {
        warnings += o.warnings;
        errors += o.errors;
        fatals += o.fatals;
        // A file whose reading failed counts as unreadable and not as bad, though errors reported
        // before the failure are in the totals. Warnings alone make a file neither.
        if (o.ioError)
            ++unreadable;
        else if (o.errors || o.fatals)
            ++bad;
    }
    if (settings.summary && !settings.diagnostics.quiet) {
        std::printf("%zu %s checked: %ld with errors (%ld %s, %ld %s, %ld %s)", files.size(),
                    plural(static_cast<long>(files.size()), "file", "files"), bad, fatals,
                    plural(fatals, "fatal error", "fatal errors"), errors, plural(errors, "error", "errors"),
                    warnings, plural(warnings, "warning", "warnings"));
        if (unreadable)
            std::printf(", %ld could not be read", unreadable);
        std::printf("\n");
    }
    // Unreadable input outranks document errors: one malformed file and one that cannot be opened
    // give ExitUsage.
    if (unreadable)
        return tarkel::ExitUsage;
    return bad ? tarkel::ExitDocumentErrors : tarkel::ExitOk;
}

// Constructed during static initialisation, which hands runCheck over; nothing else in this file
// refers to the object.
tarkel::CommandRegistrar reg({"check", "check documents for well-formedness and report problems",
                              "usage: tarkel check [OPTIONS] [--] FILE...\n"
                              "\n"
                              "Parses each FILE (a path, a file: URI, '-' for standard input, or with\n"
                              "--net an http URL) and reports every problem on standard error as\n"
                              "  FILE:LINE:COLUMN: fatal error|error|warning: MESSAGE\n"
                              "with the source line and a caret under the column when standard error\n"
                              "is a terminal. Prints nothing when every document is well-formed.\n"
                              "A progress line shows for inputs over 64 MB or parses over 2 s (on a\n"
                              "terminal, checking one file at a time).\n"
                              "Exit status: 0 no document had an error, 1 some had, 2 usage error or\n"
                              "an input that could not be read.\n",
                              runCheck});

} // namespace
