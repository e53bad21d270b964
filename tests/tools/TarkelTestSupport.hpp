// Runs the built tarkel binary as a separate process in a scratch directory.
#ifndef TARKELC_TESTS_TARKELTESTSUPPORT_HPP
#define TARKELC_TESTS_TARKELTESTSUPPORT_HPP

#include "support/TestFiles.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace tarkelc_tests {

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class TarkelTest : public ::testing::Test {
protected:
    // Runs "tarkel ARGS" in the scratch directory with `input` on standard
    // input, under a time limit so that a hang fails instead of blocking.
    // `tag` names the capture files, for runs in parallel.
    ToolRun tarkel(const std::string& args, const std::string& input = "", const std::string& tag = "run")
    {
        const std::string in = dir.write(tag + ".stdin", input);
        const std::string cmd = "cd '" + dir.path() + "' && timeout 20 '" TARKEL_TOOL_PATH "' " + args + " <'" + in
                                + "' >'" + dir.file(tag + ".out") + "' 2>'" + dir.file(tag + ".err") + "'";
        ToolRun r;
        const int raw = std::system(cmd.c_str());
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = slurp(dir.file(tag + ".out"));
        r.err = slurp(dir.file(tag + ".err"));
        return r;
    }

    TempDir dir;
};

} // namespace tarkelc_tests

#endif
