/*
 * Prepares a player whose data has the parts that rewarded videos touch, and gives tests a helper
 * for each stage. Before a run they set disabled kinds, earlier watch times or a running bench
 * order; Run then takes the command as far as its request, and the reply is left to the test.
 * Afterwards failures, planned pushes and applied notifications are read back as plain strings or
 * counts that are easy to compare.
 */
#pragma once

// The rewarded videos' fixture (rewarded_video_test.cc, rewarded_video_grants_test.cc): the
// crafting bed's scene with the videos' statics, the player's account, bank and crafting parts, and
// the local notifications recorded.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/ads/ads_notifications.h"
#include "game/models/gameplay/modules/ads/ads_settings.h"
#include "game/models/gameplay/modules/ads/advertisement.h"
#include "game/models/gameplay/modules/ads/commands/process_rewarded_video_cmd.h"
#include "game/models/gameplay/modules/ads/sp_ads_wrapper.h"
#include "game/models/gameplay/modules/ads/user_ads_data.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/crafting/commands/start_bench_crafting_cmd.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/effects/effect.h"
#include "game/models/gameplay/modules/effects/sp_effects_wrapper.h"
#include "game/models/gameplay/modules/effects/user_effect_data.h"
#include "game/models/gameplay/modules/reports/user_reports_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/session_chests/session_chests_settings.h"
#include "game/models/gameplay/modules/session_chests/sp_session_chests_wrapper.h"
#include "game/models/gameplay/modules/session_chests/user_session_chests_data.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "json/json_main.h"
#include "support/cmd_run.h"
#include "support/crafting_bed.h"
#include "support/push_scene_cmd_fixture.h"
#include "support/scene_cmd_fixture.h"
#include "support/served_static_data.h"

namespace game::test {

inline constexpr int32_t kReminderId = 33816575;
// The bench on which StartBench places its order.
inline constexpr int32_t kVideoBench = 7;

// Cool-downs: session chest 300 s, reward 60 s, crafting boost none, effects 600 s; an effects
// video grants the free session chest effect (12) for an hour. Session chests: two a day, 30
// minutes apart. The bank's good -1 is 50 soft currency a unit.
inline std::string VideoStatics() {
  // The bed's statics are a JSON object in text form. Dropping its opening brace with substr(1)
  // lets its fields follow the videos' sections inside one object, so the text must begin with the
  // brace and hold at least one field.
  std::string text = test::CraftingBedStatics();
  // Two units are mixed here: the cool-downs under "ad" are in seconds, while the long numbers are
  // ticks of 100 ns. 36000000000 ticks are 3600 s, the hour of the effect, and 18000000000 are
  // 1800 s, the 30 minutes between chests.
  return "{"
         R"("ad":{"c":{"1":300,"2":60,"4":600},"e":{"e":[{"i":12,"d":36000000000,"p":1}]}},)"
         R"("sc":{"c":18000000000,"m":2},"ef":{"t":{"12":{"i":12}}},)"
         R"("d":{"i":[{"i":-1,"r":{"r":{"t":50}}}]},)" +
         text.substr(1);
}

class RewardedVideoTest : public test::PushSceneCmdFixture {
 protected:
  // The statics and the user's parts are set before Rebuild is called; a further part needed by a
  // test of this fixture belongs above that call too. The balance starts at 100 crystals.
  RewardedVideoTest() {
    statics->Set(test::ReadStaticData(VideoStatics()));
    test::FillSceneBedData(*data, test::CraftingBedSector(), test::kSceneBedContainer, true);
    data->CraftingData = std::make_shared<UserCraftingData>();
    data->AccountData = std::make_shared<UserAccountData>();
    data->AccountData->Resources = std::make_shared<Resources>(Resources::OfCrystals(100));
    data->BankStorageData = json::FromJsonStr<std::shared_ptr<UserBankStorageData>>(R"({"b":[]})");
    data->SessionChestsData = std::make_shared<UserSessionChestsData>();
    data->EffectData = json::FromJsonStr<std::shared_ptr<UserEffectData>>(R"({"n":1,"e":[]})");
    data->AdsData = std::make_shared<UserAdsData>();
    Rebuild();
    // Session chests are switched on explicitly, by a settings record of their own.
    auto chests = std::make_shared<SessionChestsSettings>();
    chests->Enabled = true;
    settings->Put(chests);
  }

  SpAdsWrapper& Ads() const { return *player->Ads(); }
  // Puts a new record in place, so a second call replaces the earlier list instead of adding to
  // it, and an empty list disables nothing.
  void Disable(std::vector<AdsType> kinds) {
    auto record = std::make_shared<AdsSettings>();
    record->DisabledTypes = std::move(kinds);
    settings->Put(record);
  }
  // Writes the time straight into the user's data, without running a video; the map is created on
  // first use.
  void Watched(AdsType kind, base::DateTime at) {
    if (!data->AdsData->Watched) data->AdsData->Watched.emplace();
    data->AdsData->Watched->Set(kind, at);
  }
  // Turns a check into text: "ok" when it passes, otherwise the code, a space and the message.
  // Only LogicException is caught, so any other exception still fails the test.
  static std::string Failure(const std::function<void()>& check) {
    try {
      check();
    } catch (const core::LogicException& e) {
      return std::to_string(e.Code()) + " " + e.what();
    }
    return "ok";
  }
  std::string WatchFailure(const AdsRequest& request) {
    return Failure([&] { Ads().EnsureCanWatch(request); });
  }
  // Starts the bench's order and confirms it.
  void StartBench() {
    // The server has to exist before the command executes, so that it is there to take the request
    // that Reply then confirms.
    test::SceneCmdServer<StartBenchCraftingIn> start(*factory);
    std::make_shared<StartBenchCraftingCmd>(kVideoBench)->Execute();
    start.Reply();
  }
  // Runs the command to its sent request; the caller replies or rejects.
  using VideoServer = test::SceneCmdServer<ProcessRewardedVideoIn, ProcessRewardedVideoOut>;
  std::string Run(const AdsRequest& request) {
    return RunCmd(std::make_shared<ProcessRewardedVideoUntrustedCmd>(request), outcome,
                  [this] { return LastFailure(); });
  }
  // The pushes planned so far, as "id delay-in-seconds".
  std::vector<std::string> Pushes() {
    // The events are drained before the push thread, so that pushes planned while handling an
    // event are finished too when the list is read.
    events->Drain();
    pushThread->Drain();
    std::vector<std::string> planned;
    for (const auto& made : pushes->Notifications()) {
      // The delay is cut to whole seconds by the cast: 59.9 s would read as 59.
      planned.push_back(std::to_string(made->Id()) + " " +
                        std::to_string(static_cast<int64_t>(made->Delay().TotalSeconds())));
    }
    return planned;
  }
  int32_t AppliedNotifications() {
    int32_t count = 0;
    // Dequeue empties the player's queue, and notifications of other kinds are dropped uncounted.
    // A second call therefore counts only what has arrived since the first.
    while (auto notification = player->Notifications()->Dequeue()) {
      count += dynamic_cast<const EffectAdvertisementAppliedNotification*>(notification.get()) !=
               nullptr;
    }
    return count;
  }

  // Kept in the fixture and not in Run, because Run returns before the request is answered and the
  // command's result can still come after that.
  std::string outcome;
};

}  // namespace game::test
