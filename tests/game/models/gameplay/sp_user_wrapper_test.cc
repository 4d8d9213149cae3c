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
#include "game/models/gameplay/auto_refresh.h"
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

namespace game {
namespace {

using test::CallLog;

constexpr int32_t kSegment = 3;

base::DateTime At(int64_t milliseconds) {
  return base::DateTime(2026, 1, 1) + base::TimeSpan::FromMilliseconds(milliseconds);
}

// The news part as a double: it notes the calls the player's model hands it and puts `pending`
// as its read news ids.
class RecordingNewsWrapper final : public NewsWrapper {
 public:
  RecordingNewsWrapper(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> data,
                       const std::optional<NewsData>& newsData, CallLog& log)
      : NewsWrapper(model, userId, std::move(data), newsData), _log(log) {}

  void PutChanges(UserChanges& changes) override {
    _log.push_back("News.PutChanges");
    if (!pending.empty()) changes.Put(pending);
  }
  void ChangesSent(const UserChangesDto&, const std::optional<UserChangesResponseDto>&) override {
    _log.push_back("News.ChangesSent");
  }
  void ApplyChanges(FullRefreshReason reason) override {
    _log.push_back("News.ApplyChanges(" + std::to_string(static_cast<int32_t>(reason)) + ")");
  }
  void UndoPurgeChanges(const std::optional<UserChangesDto>& changes,
                        const std::exception_ptr& e) override {
    _log.push_back(std::string("News.UndoPurgeChanges(") + (changes ? "changes" : "none") +
                   (e ? ", error)" : ")"));
  }

  std::vector<int32_t> pending;

 private:
  CallLog& _log;
};

class SpUserWrapperTest : public ::testing::Test {
 protected:
  ~SpUserWrapperTest() override {
    if (user && !user->IsDisposed()) user->Dispose();
    settings->Uninitialize().Wait();
  }

  std::shared_ptr<SpUserWrapper> Build(int32_t segmentId = kSegment) {
    return BuildOver(model, segmentId);
  }
  std::shared_ptr<SpUserWrapper> BuildOver(IGameplayModel& over, int32_t segmentId = kSegment) {
    SignInResult result;
    result.SegmentId = segmentId;
    result.User.UserId = 42;
    result.User.GameData = held;
    SpUserWrapper::ModuleOverrides overrides;
    overrides.News = [this](IGameplayModel& m, int64_t userId, std::shared_ptr<UserGameData> data,
                            const std::optional<NewsData>& newsData) {
      news = std::make_shared<RecordingNewsWrapper>(m, userId, std::move(data), newsData, log);
      return news;
    };
    return SpUserWrapper::Create(over, result, overrides);
  }

  void SignIn(int32_t segmentId = kSegment) {
    auto credentials = std::make_shared<SignInCredentials>();
    credentials->SegmentId = segmentId;
    settings->Put(credentials);
  }

  void SetTimeout(bool enabled, int64_t seconds) {
    auto record = std::make_shared<AutoRefreshSettings>();
    record->UserChangesTimeoutEnabled = enabled;
    record->UserChangesTimeoutSec = seconds;
    settings->Put(record);
  }

  std::shared_ptr<UserGameData> Incoming(int64_t revision) {
    auto incoming = std::make_shared<UserGameData>();
    incoming->Revision = revision;
    incoming->NormalizationTime = At(90'000);
    incoming->CommonData = std::make_shared<UserCommonData>();
    return incoming;
  }

  CallLog log;
  std::shared_ptr<core::test::RecordingEventQueue<IGameplayModelReadonly>> events =
      std::make_shared<core::test::RecordingEventQueue<IGameplayModelReadonly>>();
  core::test::ScopedService<core::IEventQueue<IGameplayModelReadonly>> queue{events};
  std::shared_ptr<test::FakeAutoRefresh> autoRefresh = std::make_shared<test::FakeAutoRefresh>();
  std::shared_ptr<ServerSettingsService> settings = ServerSettingsService::Create();
  std::shared_ptr<test::FakeTimeService> time = std::make_shared<test::FakeTimeService>();
  std::shared_ptr<test::RecordingNormalizer> normalizer =
      std::make_shared<test::RecordingNormalizer>(log);
  core::test::ScopedService<IAutoRefresh> autoRefreshSlot{autoRefresh};
  core::test::ScopedService<ServerSettingsService> settingsSlot{settings};
  core::test::ScopedService<ICorrectableTimeService> timeSlot{time};
  core::test::ScopedService<INormalizer> normalizerSlot{normalizer};
  test::PlayerModuleServices moduleServices;
  test::FakeGameplayModel model;
  std::shared_ptr<UserGameData> held = std::make_shared<UserGameData>();
  std::shared_ptr<RecordingNewsWrapper> news;
  std::shared_ptr<SpUserWrapper> user;
};

TEST_F(SpUserWrapperTest, CreateBuildsThePlayerOverTheSignInReply) {
  time->Set(At(1'000));
  held->Revision = 5;
  user = Build();

  EXPECT_EQ(user->Id(), 42);
  EXPECT_EQ(user->EntityId(), EntityId::User(42));
  EXPECT_EQ(user->Data(), held);
  EXPECT_EQ(user->Revision(), 5);
  EXPECT_EQ(user->SessionStartTime(), At(1'000));
  EXPECT_EQ(user->Normalizables().size(), 11u);
  EXPECT_EQ(*autoRefresh->SegmentIds(), (std::vector<int32_t>{kSegment}));
  // The test's factory built the news part; the others are the real modules over the record.
  EXPECT_EQ(user->News(), news.get());
  ASSERT_NE(user->Ban(), nullptr);
  EXPECT_EQ(user->Ban()->GameData(), held);
  EXPECT_NE(user->Equipment(), nullptr);
  EXPECT_NE(user->Settings(), nullptr);
  EXPECT_NE(user->Stats(), nullptr);
  EXPECT_NE(user->AppRate(), nullptr);
  EXPECT_NE(user->AbTests(), nullptr);
  EXPECT_NE(user->Reports(), nullptr);
}

TEST_F(SpUserWrapperTest, EveryModuleIsAChildDisposedWithThePlayer) {
  held->InventoryData = std::make_shared<UserInventoryData>();
  held->InventoryData->Inventory = std::make_shared<InventoryContainer>();
  user = Build();
  const std::vector<const Wrapper*> modules = {user->Account(),
                                               user->Normalization(),
                                               user->Scenes(),
                                               user->Hero(),
                                               user->Crafting(),
                                               user->Inventory(),
                                               user->Inventories(),
                                               user->Equipment(),
                                               user->Map(),
                                               user->Transactions(),
                                               user->Offers(),
                                               user->BankStorage(),
                                               user->Effects(),
                                               user->Settings(),
                                               user->Notifications(),
                                               user->PreliminaryActions(),
                                               user->Wizard(),
                                               user->News(),
                                               user->DailyQuests(),
                                               user->LoyaltyPrograms(),
                                               user->OpenedForms(),
                                               user->Chat(),
                                               user->Stats(),
                                               user->Transports(),
                                               user->AppRate(),
                                               user->Reports(),
                                               user->Challenges(),
                                               user->Ads(),
                                               user->Alliance(),
                                               user->Skills(),
                                               user->AbTests(),
                                               user->Factions(),
                                               user->AdventureQuests(),
                                               user->SessionChests(),
                                               user->Ban(),
                                               user->Recycling(),
                                               user->Common(),
                                               user->Raids()};
  ASSERT_EQ(modules.size(), 38u);
  for (size_t i = 0; i < modules.size(); ++i) ASSERT_NE(modules[i], nullptr) << i;
  EXPECT_EQ(user->Inventory()->Inventory(), held->InventoryData->Inventory);

  user->Dispose();
  for (size_t i = 0; i < modules.size(); ++i) EXPECT_TRUE(modules[i]->IsDisposed()) << i;
}

// The object a face or a wrapper pointer stands for, to compare faces of one module.
template <class T>
const void* Whole(const T* part) {
  return part ? dynamic_cast<const void*>(part) : nullptr;
}

TEST_F(SpUserWrapperTest, TheSharedGettersAndEveryReadonlyFaceAreTheChildModules) {
  user = Build();
  UserWrapper& shared = *user;
  const UserWrapper& sharedReadonly = *user;
  const std::vector<std::tuple<std::string, const void*, const void*>> sharedCases = {
      {"Normalization", Whole(shared.Normalization()), Whole(user->Normalization())},
      {"Scenes", Whole(shared.Scenes()), Whole(user->Scenes())},
      {"Hero", Whole(shared.Hero()), Whole(user->Hero())},
      {"Inventory", Whole(shared.Inventory()), Whole(user->Inventory())},
      {"Effects", Whole(shared.Effects()), Whole(user->Effects())},
      {"Equipment", Whole(shared.Equipment()), Whole(user->Equipment())},
      {"Inventories", Whole(shared.Inventories()), Whole(user->Inventories())},
      {"Notifications", Whole(shared.Notifications()), Whole(user->Notifications())},
      {"Transports", Whole(sharedReadonly.Transports()), Whole(user->Transports())},
  };
  for (const auto& [name, got, child] : sharedCases) {
    ASSERT_NE(child, nullptr) << name;
    EXPECT_EQ(got, child) << name;
  }
  // The shared getters give the writable shared bases.
  EXPECT_EQ(shared.Scenes(), static_cast<ScenesWrapper*>(user->Scenes()));
  EXPECT_EQ(shared.Notifications(), static_cast<IGameNotificationWrapper*>(user->Notifications()));

  const ISpUserWrapperReadonly& view = *user;
  const std::vector<std::tuple<std::string, const void*, const void*>> cases = {
      {"Account", Whole(view.Account()), Whole(user->Account())},
      {"Normalization", Whole(view.Normalization()), Whole(user->Normalization())},
      {"Scenes", Whole(view.Scenes()), Whole(user->Scenes())},
      {"Hero", Whole(view.Hero()), Whole(user->Hero())},
      {"Crafting", Whole(view.Crafting()), Whole(user->Crafting())},
      {"Inventory", Whole(view.Inventory()), Whole(user->Inventory())},
      {"Inventories", Whole(view.Inventories()), Whole(user->Inventories())},
      {"Equipment", Whole(view.Equipment()), Whole(user->Equipment())},
      {"Map", Whole(view.Map()), Whole(user->Map())},
      {"Transactions", Whole(view.Transactions()), Whole(user->Transactions())},
      {"Offers", Whole(view.Offers()), Whole(user->Offers())},
      {"BankStorage", Whole(view.BankStorage()), Whole(user->BankStorage())},
      {"Effects", Whole(view.Effects()), Whole(user->Effects())},
      {"Settings", Whole(view.Settings()), Whole(user->Settings())},
      {"Notifications", Whole(view.Notifications()), Whole(user->Notifications())},
      {"PreliminaryActions", Whole(view.PreliminaryActions()), Whole(user->PreliminaryActions())},
      {"Wizard", Whole(view.Wizard()), Whole(user->Wizard())},
      {"News", Whole(view.News()), Whole(user->News())},
      {"DailyQuests", Whole(view.DailyQuests()), Whole(user->DailyQuests())},
      {"LoyaltyPrograms", Whole(view.LoyaltyPrograms()), Whole(user->LoyaltyPrograms())},
      {"OpenedForms", Whole(view.OpenedForms()), Whole(user->OpenedForms())},
      {"Chat", Whole(view.Chat()), Whole(user->Chat())},
      {"Stats", Whole(view.Stats()), Whole(user->Stats())},
      {"Transports", Whole(view.Transports()), Whole(user->Transports())},
      {"AppRate", Whole(view.AppRate()), Whole(user->AppRate())},
      {"Reports", Whole(view.Reports()), Whole(user->Reports())},
      {"Challenges", Whole(view.Challenges()), Whole(user->Challenges())},
      {"Ads", Whole(view.Ads()), Whole(user->Ads())},
      {"Alliance", Whole(view.Alliance()), Whole(user->Alliance())},
      {"Skills", Whole(view.Skills()), Whole(user->Skills())},
      {"AbTests", Whole(view.AbTests()), Whole(user->AbTests())},
      {"Factions", Whole(view.Factions()), Whole(user->Factions())},
      {"AdventureQuests", Whole(view.AdventureQuests()), Whole(user->AdventureQuests())},
      {"SessionChests", Whole(view.SessionChests()), Whole(user->SessionChests())},
      {"Ban", Whole(view.Ban()), Whole(user->Ban())},
      {"Recycling", Whole(view.Recycling()), Whole(user->Recycling())},
      {"Common", Whole(view.Common()), Whole(user->Common())},
      {"Raids", Whole(view.Raids()), Whole(user->Raids())},
  };
  ASSERT_EQ(cases.size(), 38u);
  for (const auto& [name, got, child] : cases) {
    ASSERT_NE(child, nullptr) << name;
    EXPECT_EQ(got, child) << name;
  }
}

TEST_F(SpUserWrapperTest, AStandInHasNoModulesOnAnyFace) {
  test::RecordingSpUserWrapper standIn(model, log);
  const ISpUserWrapperReadonly& view = standIn;
  UserWrapper& shared = standIn;
  EXPECT_EQ(view.Normalization(), nullptr);
  EXPECT_EQ(view.Map(), nullptr);
  EXPECT_EQ(view.Transports(), nullptr);
  EXPECT_EQ(shared.Scenes(), nullptr);
  EXPECT_EQ(shared.Notifications(), nullptr);
}

TEST_F(SpUserWrapperTest, TheCompositeModelsReadonlyViewsAnswerThePlayersModules) {
  // The login part loads the device's authentication state on the main thread.
  core::test::ScopedService<core::IMainThread> mainThread{
      std::make_shared<core::test::FakeMainThread>()};
  // The local game settings save under the login model's guards; this test saves nothing.
  CallLog guardLog;
  auto guards = std::make_shared<test::FakeCompositeModelService>(guardLog);
  core::test::ScopedService<core::IGuardService<ILoginModelReadonly>> loginGuards{
      std::shared_ptr<core::IGuardService<ILoginModelReadonly>>(guards, &guards->Login())};
  auto composite = std::make_shared<CompositeModel>();
  composite->Initialize();
  held->NormalizationTime = At(5'000);
  held->CommonData = std::make_shared<UserCommonData>();
  held->CommonData->LastSignInTimePrev = At(-60'000);
  held->AccountData = std::make_shared<UserAccountData>();
  held->AccountData->Resources = std::make_shared<Resources>(Resources::OfCrystals(12));
  auto player = BuildOver(*composite);
  composite->SetUser(player);

  const IGameplayModelReadonly& gameplay = *composite;
  EXPECT_EQ(Whole(gameplay.User().Map()), Whole(player->Map()));
  EXPECT_EQ(gameplay.User().Common()->LastSignInTimePrev(), At(-60'000));
  EXPECT_EQ(gameplay.User().Normalization()->Time(), At(5'000));
  EXPECT_EQ(gameplay.User().Account()->Resources().Crystals, 12);
  EXPECT_EQ(gameplay.User().Scenes()->AttackTargetId(), std::nullopt);
  const ISharedModelReadonly& sharedView = *composite;
  EXPECT_EQ(Whole(sharedView.User().Scenes()), Whole(player->Scenes()));
  EXPECT_EQ(Whole(sharedView.User().Transports()), Whole(player->Transports()));

  composite->Uninitialize();
  EXPECT_TRUE(player->IsDisposed());
}

TEST_F(SpUserWrapperTest, AFullReplyHandsTheAccountTheRepliedBalanceAndQueuesItsChange) {
  held->Revision = 5;
  held->AccountData = std::make_shared<UserAccountData>();
  held->AccountData->Resources = std::make_shared<Resources>(Resources::OfCrystals(3));
  const auto account = held->AccountData;
  user = Build();
  auto undo = user->Account()->Subtract(Resources::OfCrystals(1));
  static_cast<void>(events->Recorded());
  events->Deliver();

  UserResponseDto<> dto;
  dto.UserRevision = 6;
  dto.UserGameData = Incoming(6);
  dto.UserGameData->AccountData = std::make_shared<UserAccountData>();
  dto.UserGameData->AccountData->Resources = std::make_shared<Resources>(Resources::OfCrystals(40));
  const auto replied = dto.UserGameData->AccountData->Resources;
  ASSERT_EQ(user->ProcessResponse(dto), ResponseKind::Full);

  EXPECT_EQ(held->AccountData, account);             // the part is merged in place
  EXPECT_EQ(held->AccountData->Resources, replied);  // the balance is the reply's object
  EXPECT_EQ(events->Recorded(),
            std::vector<std::string>{"AccountWrapper.OnChanged(IGameplayModelReadonly)"});
  undo->Undo(model);
  EXPECT_EQ(user->Account()->Resources().Crystals, 41);  // the undo gives back to the new balance
}

TEST_F(SpUserWrapperTest, EachRequiredServiceFailsConstructionWhenMissing) {
  const std::vector<std::pair<std::string, std::function<void()>>> cases = {
      {"IAutoRefresh", [] { core::ServiceCache<IAutoRefresh>::Service.store(nullptr); }},
      {"ServerSettingsService",
       [] { core::ServiceCache<ServerSettingsService>::Service.store(nullptr); }},
      {"ICorrectableTimeService",
       [] { core::ServiceCache<ICorrectableTimeService>::Service.store(nullptr); }},
      {"INormalizer", [] { core::ServiceCache<INormalizer>::Service.store(nullptr); }},
  };
  for (const auto& [name, remove] : cases) {
    SCOPED_TRACE(name);
    core::test::ScopedService<IAutoRefresh> a{autoRefresh};
    core::test::ScopedService<ServerSettingsService> s{settings};
    core::test::ScopedService<ICorrectableTimeService> t{time};
    core::test::ScopedService<INormalizer> n{normalizer};
    remove();
    EXPECT_EQ(test_support::ErrorText<base::InvalidOperationException>([&] { Build(); }),
              "Couldn't find " + name + " service.");
    EXPECT_TRUE(autoRefresh->SegmentIds()->empty());  // nothing enabled
  }
}

TEST_F(SpUserWrapperTest, DisposeDisablesTheSignedInSegmentAndUnsubscribesTheHooks) {
  SignIn(kSegment);
  held->Revision = 4;
  user = Build();
  log.clear();
  user->Dispose();

  EXPECT_TRUE(autoRefresh->SegmentIds()->empty());
  // No hook answers any more.
  AutoRefreshInput input = autoRefresh->StartLongPoll(kSegment);
  EXPECT_EQ(input.KnownUserRevision, 0);
  AutoRefreshOutput output;
  autoRefresh->OnSucceed.Raise(model, input, output);
  autoRefresh->OnError.Raise(model, input, nullptr);
  EXPECT_EQ(log, CallLog{});
  EXPECT_THROW(user->Model(), base::ObjectDisposedException);
  EXPECT_TRUE(news->IsDisposed());  // the children go with it
}

TEST_F(SpUserWrapperTest, TheRevisionGateDecidesWhatAReplyChanges) {
  struct Case {
    std::string name;
    int64_t heldRevision;
    bool forceRefresh;
    int64_t replyRevision;
    bool withData;
    ResponseKind kind;
    int64_t revisionAfter;
    bool forceAfter;
  };
  const std::vector<Case> cases = {
      {"revision 0 with a full record", 5, true, 0, true, ResponseKind::Partial, 5, true},
      {"older with a full record", 5, false, 4, true, ResponseKind::Partial, 5, false},
      {"same without a forced refresh", 5, false, 5, true, ResponseKind::Partial, 5, false},
      {"same with a forced refresh", 5, true, 5, true, ResponseKind::Full, 5, false},
      {"newer with a full record", 5, false, 7, true, ResponseKind::Full, 7, false},
      {"newer without a record", 5, false, 7, false, ResponseKind::Partial, 7, false},
      {"same and forced, without a record", 5, true, 5, false, ResponseKind::Partial, 5, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    held = std::make_shared<UserGameData>();
    held->Revision = c.heldRevision;
    held->NormalizationTime = At(10'000);
    auto common = std::make_shared<UserCommonData>();
    held->CommonData = common;
    user = Build();
    autoRefresh->SetForceRefreshRequired(c.forceRefresh);
    log.clear();

    UserResponseDto<> dto;
    dto.ServerTime = At(77'000);
    dto.UserRevision = c.replyRevision;
    if (c.withData) dto.UserGameData = Incoming(c.replyRevision);
    EXPECT_EQ(user->ProcessResponse(dto), c.kind);

    EXPECT_EQ(time->UtcNow(), At(77'000));  // the clock is set in every case
    EXPECT_EQ(held->Revision, c.revisionAfter);
    EXPECT_EQ(autoRefresh->ForceRefreshRequired(), c.forceAfter);
    EXPECT_EQ(held->CommonData, common);  // merged in place, never swapped
    EXPECT_EQ(held->NormalizationTime, c.kind == ResponseKind::Full ? At(90'000) : At(10'000));
    EXPECT_EQ(log, c.kind == ResponseKind::Full ? CallLog{"News.ApplyChanges(0)"} : CallLog{});
    user->Dispose();
  }
}

TEST_F(SpUserWrapperTest, APartialReplyWithANormalizationTimeNormalizesUpToIt) {
  held->Revision = 5;
  user = Build();
  UserResponseDto<> dto;
  dto.UserRevision = 6;
  dto.UserNormalizationTime = At(12'300);

  EXPECT_EQ(user->ProcessResponse(dto), ResponseKind::Partial);
  EXPECT_EQ(held->Revision, 6);
  EXPECT_EQ(log, (CallLog{"Normalize"}));  // lite false
  EXPECT_EQ(normalizer->lastTime, At(12'300));
}

TEST_F(SpUserWrapperTest, AFullUpdateLogsItsReason) {
  const std::vector<std::pair<int32_t, std::string>> cases = {
      {0, "Full user refresh: without reason!"},
      {1, "Full user refresh"},
      {2, "Full user refresh: invalid preliminary actions (state restored)"},
      {3, "Full user refresh: client request"},
      {9, "Full user refresh: unknown"},
  };
  user = Build();
  for (const auto& [reason, text] : cases) {
    SCOPED_TRACE(text);
    test_support::LogCapture capture;
    log.clear();
    UserResponseDto<> dto;
    dto.UserRevision = user->Revision() + 1;
    dto.UserGameData = Incoming(dto.UserRevision);
    dto.FullRefreshReason = static_cast<FullRefreshReason>(reason);

    EXPECT_EQ(user->ProcessResponse(dto), ResponseKind::Full);
    auto warnings = capture.Logs();
    // The preliminary actions then say for themselves that the server refused them.
    ASSERT_EQ(warnings.size(), reason == 2 ? 2u : 1u);
    EXPECT_EQ(warnings[0].Level, logging::LoggingLevel::Warn);
    EXPECT_EQ(warnings[0].Message, text);
    EXPECT_EQ(log, (CallLog{"News.ApplyChanges(" + std::to_string(reason) + ")"}));
  }
}

TEST_F(SpUserWrapperTest, SetRequestFillsTheEnvelopeAndMergesTheModelsChangesFirst) {
  time->Set(At(1'000));
  held->Revision = 8;
  held->NormalizationTime = At(1'000);
  user = Build();
  news->pending = {4, 5};

  UserRequestDto<> dto;
  UserChanges command;
  command.Put(std::vector<int32_t>{9});
  user->SetRequest(dto, command);

  EXPECT_EQ(dto.KnownUserRevision, 8);
  EXPECT_EQ(dto.KnownServerTime, At(1'000));
  EXPECT_EQ(dto.CurrentUserSessionStartTime, At(1'000));
  EXPECT_EQ(dto.CurrentUserSessionInGameTimeMs, 0);  // normalized to the session's start
  ASSERT_TRUE(dto.UserChanges);
  EXPECT_EQ(dto.UserChanges->ReadNewsIds, (std::vector<int32_t>{4, 5, 9}));
  EXPECT_FALSE(dto.FullRefreshRequired);

  // Whole milliseconds of play, cut toward zero; no changes on either side give none.
  held->NormalizationTime = At(3'000) + base::TimeSpan::FromTicks(9'999);
  news->pending.clear();
  UserRequestDto<> next;
  user->SetRequest(next, UserChanges());
  EXPECT_EQ(next.CurrentUserSessionInGameTimeMs, 2'000);
  EXPECT_FALSE(next.UserChanges);
}

TEST_F(SpUserWrapperTest, PollsCarryPendingChangesAtMostOncePerTimeout) {
  SignIn();
  SetTimeout(true, 30);
  user = Build();
  news->pending = {1};
  test_support::LogCapture capture;

  time->Set(At(100'000));
  AutoRefreshInput first = autoRefresh->StartLongPoll(kSegment);
  ASSERT_TRUE(first.UserChanges);
  EXPECT_TRUE(capture.Contains(logging::LoggingLevel::Info, "AutoRefresh sent with UserChanges"));

  time->Set(At(110'000));  // inside the timeout: the poll carries none, a user command does
  AutoRefreshInput second = autoRefresh->StartLongPoll(kSegment);
  EXPECT_FALSE(second.UserChanges);
  EXPECT_EQ(second.KnownUserRevision, user->Revision());
  UserRequestDto<> command;
  user->SetRequest(command, UserChanges());
  EXPECT_TRUE(command.UserChanges);

  time->Set(At(130'000));  // the timeout has passed
  AutoRefreshInput third = autoRefresh->StartLongPoll(kSegment);
  EXPECT_TRUE(third.UserChanges);
}

TEST_F(SpUserWrapperTest, WithoutAnEnabledTimeoutEveryPollMayCarryChanges) {
  SignIn();
  SetTimeout(false, 30);
  user = Build();
  news->pending = {1};
  time->Set(At(100'000));
  EXPECT_TRUE(autoRefresh->StartLongPoll(kSegment).UserChanges);
  EXPECT_TRUE(autoRefresh->StartLongPoll(kSegment).UserChanges);
}

TEST_F(SpUserWrapperTest, APollOfAnotherSegmentGetsNoEnvelopeButItsReplySetsTheClock) {
  SignIn(kSegment);
  held->Revision = 4;
  user = Build();
  news->pending = {1};
  log.clear();

  AutoRefreshInput input = autoRefresh->StartLongPoll(kSegment + 1);
  EXPECT_EQ(input.KnownUserRevision, 0);
  EXPECT_FALSE(input.CurrentUserSessionStartTime);
  EXPECT_TRUE(log.empty());  // no normalization, no changes gathered

  AutoRefreshOutput output;
  output.ServerTime = At(55'000);
  autoRefresh->OnSucceed.Raise(model, input, output);
  EXPECT_EQ(time->UtcNow(), At(55'000));
  EXPECT_EQ(log, (CallLog{"Normalize"}));
}

TEST_F(SpUserWrapperTest, AStartingPollOfThePlayersSegmentNormalizesThenFillsTheEnvelope) {
  SignIn(kSegment);
  held->Revision = 4;
  user = Build();
  log.clear();

  AutoRefreshInput input = autoRefresh->StartLongPoll(kSegment);
  EXPECT_EQ(input.KnownUserRevision, 4);
  EXPECT_TRUE(input.CurrentUserSessionStartTime);
  EXPECT_EQ(log, (CallLog{"Normalize", "News.PutChanges"}));
}

TEST_F(SpUserWrapperTest, APollReplyDuringACommandReportsItsChangesButIsNotMerged) {
  SignIn();
  held->Revision = 4;
  user = Build();
  log.clear();
  test_support::LogCapture capture;

  AutoRefreshInput input;
  input.UserChanges = UserChangesDto();
  AutoRefreshOutput output;
  output.UserRevision = 9;
  output.UserGameData = Incoming(9);
  autoRefresh->SetAllowed(false);
  autoRefresh->OnSucceed.Raise(model, input, output);

  EXPECT_EQ(held->Revision, 4);
  EXPECT_TRUE(capture.Contains(logging::LoggingLevel::Warn,
                               "AutoRefresh: user update rejected, other command in progress."));
  EXPECT_EQ(log, (CallLog{"News.ChangesSent", "Normalize"}));

  autoRefresh->SetAllowed(true);
  log.clear();
  autoRefresh->OnSucceed.Raise(model, input, output);
  EXPECT_EQ(held->Revision, 9);
  EXPECT_EQ(log, (CallLog{"News.ChangesSent", "News.ApplyChanges(0)", "Normalize"}));
}

TEST_F(SpUserWrapperTest, AFailedRequestHandsItsChangesBack) {
  user = Build();
  auto error = std::make_exception_ptr(std::runtime_error("down"));
  UserRequestDto<> dto;
  user->ProcessError(dto, error);
  dto.UserChanges = UserChangesDto();
  AutoRefreshInput input;
  input.UserChanges = UserChangesDto();
  autoRefresh->OnError.Raise(model, input, error);

  EXPECT_EQ(log, (CallLog{"News.UndoPurgeChanges(none, error)",
                          "News.UndoPurgeChanges(changes, error)"}));
}

TEST_F(SpUserWrapperTest, TheSentChangesGoToTheirOwners) {
  user = Build();
  user->ChangesSent(UserChangesDto(), std::nullopt);
  EXPECT_EQ(log, (CallLog{"News.ChangesSent"}));
}

TEST_F(SpUserWrapperTest, TheRecordsGeneratorHashAndActivityTime) {
  held->Random = std::make_shared<StatefulRandom>(17);
  held->CommonData = std::make_shared<UserCommonData>();
  held->NormalizationTime = At(4'200);
  user = Build();

  auto clone = user->CloneRandom();
  ASSERT_TRUE(clone);
  EXPECT_NE(clone, held->Random);
  EXPECT_EQ(user->GetRandomHash(), held->Random->CalcHash());
  clone->Next();
  EXPECT_NE(clone->CalcHash(), user->GetRandomHash());  // independent of the held one
  EXPECT_EQ(user->CalcHash(), held->CalcHash());

  user->UpdateLastActivityTime();
  EXPECT_EQ(held->CommonData->LastActivityTime, At(4'200));

  user->SetRandom(nullptr);
  EXPECT_THROW(user->CloneRandom(), base::InvalidOperationException);
  EXPECT_THROW(user->GetRandomHash(), base::InvalidOperationException);
}

TEST_F(SpUserWrapperTest, ASignInReplyWithoutGameDataIsRefused) {
  SignInResult result;
  result.SegmentId = kSegment;
  EXPECT_THROW(SpUserWrapper::Create(model, result), base::ArgumentException);
  EXPECT_TRUE(autoRefresh->SegmentIds()->empty());
}

}  // namespace
}  // namespace game
