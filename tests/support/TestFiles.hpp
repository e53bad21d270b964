// Scratch files for tests: a temporary directory removed with its content,
// and helpers that write files and drain byte streams.
#ifndef TARKELC_TESTS_TESTFILES_HPP
#define TARKELC_TESTS_TESTFILES_HPP

#include <tarkelc/util/BinInputStream.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <ftw.h>
#include <sys/stat.h>

namespace tarkelc_tests {

class TempDir {
public:
    TempDir()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/tarkelc-XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back(0);
        if (::mkdtemp(buf.data()))
            fPath = buf.data();
    }
    ~TempDir()
    {
        if (!fPath.empty())
            ::nftw(fPath.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return fPath; }
    std::string file(const std::string& name) const { return fPath + "/" + name; }

    // Writes `content` to `name` (a path below the directory, UTF-8).
    std::string write(const std::string& name, const std::string& content) const
    {
        const std::string full = file(name);
        std::FILE* f = std::fopen(full.c_str(), "wb");
        EXPECT_NE(f, nullptr) << full;
        if (f) {
            std::fwrite(content.data(), 1, content.size(), f);
            std::fclose(f);
        }
        return full;
    }

    void mkdir(const std::string& name) const { ::mkdir(file(name).c_str(), 0700); }

private:
    static int removeEntry(const char* p, const struct stat*, int, struct FTW*)
    {
        return std::remove(p);
    }

    std::string fPath;
};

// Bytes with no short period, so that a misplaced block shows.
inline std::string patternBytes(std::size_t n)
{
    std::string s(n, '\0');
    unsigned v = 12345;
    for (std::size_t i = 0; i < n; ++i) {
        v = v * 1103515245u + 12345u;
        s[i] = static_cast<char>(v >> 24);
    }
    return s;
}

// Reads a stream to its end with the given request sizes, used in turn.
inline std::string drain(tarkelc::BinInputStream& stream, const std::vector<std::size_t>& sizes)
{
    std::string out;
    std::vector<tarkelc::XMLByte> buf(65536);
    for (std::size_t turn = 0;; ++turn) {
        const std::size_t want = sizes[turn % sizes.size()];
        const tarkelc::XMLSize_t got = stream.readBytes(buf.data(), want);
        EXPECT_LE(got, want);
        if (got == 0)
            break;
        out.append(reinterpret_cast<const char*>(buf.data()), got);
    }
    return out;
}

} // namespace tarkelc_tests

#endif
