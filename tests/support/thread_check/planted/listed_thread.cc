// A listed file whose test starts a thread: the check passes it.
#include <gtest/gtest.h>

#include <thread>

TEST(PlantedListedThreadTest, StartsAThread) {
  std::thread worker([] {});
  worker.join();
}
