/*
 * Builds the player's model over a hand-made sign-in reply, with its services replaced by doubles
 * that it finds through scoped slots. A test prepares `held`, the clock and the settings, calls
 * Build, and then drives the model directly or through the fake auto refresh. `held` is shared
 * with the model, so the effect of a reply can be read from it. The news double and the normalizer
 * write to one common log, which lets a test compare the order of calls across both.
 */
#pragma once

// The player's model over a sign-in reply (sp_user_wrapper_*_test.cc): the news part as a double
// and the fixture with the services the player's modules pull.

#include "game/models/gameplay/sp_user_wrapper.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "base/exceptions.h"
#include "game/models/common/stateful_random.h"
#include "game/models/common/wrapper.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/auto_refresh_settings.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/ab_tests/sp_ab_tests_wrapper.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/ads/sp_ads_wrapper.h"
#include "game/models/gameplay/modules/adventure_quests/sp_adventure_quests_wrapper.h"
#include "game/models/gameplay/modules/adviser/wizard_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/app_rate/app_rate_wrapper.h"
#include "game/models/gameplay/modules/ban/sp_ban_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/chat/user_chat_wrapper.h"
#include "game/models/gameplay/modules/common/sp_common_wrapper.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/daily_quests/daily_quests_wrapper.h"
#include "game/models/gameplay/modules/effects/sp_effects_wrapper.h"
#include "game/models/gameplay/modules/equipment/sp_equipment_wrapper.h"
#include "game/models/gameplay/modules/factions/sp_factions_wrapper.h"
#include "game/models/gameplay/modules/game_settings/game_settings_wrapper.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_container.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/user_inventory_data.h"
#include "game/models/gameplay/modules/loyalty_programs/sp_loyalty_programs_wrapper.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/news/news_wrapper.h"
#include "game/models/gameplay/modules/offers/sp_offers_wrapper.h"
#include "game/models/gameplay/modules/opened_forms/opened_forms_wrapper.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper.h"
#include "game/models/gameplay/modules/recycling/sp_recycling_wrapper.h"
#include "game/models/gameplay/modules/reports/reports_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/session_chests/sp_session_chests_wrapper.h"
#include "game/models/gameplay/modules/skills/sp_skills_wrapper.h"
#include "game/models/gameplay/modules/stats/stats_wrapper.h"
#include "game/models/gameplay/modules/transactions/sp_transactions_wrapper.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/normalization/normalizable.h"
#include "game/models/gameplay/normalizer.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/preliminary/preliminary_actions_wrapper.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/sign_in_result.h"
#include "game/models/gameplay/time_service.h"
#include "game/models/gameplay/user_common_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/login/sign_in_credentials.h"
#include "support/error_text.h"
#include "support/fake_auto_refresh.h"
#include "support/fake_gameplay_model.h"
#include "support/fake_main_thread.h"
#include "support/fake_time_service.h"
#include "support/log_capture.h"
#include "support/player_module_services.h"
#include "support/recording_event_queue.h"
#include "support/scoped_service.h"

namespace game::test {

// The default of both Build and SignIn, so the model and the credentials agree unless a test
// passes another segment; kSegment + 1 serves as a foreign one.
inline constexpr int32_t kSegment = 3;

// Times count from one fixed start, so tests can compare them exactly: At(77'000) is 77 seconds
// after it.
inline base::DateTime At(int64_t milliseconds) {
  return base::DateTime(2026, 1, 1) + base::TimeSpan::FromMilliseconds(milliseconds);
}

// The news part as a double: it notes the calls the player's model hands it and puts `pending`
// as its read news ids.
class RecordingNewsWrapper final : public NewsWrapper {
 public:
  // The log is kept by reference and must outlive this object; the fixture's own log does.
  RecordingNewsWrapper(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> data,
                       const std::optional<NewsData>& newsData, CallLog& log)
      : NewsWrapper(model, userId, std::move(data), newsData), _log(log) {}

  // Leaves `pending` as it is, so later requests offer the same ids again until the test clears
  // them. With nothing pending it puts nothing, which lets a request go out without changes.
  void PutChanges(UserChanges& changes) override {
    _log.push_back("News.PutChanges");
    if (!pending.empty()) changes.Put(pending);
  }
  void ChangesSent(const UserChangesDto&, const std::optional<UserChangesResponseDto>&) override {
    _log.push_back("News.ChangesSent");
  }
  // Writes the reason as a number, so a value without a name can be logged too: 9 gives
  // "News.ApplyChanges(9)".
  void ApplyChanges(FullRefreshReason reason) override {
    _log.push_back("News.ApplyChanges(" + std::to_string(static_cast<int32_t>(reason)) + ")");
  }
  // Notes whether changes and an error were given, not what they hold. Changes with an error give
  // "News.UndoPurgeChanges(changes, error)", neither gives "News.UndoPurgeChanges(none)".
  void UndoPurgeChanges(const std::optional<UserChangesDto>& changes,
                        const std::exception_ptr& e) override {
    _log.push_back(std::string("News.UndoPurgeChanges(") + (changes ? "changes" : "none") +
                   (e ? ", error)" : ")"));
  }

  // Set by the tests after Build, since the object does not exist before.
  std::vector<int32_t> pending;

 private:
  CallLog& _log;
};

// The order of the members matters. They are built from top to bottom and destroyed from bottom to
// top, so each slot stands below the service it publishes, and the model comes last and goes
// first.
class SpUserWrapperTest : public ::testing::Test {
 protected:
  // The body runs before the members are destroyed, so the slots are still filled while the model
  // is disposed. `user` is null if the test built none, and a test may have disposed of it
  // already. The settings service is closed after the model that reads from it.
  ~SpUserWrapperTest() override {
    if (user && !user->IsDisposed()) user->Dispose();
    settings->Uninitialize().Wait();
  }

  std::shared_ptr<SpUserWrapper> Build(int32_t segmentId = kSegment) {
    return BuildOver(model, segmentId);
  }
  // For a test that brings its own gameplay model; Build passes the fixture's.
  std::shared_ptr<SpUserWrapper> BuildOver(IGameplayModel& over, int32_t segmentId = kSegment) {
    SignInResult result;
    result.SegmentId = segmentId;
    result.User.UserId = 42;
    // The pointer itself goes into the reply, so a test that wants another record must replace
    // `held` before this call. Changes made through the pointer afterwards reach the model's
    // record.
    result.User.GameData = held;
    SpUserWrapper::ModuleOverrides overrides;
    // Called while the model is being created. It keeps the double in `news` for the test, and
    // another Build puts a new one there. It captures the fixture, which outlives the model.
    overrides.News = [this](IGameplayModel& m, int64_t userId, std::shared_ptr<UserGameData> data,
                            const std::optional<NewsData>& newsData) {
      news = std::make_shared<RecordingNewsWrapper>(m, userId, std::move(data), newsData, log);
      return news;
    };
    return SpUserWrapper::Create(over, result, overrides);
  }

  // Files the credentials in the settings service and nothing more; it does not build the model.
  void SignIn(int32_t segmentId = kSegment) {
    auto credentials = std::make_shared<SignInCredentials>();
    credentials->SegmentId = segmentId;
    settings->Put(credentials);
  }

  // Replaces the whole AutoRefreshSettings record, so its other fields return to their defaults.
  // SetTimeout(true, 30) lets polls carry changes once in 30 seconds.
  void SetTimeout(bool enabled, int64_t seconds) {
    auto record = std::make_shared<AutoRefreshSettings>();
    record->UserChangesTimeoutEnabled = enabled;
    record->UserChangesTimeoutSec = seconds;
    settings->Put(record);
  }

  // A record as a full reply would bring it. Its time, 90'000, differs from those the tests give
  // the held record, and its common data is a new object, so a test can tell merged values from
  // swapped pointers.
  std::shared_ptr<UserGameData> Incoming(int64_t revision) {
    auto incoming = std::make_shared<UserGameData>();
    incoming->Revision = revision;
    incoming->NormalizationTime = At(90'000);
    incoming->CommonData = std::make_shared<UserCommonData>();
    return incoming;
  }

  // Stands first because the normalizer and the news double keep references to it: it must exist
  // before them and go after them.
  CallLog log;
  std::shared_ptr<core::test::RecordingEventQueue<IGameplayModelReadonly>> events =
      std::make_shared<core::test::RecordingEventQueue<IGameplayModelReadonly>>();
  core::test::ScopedService<core::IEventQueue<IGameplayModelReadonly>> queue{events};
  std::shared_ptr<test::FakeAutoRefresh> autoRefresh = std::make_shared<test::FakeAutoRefresh>();
  std::shared_ptr<ServerSettingsService> settings = ServerSettingsService::Create();
  std::shared_ptr<test::FakeTimeService> time = std::make_shared<test::FakeTimeService>();
  std::shared_ptr<test::RecordingNormalizer> normalizer =
      std::make_shared<test::RecordingNormalizer>(log);
  // From here on the services above are published for the model to find, so these slots must be
  // filled before Build runs.
  core::test::ScopedService<IAutoRefresh> autoRefreshSlot{autoRefresh};
  core::test::ScopedService<ServerSettingsService> settingsSlot{settings};
  core::test::ScopedService<ICorrectableTimeService> timeSlot{time};
  core::test::ScopedService<INormalizer> normalizerSlot{normalizer};
  test::PlayerModuleServices moduleServices;
  test::FakeGameplayModel model;
  // An empty record by default, so Build works without preparation; tests fill in or replace it
  // first.
  std::shared_ptr<UserGameData> held = std::make_shared<UserGameData>();
  std::shared_ptr<RecordingNewsWrapper> news;
  // Declared last, so it is released while the record, the gameplay model and the services it uses
  // still exist.
  std::shared_ptr<SpUserWrapper> user;
};

}  // namespace game::test
