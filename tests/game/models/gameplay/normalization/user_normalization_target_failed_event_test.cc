// An event that always throws, planted in each of the player's normalizable parts in turn: the
// normalization still reaches its target, the other parts' timers and the per-step effects go
// on, and the event is reported once.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "user_normalization_target_fixture.h"

namespace game {
namespace {

using logging::LoggingLevel;
using test::Sec;
using test::UserNormalizationTargetTest;

constexpr const char* kPlantedFailure = "the planted event always throws";

// The errors that name the planted event.
size_t PlantedErrors(const test_support::LogCapture& logs) {
  size_t count = 0;
  for (const auto& entry : logs.Logs()) {
    if (entry.Level == LoggingLevel::Error &&
        entry.Message.find("AlwaysThrowingEvent") != std::string::npos &&
        entry.Message.find(kPlantedFailure) != std::string::npos) {
      ++count;
    }
  }
  return count;
}

class AlwaysThrowingEvent final : public NEventBase<IGameplayModel> {
 public:
  explicit AlwaysThrowingEvent(base::DateTime time) : NEventBase(time) {}
  std::string ToJson() const override { return R"({"Planted":true})"; }

 protected:
  void OnPostProcess(IGameplayModel& /*model*/, base::DateTime /*fromDate*/) override {
    throw std::runtime_error(kPlantedFailure);
  }
};

// Counts its processing and moves on once processed.
class CountedEvent final : public NEventBase<IGameplayModel> {
 public:
  CountedEvent(base::DateTime time, int& processed) : NEventBase(time), _processed(processed) {}

 protected:
  void OnPostProcess(IGameplayModel& /*model*/, base::DateTime /*fromDate*/) override {
    ++_processed;
  }

 private:
  int& _processed;
};

// One of the player's parts with an extra event of its own: offered at `at` unless the real part
// has an earlier one, until processed (for ever, for the throwing kind).
class PlantedPart final : public INormalizable<IGameplayModel> {
 public:
  PlantedPart(LazyNormalizable real, base::DateTime at, bool throws)
      : _real(std::move(real)), _at(at), _throws(throws) {}

  std::unique_ptr<INEvent<IGameplayModel>> GetNextEvent(IGameplayModel& model,
                                                        base::DateTime time) override {
    INormalizable<IGameplayModel>* real = nullptr;
    auto event = _real.TryGet(model, real) ? real->GetNextEvent(model, time) : nullptr;
    const bool due = _at <= time && (_throws || processed == 0);
    if (!due || (event && event->Time() < _at)) return event;
    if (_throws) return std::make_unique<AlwaysThrowingEvent>(_at);
    return std::make_unique<CountedEvent>(_at, processed);
  }

  int processed = 0;

 private:
  LazyNormalizable _real;
  base::DateTime _at;
  bool _throws;
};

// The player's parts, with the throwing event planted in part `failing` and a counted one in the
// part after it.
class PlantingTarget final : public UserNormalizationTarget {
 public:
  PlantingTarget(std::shared_ptr<ServerSettingsService> settings,
                 std::shared_ptr<IStaticDataService> staticData, size_t failing)
      : UserNormalizationTarget(std::move(settings), std::move(staticData)), _failing(failing) {}

  std::span<const LazyNormalizable> Normalizables(IGameplayModel& model) override {
    if (_parts.empty()) {
      const auto real = model.User().Normalizables();
      _parts.assign(real.begin(), real.end());
      const size_t counted = (_failing + 1) % _parts.size();
      _throwing = std::make_unique<PlantedPart>(_parts[_failing], Sec(1), /*throws=*/true);
      _counted = std::make_unique<PlantedPart>(_parts[counted], Sec(2), /*throws=*/false);
      _parts[_failing] = LazyNormalizable([this](IGameplayModel&) { return _throwing.get(); });
      _parts[counted] = LazyNormalizable([this](IGameplayModel&) { return _counted.get(); });
    }
    return _parts;
  }

  int CountedProcessed() const { return _counted->processed; }

 private:
  const size_t _failing;
  std::vector<LazyNormalizable> _parts;
  std::unique_ptr<PlantedPart> _throwing;
  std::unique_ptr<PlantedPart> _counted;
};

TEST_F(UserNormalizationTargetTest, AnEventThatAlwaysThrowsInAnyPartLeavesTheOtherTimersGoing) {
  SignIn();
  const size_t parts = model.player->Normalizables().size();
  ASSERT_EQ(parts, 11u);  // CommonData ... RaidsData
  constexpr size_t kHeroData = 1;

  for (size_t failing = 0; failing < parts; ++failing) {
    SCOPED_TRACE(base::Format("the event planted in part {0}", failing));
    model.player->Dispose();
    SignIn([](SignInResult& result) {
      // HeroData's own timer: the paid revivals count returns to zero at 20 s.
      result.User.GameData->HeroData->PaidRevivalsCount = 2;
      result.User.GameData->HeroData->PaidRevivalsRefreshTime = Sec(20);
    });
    autoRefresh->SetForceRefreshRequired(false);
    const auto planting = std::make_shared<PlantingTarget>(settings, staticData, failing);
    const auto planted = std::make_shared<Normalizer>(time, planting);
    test_support::LogCapture logs;

    EXPECT_EQ(planted->Normalize(model, Sec(30), /*lite=*/false), Sec(30));
    EXPECT_EQ(Data().NormalizationTime, Sec(30));
    EXPECT_EQ(planting->CountedProcessed(), 1);
    const std::vector<int32_t> crafted = Crafted();
    ASSERT_FALSE(crafted.empty());
    EXPECT_EQ(crafted.front(), 500);  // the order's iteration ended at 2 s
    EXPECT_GT(Horse().EnergyInfo->Energy, 2);
    if (failing != kHeroData) {
      EXPECT_EQ(Data().HeroData->PaidRevivalsCount, 0);
    }
    EXPECT_TRUE(autoRefresh->ForceRefreshRequired());
    EXPECT_EQ(PlantedErrors(logs), 1u);

    // Later steps do not meet it again.
    EXPECT_EQ(planted->Normalize(model, Sec(40), /*lite=*/false), Sec(40));
    EXPECT_EQ(planted->Normalize(model, Sec(50), /*lite=*/false), Sec(50));
    EXPECT_EQ(PlantedErrors(logs), 1u);
  }
}

}  // namespace
}  // namespace game
