// Test fixture that keeps the library initialised for one test suite.
#ifndef TARKELC_TESTS_PLATFORMTEST_HPP
#define TARKELC_TESTS_PLATFORMTEST_HPP

#include <tarkelc/util/PlatformUtils.hpp>

#include <gtest/gtest.h>

namespace tarkelc_tests {

class PlatformTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tarkelc::XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite() { tarkelc::XMLPlatformUtils::Terminate(); }
};

} // namespace tarkelc_tests

#endif
