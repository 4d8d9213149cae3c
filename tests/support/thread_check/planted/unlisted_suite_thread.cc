// An unlisted file whose suite starts a thread in its set-up, before any of its tests: the check
// names it by the suite's test.
#include <gtest/gtest.h>

#include <thread>

class PlantedSuiteThreadTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::thread worker([] {});
    worker.join();
  }
};

TEST_F(PlantedSuiteThreadTest, StartsNothingItself) { SUCCEED(); }
