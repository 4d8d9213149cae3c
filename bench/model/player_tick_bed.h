#pragma once

// The idle tick benchmark's bed (player_tick_bed.cc): the local server's new player signed in on
// the stand-in model over the local server's tables, apart from the benchmark so that neither unit
// reads both the local server's records and the normalizer's whole step.

#include <cstdint>
#include <memory>

#include "support/fake_gameplay_model.h"
#include "support/normalizer_services.h"

namespace game {
class SpUserWrapper;
}  // namespace game

namespace bench::player_tick {

inline constexpr int64_t kTickAccount = 13;
inline constexpr int64_t kTickSignIn = 1'800'000'000'000;  // on the 100 ms grid

class TickModel final : public game::test::FakeGameplayModel {
 public:
  game::SpUserWrapper& User() override { return *player; }
  const game::ISpUserWrapperReadonly& User() const override { return *player; }

  std::shared_ptr<game::SpUserWrapper> player;
};

// No player when the sign-in reply did not read.
struct TickBed : game::test::NormalizerServices {
  TickBed();
  ~TickBed();

  TickModel model;
};

}  // namespace bench::player_tick
