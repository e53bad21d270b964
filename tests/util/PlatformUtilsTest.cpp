#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <gtest/gtest.h>

using namespace tarkelc;

TEST(PlatformUtils, InitializeTerminate)
{
    XMLPlatformUtils::Initialize();
    EXPECT_TRUE(XMLPlatformUtils::isInitialized());
    XMLPlatformUtils::Terminate();
    EXPECT_FALSE(XMLPlatformUtils::isInitialized());
}
