// Seeds the game's generators with kTestSeed before every test of every test program (the fixtures
// that build a game world seed them again the same way), so no test depends on the time it runs or on
// the tests before it.
#include "support/SeededTests.h"

#include <gtest/gtest.h>

#include "engine/core/Random.h"

namespace {

class SeedEveryTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { engine::Random::SeedAll(kTestSeed); }
};

const bool seedEveryTest = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new SeedEveryTest);
    return true;
}();

}  // namespace
