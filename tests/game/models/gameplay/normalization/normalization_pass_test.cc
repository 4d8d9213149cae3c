// The normalizer's passes: one a call, fresh at every start, none outside a call; the events
// each pass counts; and the values kept for a pass.
#include "game/models/gameplay/normalization/normalization_pass.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <thread>

namespace game {
namespace {

// Zero means that no pass is open, so a running pass never has that number. When a nested scope
// ends, the outer call gets a third number, not its old one, and values kept under the old one no
// longer match.
TEST(NormalizationPassTest, EachScopeStartsAPassNoOtherHadAndANestedOneEndsTheOuters) {
  EXPECT_EQ(CurrentNormalizationPass(), 0u) << "outside every call";
  // The optional lets the test close a scope with reset and open another with emplace at chosen
  // points, without extra blocks.
  std::optional<NormalizationPassScope> outer;
  outer.emplace();
  const uint64_t first = CurrentNormalizationPass();
  EXPECT_NE(first, 0u);
  uint64_t inner = 0;
  {
    const NormalizationPassScope nested;
    inner = CurrentNormalizationPass();
    EXPECT_NE(inner, first);
  }
  const uint64_t after = CurrentNormalizationPass();
  EXPECT_NE(after, 0u) << "the outer call goes on";
  EXPECT_NE(after, first) << "what the outer kept before the nested call is not trusted";
  EXPECT_NE(after, inner);
  outer.reset();
  EXPECT_EQ(CurrentNormalizationPass(), 0u);
  outer.emplace();
  EXPECT_NE(CurrentNormalizationPass(), first) << "a later call is a new pass";
}

// The event count belongs to the pass, so whatever starts a pass also starts the count at 0. That
// includes the return from a nested scope: the outer call had counted 2 and the nested one 1, yet
// it reads 0 afterwards.
TEST(NormalizationPassTest, APassCountsItsEventsFromNoneAndNothingIsCountedOutsideOne) {
  // With no pass open this call has no effect, and the pass opened next does not inherit an event
  // from it.
  BeginNormalizationEvent();
  EXPECT_EQ(CurrentNormalizationEvent(), 0u) << "outside every call";
  std::optional<NormalizationPassScope> outer;
  outer.emplace();
  EXPECT_EQ(CurrentNormalizationEvent(), 0u);
  BeginNormalizationEvent();
  BeginNormalizationEvent();
  EXPECT_EQ(CurrentNormalizationEvent(), 2u);
  {
    const NormalizationPassScope nested;
    EXPECT_EQ(CurrentNormalizationEvent(), 0u) << "a nested call counts its own";
    BeginNormalizationEvent();
  }
  EXPECT_EQ(CurrentNormalizationEvent(), 0u) << "the outer call's fresh pass starts again";
  outer.reset();
  outer.emplace();
  EXPECT_EQ(CurrentNormalizationEvent(), 0u) << "a later call starts from none";
  outer.reset();
  EXPECT_EQ(CurrentNormalizationEvent(), 0u);
}

// Pass state is held per thread: a scope opened on one thread is invisible to another, and closing
// it there does not renew the pass here.
TEST(NormalizationPassTest, AnotherThreadsPassIsItsOwn) {
  const NormalizationPassScope pass;
  const uint64_t here = CurrentNormalizationPass();
  // Both start with values that the checks below reject, so the test fails if the thread never
  // wrote them.
  uint64_t outside = 1;
  uint64_t inside = 0;
  std::thread other([&] {
    outside = CurrentNormalizationPass();
    const NormalizationPassScope its;
    inside = CurrentNormalizationPass();
  });
  // The thread writes to locals captured by reference, so it must be joined before they are read.
  other.join();
  EXPECT_EQ(outside, 0u) << "this thread's call is not the other's";
  EXPECT_NE(inside, 0u);
  EXPECT_NE(inside, here);
  EXPECT_EQ(CurrentNormalizationPass(), here) << "the other thread's call leaves this one's pass";
}

// Each read returns the running number of reads, so an expected value shows directly whether the
// reader ran: a repeated number is a kept value and a higher one a new read.
TEST(NormalizationPassTest, AKeptValueIsReadOnceAPassAndKeyAndAtEveryCallOutsideOne) {
  // Get copies the value out, Ref lends it: both follow the same rules.
  for (const bool byRef : {false, true}) {
    SCOPED_TRACE(byRef ? "Ref" : "Get");
    // A new holder for each round keeps values from the Get round out of the Ref round.
    PassKept<int, int> kept;
    // The lambda returns by value, so what Ref lends is copied at once and both forms can be
    // compared alike.
    const auto get = [&kept, byRef](int key, const std::function<int()>& read) {
      return byRef ? kept.Ref(key, read) : kept.Get(key, read);
    };
    int reads = 0;
    const auto read = [&reads] { return ++reads; };
    EXPECT_EQ(get(1, read), 1);
    EXPECT_EQ(get(1, read), 2) << "outside every call nothing is kept";
    {
      const NormalizationPassScope pass;
      EXPECT_EQ(get(1, read), 3);
      EXPECT_EQ(get(1, read), 3) << "kept for the rest of the call";
      EXPECT_EQ(get(2, read), 4) << "another key";
      // This reader throws without touching the counter, so the next real read is number 5. Key 2
      // still gives 4 afterwards, so the failure did not disturb the value already kept.
      EXPECT_THROW(get(3, []() -> int { throw std::runtime_error("no value"); }),
                   std::runtime_error);
      EXPECT_EQ(get(2, read), 4) << "a read that threw keeps nothing";
      EXPECT_EQ(get(3, read), 5);
      {
        const NormalizationPassScope nested;
        // Key 3 was kept as 5 by the outer pass, but the nested pass has its own number and reads
        // 6. The outer call then continues under a new number, so neither 5 nor 6 serves it and it
        // reads 7.
        EXPECT_EQ(get(3, read), 6) << "a nested call reads for itself";
      }
      EXPECT_EQ(get(3, read), 7) << "and the outer call reads again after it";
    }
    {
      const NormalizationPassScope pass;
      EXPECT_EQ(get(3, read), 8) << "a later call reads afresh";
    }
    // The value 8 ended with its pass, so the holder reads again although the key is the same.
    EXPECT_EQ(get(3, read), 9);
  }
}

}  // namespace
}  // namespace game
