#pragma once

// The inventory scene bed (inventory_scene_bed.h) for commands: a ModulesUserCmdFixture whose
// player is built over the bed's data, with the bed's static data, a clock and a normalizer at
// kSceneBedNow, an error classifier that knows LogicException and an empty preliminary queue.
// Reads the queued preliminary moves and the last reported failure.

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/common/stateful_random.h"
#include "game/models/gameplay/normalizer.h"
#include "game/models/gameplay/preliminary/preliminary_actions_wrapper.h"
#include "game/models/gameplay/preliminary/user_preliminary_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "support/fake_error_classifier.h"
#include "support/fake_time_service.h"
#include "support/inventory_scene_bed.h"
#include "support/modules_user_cmd_fixture.h"

namespace game::test {

// The normalizer of the bed's commands: the model stays at kSceneBedNow, the grid is 100 ms.
class SceneBedNormalizer final : public INormalizer {
 public:
  NormalizationMode Mode() const override { return NormalizationMode::Full; }
  void SetMode(IGameplayModel& /*model*/, NormalizationMode /*mode*/, bool /*restore*/) override {}
  int32_t PeriodMilliseconds() const override { return 100; }
  base::DateTime NormalizeTime(base::DateTime time) const override {
    const int64_t rest = time.Ticks() % 1'000'000;
    return rest == 0 ? time : base::DateTime(time.Ticks() - rest + 1'000'000);
  }
  base::DateTime NormalizeNow() const override { return kSceneBedNow; }
  base::DateTime Normalize(IGameplayModel& /*model*/, bool /*lite*/) override {
    return kSceneBedNow;
  }
  base::DateTime Normalize(IGameplayModel& /*model*/, base::DateTime /*time*/,
                           bool /*lite*/) override {
    return kSceneBedNow;
  }
};

class InventorySceneCmdFixture : public ModulesUserCmdFixture {
 protected:
  InventorySceneCmdFixture();
  // The player goes and the model lets go of it, so nothing the commands queued keeps the
  // fixture's services in a cycle.
  ~InventorySceneCmdFixture() override;

  void Rebuild();
  // Fills `data` with the bed's world, as the fixture starts.
  void FillBed();

  // The queued moves as "container.storage.index -> container.storage.index xcount" (x-1 for
  // the whole stack).
  std::vector<std::string> QueuedMoves() const;
  // The code and message of the last reported failure; "none" without one.
  std::string LastFailure() const;

  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();
  std::shared_ptr<FakeTimeService> time = std::make_shared<FakeTimeService>();
  std::shared_ptr<core::test::FakeErrorClassifier> classifier = [] {
    auto made = std::make_shared<core::test::FakeErrorClassifier>();
    made->isLogicError = core::test::FakeErrorClassifier::Is<core::LogicException>();
    return made;
  }();

 private:
  Slot<IStaticDataService> _staticsSlot{statics};
  Slot<ITimeService> _timeSlot{time};
  Slot<core::IErrorClassifier> _classifierSlot{classifier};
  Slot<INormalizer> _normalizerSlot{std::make_shared<SceneBedNormalizer>()};

 protected:
  std::shared_ptr<ModulesUser> player;
};

}  // namespace game::test
