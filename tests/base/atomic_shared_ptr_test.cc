#include "base/atomic_shared_ptr.h"

#include <gtest/gtest.h>

#include <memory>

namespace base {
namespace {

// Reads the slot from its destructor, as the captures of a handler list may when they die.
struct ReadsSlotWhenDestroyed {
  explicit ReadsSlotWhenDestroyed(AtomicSharedPtr<ReadsSlotWhenDestroyed>& s) : slot(s) {}
  ~ReadsSlotWhenDestroyed() { (void)slot.load(); }
  AtomicSharedPtr<ReadsSlotWhenDestroyed>& slot;
};

TEST(AtomicSharedPtrTest, FailedCompareExchangeReleasesTheStaleExpectedOutsideTheLock) {
  AtomicSharedPtr<ReadsSlotWhenDestroyed> slot;
  auto current = std::make_shared<ReadsSlotWhenDestroyed>(slot);
  slot.store(current);

  // `expected` holds the last owner of a value the slot no longer has (a lost race).
  auto expected = std::make_shared<ReadsSlotWhenDestroyed>(slot);
  EXPECT_FALSE(slot.compare_exchange(expected, nullptr));  // would deadlock under the lock
  EXPECT_EQ(expected, current);
  EXPECT_EQ(slot.load(), current);

  expected.reset();
  current.reset();
  slot.store(nullptr);
}

}  // namespace
}  // namespace base
