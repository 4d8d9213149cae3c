#pragma once

// The player's normalization target over a signed-in player's model
// (user_normalization_target_*_test.cc): the sign-in reply and static data the tests start from,
// the online-time modules as doubles, and the fixture with the normalizer and its services.

#include "game/models/gameplay/normalization/user_normalization_target.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/ids/hero/death_reason_id.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/crafting/item_crafted_notification.h"
#include "game/models/gameplay/modules/daily_quests/daily_quests_wrapper.h"
#include "game/models/gameplay/modules/effects/user_effect_data.h"
#include "game/models/gameplay/modules/hero/damage_caused_notification.h"
#include "game/models/gameplay/modules/hero/hero_settings.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/loyalty_programs/sp_loyalty_programs_wrapper.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/stats/user_stats_data.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/modules/user_normalization/normalization_settings.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/normalization/n_event.h"
#include "game/models/gameplay/normalization/normalizer.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/sign_in_result.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/undo_sink.h"
#include "game/models/gameplay/user_common_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/error_text.h"
#include "support/fake_auto_refresh.h"
#include "support/fake_gameplay_model.h"
#include "support/fake_time_service.h"
#include "support/log_capture.h"
#include "support/normalizer_services.h"
#include "support/player_module_services.h"
#include "support/recording_event_queue.h"
#include "support/scoped_service.h"

namespace game::test {

// 2026-12-28 10:00:00 UTC.
inline constexpr int64_t kOriginMs = 1'798'452'000'000;
inline const base::DateTime kOrigin =
    base::DateTime::UnixEpoch() + base::TimeSpan::FromMilliseconds(kOriginMs);

inline base::DateTime Sec(double seconds) {
  return kOrigin + base::TimeSpan(std::llround(seconds * 10'000'000));
}

// The player's sign-in reply: a dying hero (5 health, level 1, starving) inside a location with no
// form open, a full energy pool, one horse at 2 energy, one hand-crafting order with 2 s of its
// 5 s iteration left and one more iteration to start, from and into the empty pockets 1 of the
// player's container 1, and two deaths of hunger counted.
inline constexpr const char* kSignIn = R"({"i":3,"u":{"i":42,"g":{
  "r":5,"t":1798452000000,
  "cd":{"e":1798452000000},
  "ac":{"xp":10,"lv":1,"b":{"hp":5,"id":0},"th":10,"sa":0,"dy":1},
  "md":{"e":50,"ss":{"s":7,"i":1798452000000}},
  "tr":{"t":[{"i":1,"t":1,"e":{"e":2}}]},
  "cr":{"o":[{"i":1,"r":10,"o":3,"s":2,"t":1,"c":0,"x":1,"u":[1],"l":1,"a":[1],"y":0}]},
  "in":{"p":{"i":1,"n":2,"g":{"1":{"i":1,"y":1,"x":1,"t":[],"s":{}}}}},
  "of":{"i":[]},
  "st":{"t":{"1":2}},
  "gs":{"i":1}}}})";

// Level 1: energy cap 50, 2 per minute, 10 health lost per minute while dying; the horse's
// energy cap 20 at 3 per minute; recipe 10 (hand crafting, 5 s, 7 experience, product 500) and
// recipe 11 (no time at all), both making one unit; recipe 13 of a negative time; the
// pockets' storage type 1 (Regular 0-2); the hero's object stays dying for 3.55 s.
inline constexpr const char* kStatic = R"({
  "h":{"li":[{"e":100,"m":50,"d":10,"y":2}],"i":3.55},
  "tr":{"t":[{"i":1,"e":{"e":20,"p":3}}]},
  "i":{"i":[{"i":500,"t":{"m":50}},{"i":501,"t":{"m":50}}],"s":[{"i":1,"r":[{"i":0,"s":0,"e":3}]}]},
  "cr":{"r":[{"d":10,"r":500,"a":1,"c":5,"x":7},{"d":11,"r":501,"a":1,"c":0,"x":0},
             {"d":13,"r":500,"a":1,"c":-1,"x":0}]}})";

// The online-time modules as doubles that note what they are asked to track.
class OnlineDailyQuests final : public DailyQuestsWrapper {
 public:
  OnlineDailyQuests(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> data,
                    std::vector<std::string>& log)
      : DailyQuestsWrapper(model, userId, std::move(data)), _log(log) {}

  void TrackOnline(double seconds, UndoSink<IGameplayModel>& undo) override {
    _log.push_back(base::Format("DailyQuests {0}", seconds));
    DailyQuestsWrapper::TrackOnline(seconds, undo);
  }

 private:
  std::vector<std::string>& _log;
};

class OnlineLoyaltyPrograms final : public SpLoyaltyProgramsWrapper {
 public:
  OnlineLoyaltyPrograms(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> data,
                        std::vector<std::string>& log)
      : SpLoyaltyProgramsWrapper(model, userId, std::move(data)), _log(log) {}

  void TrackOnline(double seconds) override {
    _log.push_back(base::Format("LoyaltyPrograms {0}", seconds));
  }

 private:
  std::vector<std::string>& _log;
};

class OnlineChallenges final : public SpChallengesWrapper {
 public:
  OnlineChallenges(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> data,
                   std::vector<std::string>& log)
      : SpChallengesWrapper(model, userId, std::move(data)), _log(log) {}

  UndoStatePtr<IGameplayModel> Track(const TrackAction& track) override {
    _log.push_back("Challenges.Track");
    return SpChallengesWrapper::Track(track);
  }
  void Track(const SinkTrackAction& track, UndoSink<IGameplayModel>& undo) override {
    _log.push_back("Challenges.Track");
    SpChallengesWrapper::Track(track, undo);
  }

 private:
  std::vector<std::string>& _log;
};

// The gameplay model whose User is the signed-in player's model under test.
class PlayerModel final : public FakeGameplayModel {
 public:
  SpUserWrapper& User() override { return *player; }
  const ISpUserWrapperReadonly& User() const override { return *player; }

  std::shared_ptr<SpUserWrapper> player;
};

class UserNormalizationTargetTest : public ::testing::Test, protected test::NormalizerServices {
 protected:
  UserNormalizationTargetTest() {
    time->Set(kOrigin);
    auto data = json::FromJsonStr<StaticData>(kStatic);
    staticData->Set(std::make_shared<StaticData>(std::move(*data)));
    auto normalization = std::make_shared<NormalizationSettings>();
    normalization->StatsNormalizationDeltaMinutes = 60;
    settings->Put(normalization);
  }

  ~UserNormalizationTargetTest() override {
    if (model.player && !model.player->IsDisposed()) model.player->Dispose();
    settings->Uninitialize().Wait();
  }

  // The player's model from the sign-in reply after `edit` changed it.
  void SignIn(const std::function<void(SignInResult&)>& edit = {}) {
    auto result = json::FromJsonStr<SignInResult>(kSignIn);
    ASSERT_TRUE(result.has_value());
    if (edit) edit(*result);
    SpUserWrapper::ModuleOverrides overrides;
    overrides.DailyQuests = [this](IGameplayModel& m, int64_t id, std::shared_ptr<UserGameData> d) {
      return std::make_shared<OnlineDailyQuests>(m, id, std::move(d), online);
    };
    overrides.LoyaltyPrograms = [this](IGameplayModel& m, int64_t id,
                                       std::shared_ptr<UserGameData> d) {
      return std::make_shared<OnlineLoyaltyPrograms>(m, id, std::move(d), online);
    };
    overrides.Challenges = [this](IGameplayModel& m, int64_t id, std::shared_ptr<UserGameData> d) {
      return std::make_shared<OnlineChallenges>(m, id, std::move(d), online);
    };
    model.player = SpUserWrapper::Create(model, *result, overrides);
  }

  void SetOfflineHealth(bool enabled) {
    auto hero = std::make_shared<HeroSettings>();
    hero->OfflineHealthNormalizationEnabled = enabled;
    settings->Put(hero);
  }

  UserGameData& Data() { return *model.player->Data(); }
  SpUserHeroWrapper& Hero() { return *model.player->Hero(); }
  Transport& Horse() { return *model.player->Transports()->All().at(0); }
  CraftingOrder& Order(size_t index = 0) { return *Data().CraftingData->Orders.at(index); }

  // The item types of the crafted notifications waiting in the player's queue, oldest first.
  std::vector<int32_t> Crafted() {
    std::vector<int32_t> items;
    while (auto notification = model.player->Notifications()->Dequeue()) {
      if (auto crafted = std::dynamic_pointer_cast<const ItemCraftedNotification>(notification)) {
        items.push_back(crafted->ItemTypeId());
      }
    }
    return items;
  }

  PlayerModel model;
  std::vector<std::string> online;  // what the online-time modules were asked to track
};

}  // namespace game::test
