#pragma once

// The offline week benchmark's bed: the kept record of the local server's player a week before
// now, and its sign-in on the stand-in model. The kept record is made in a unit of its own
// (offline_week_kept.cc), so that the benchmark's unit does not read the local server's rules.

#include <cstdint>
#include <memory>
#include <string>

#include "apps/local_server/player_state.h"
#include "support/fake_gameplay_model.h"
#include "support/normalizer_services.h"

namespace game {
class SpUserWrapper;
}  // namespace game

namespace bench::offline_week {

inline constexpr int64_t kWeekAccount = 14;
inline constexpr int64_t kWeekSignIn = 1'800'000'000'000;  // on the 100 ms grid
inline constexpr int64_t kWeekKept = kWeekSignIn - local_server::kFirstSignInGapMs;
inline constexpr int64_t kWeekHourMs = 60 * 60 * 1000;
inline constexpr int64_t kWeekGapMs = 7 * 24 * kWeekHourMs;
inline constexpr int32_t kWeekRegens = 20;
inline constexpr int32_t kWeekTimedEffects = 30;

class WeekModel final : public game::test::FakeGameplayModel {
 public:
  game::SpUserWrapper& User() override { return *player; }
  const game::ISpUserWrapperReadonly& User() const override { return *player; }

  std::shared_ptr<game::SpUserWrapper> player;
};

struct WeekBed : game::test::NormalizerServices {
  WeekBed();
  ~WeekBed();

  bool SignIn();
  void Drop();
  // Empty when the week did what it is for; else what is left undone.
  std::string Unfinished() const;

  std::string reply;
  WeekModel model;
};

}  // namespace bench::offline_week
