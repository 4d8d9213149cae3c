/*
 * Builds the signed-in player's wrapper over one shared game-data record and keeps that record in
 * step with the server. Create constructs the object and its modules, then subscribes to the auto
 * refresh. Outgoing requests gather the modules' pending changes in SetRequest; a reply settles
 * them in ChangesSent and is merged by ProcessResponse, while a failure hands them back through
 * ProcessError. The modules hold the same record, so merges happen in place, and a revision check
 * keeps older replies out. Dispose must run to end the refresh subscription, because the
 * destructor does not.
 */
#include "game/models/gameplay/sp_user_wrapper.h"

#include <type_traits>
#include <utility>

#include "base/exceptions.h"
#include "game/models/common/stateful_random.h"
#include "game/models/gameplay/auto_refresh.h"
#include "game/models/gameplay/auto_refresh_settings.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/ab_tests/sp_ab_tests_wrapper.h"
#include "game/models/gameplay/modules/ab_tests/user_ab_test_data.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/ads/sp_ads_wrapper.h"
#include "game/models/gameplay/modules/ads/user_ads_data.h"
#include "game/models/gameplay/modules/adventure_quests/sp_adventure_quests_wrapper.h"
#include "game/models/gameplay/modules/adventure_quests/user_adventure_quests_data.h"
#include "game/models/gameplay/modules/adviser/user_wizard_data.h"
#include "game/models/gameplay/modules/adviser/wizard_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_alliance_data.h"
#include "game/models/gameplay/modules/app_rate/app_rate_wrapper.h"
#include "game/models/gameplay/modules/ban/sp_ban_wrapper.h"
#include "game/models/gameplay/modules/ban/user_ban_data.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/challenges/user_challenges_data.h"
#include "game/models/gameplay/modules/chat/user_chat_data.h"
#include "game/models/gameplay/modules/chat/user_chat_wrapper.h"
#include "game/models/gameplay/modules/common/sp_common_wrapper.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/daily_quests/daily_quests_wrapper.h"
#include "game/models/gameplay/modules/daily_quests/user_daily_quest_data.h"
#include "game/models/gameplay/modules/effects/sp_effects_wrapper.h"
#include "game/models/gameplay/modules/effects/user_effect_data.h"
#include "game/models/gameplay/modules/equipment/sp_equipment_wrapper.h"
#include "game/models/gameplay/modules/factions/sp_factions_wrapper.h"
#include "game/models/gameplay/modules/factions/user_factions_data.h"
#include "game/models/gameplay/modules/game_settings/game_settings_wrapper.h"
#include "game/models/gameplay/modules/game_settings/user_game_settings_data.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/inventory/inventory_container.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/user_inventories_data.h"
#include "game/models/gameplay/modules/inventory/user_inventory_data.h"
#include "game/models/gameplay/modules/loyalty_programs/sp_loyalty_programs_wrapper.h"
#include "game/models/gameplay/modules/loyalty_programs/user_loyalty_program_data.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/news/news_data.h"
#include "game/models/gameplay/modules/news/news_wrapper.h"
#include "game/models/gameplay/modules/news/user_news_data.h"
#include "game/models/gameplay/modules/offers/sp_offers_wrapper.h"
#include "game/models/gameplay/modules/offers/user_offers_data.h"
#include "game/models/gameplay/modules/opened_forms/opened_forms_wrapper.h"
#include "game/models/gameplay/modules/opened_forms/user_opened_forms_data.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper.h"
#include "game/models/gameplay/modules/raids/user_raids_data.h"
#include "game/models/gameplay/modules/rating/user_rating_data.h"
#include "game/models/gameplay/modules/recycling/sp_recycling_wrapper.h"
#include "game/models/gameplay/modules/reports/reports_wrapper.h"
#include "game/models/gameplay/modules/reports/user_reports_data.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/session_chests/sp_session_chests_wrapper.h"
#include "game/models/gameplay/modules/session_chests/user_session_chests_data.h"
#include "game/models/gameplay/modules/skills/sp_skills_wrapper.h"
#include "game/models/gameplay/modules/skills/user_skills_data.h"
#include "game/models/gameplay/modules/stats/stats_wrapper.h"
#include "game/models/gameplay/modules/stats/user_stats_data.h"
#include "game/models/gameplay/modules/transactions/sp_transactions_wrapper.h"
#include "game/models/gameplay/modules/transactions/user_transactions_data.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/normalization/normalizable.h"
#include "game/models/gameplay/normalizer.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/preliminary/preliminary_action_dto.h"
#include "game/models/gameplay/preliminary/preliminary_actions_wrapper.h"
#include "game/models/gameplay/preliminary/user_preliminary_data.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/sign_in_result.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/time_service.h"
#include "game/models/gameplay/user_common_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/login/sign_in_credentials.h"
#include "game/models/protocol/user_envelope.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& SpUserWrapperLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("SpUserWrapper");
  return log;
}

// A getter of one data part, read through the model's User when used. A part without timed
// state yet yields nothing.
template <class T>
LazyNormalizable PartOf(std::shared_ptr<T> UserGameData::*part) {
  // Captures the pointer to member, not the part itself, so each use reads whatever part the
  // player's record holds at that moment, even after an update has put another object in the slot.
  return LazyNormalizable([part](IGameplayModel& model) -> INormalizable<IGameplayModel>* {
    if constexpr (std::is_base_of_v<INormalizable<IGameplayModel>, T>) {
      // Null comes back both when there is no record and when the record lacks this part, so a
      // caller has one absent case to handle.
      const auto& data = model.User().Data();
      return data ? (data.get()->*part).get() : nullptr;
    } else {
      // The casts only mark the names as used in this branch, where the part's type has no timed
      // state.
      static_cast<void>(part);
      static_cast<void>(model);
      return nullptr;
    }
  });
}

// The hero's container of the record (a UserGameData); none when the record has no inventory
// part.
const std::shared_ptr<InventoryContainer>& HeroContainer(const void* record) {
  // The function returns a reference, so the "none" answer needs an object that outlives the call;
  // a temporary would dangle.
  static const std::shared_ptr<InventoryContainer> kNone;
  // The void pointer carries no type, so this cast is right only for a record that is a
  // UserGameData. BuildModules pairs the function with _data, which is one.
  const auto* data = static_cast<const UserGameData*>(record);
  return data->InventoryData ? data->InventoryData->Inventory : kNone;
}

// Runs inside the constructor's base initialiser, so a reply without game data throws before the
// base or any module is built. The returned reference points into the reply and lives no longer
// than it.
const std::shared_ptr<UserGameData>& RequireGameData(const SignInResult& result) {
  if (!result.User.GameData) {
    throw base::ArgumentException("The sign-in reply carries no game data of the player");
  }
  return result.User.GameData;
}

}  // namespace

// Creation takes two steps because Subscribe calls shared_from_this, which works only once a
// shared_ptr owns the object and so cannot be used in the constructor.
std::shared_ptr<SpUserWrapper> SpUserWrapper::Create(IGameplayModel& model,
                                                     const SignInResult& result,
                                                     const ModuleOverrides& overrides) {
  auto user = std::make_shared<SpUserWrapper>(CreateKey(), model, result, overrides);
  try {
    user->Subscribe(result.SegmentId);
  } catch (...) {
    // Destructors never dispose, so a failed Subscribe has to be cleaned up here. If Enable itself
    // threw, no segment was recorded and ReleaseManaged skips Disable; if a later subscription
    // threw, the segment is disabled again.
    user->Dispose();
    throw;
  }
  return user;
}

SpUserWrapper::SpUserWrapper(CreateKey, IGameplayModel& model, const SignInResult& result,
                             const ModuleOverrides& overrides)
    : UserWrapper(model, result.User.UserId, RequireGameData(result)),
      _gameplayModel(&model),
      _data(result.User.GameData),
      _signInServerTime(result.ServerTime) {
  // Fields pulled through this handle are emptied by Dispose. The time service has to be pulled
  // before the session start is read from it below.
  auto& services = ServiceHandle();
  services.PullRequired(_autoRefresh);
  services.PullRequired(_serverSettings);
  services.PullRequired(_timeService);
  services.PullRequired(_normalizer);
  // Taken once from the time service; each request later reports this instant and the in-game time
  // that has passed since it.
  _sessionStartTime = _timeService->UtcNow();
  // The parts that may carry timed state. They are lazy getters, so listing a part that is absent
  // now is fine, and one whose type has no timed state simply yields null.
  _normalizables = {
      PartOf(&UserGameData::CommonData), PartOf(&UserGameData::HeroData),
      PartOf(&UserGameData::MapData),    PartOf(&UserGameData::SceneData),
      PartOf(&UserGameData::EffectData), PartOf(&UserGameData::TransportData),
      PartOf(&UserGameData::OffersData), PartOf(&UserGameData::AdventureQuests),
      PartOf(&UserGameData::AdsData),    PartOf(&UserGameData::BankStorageData),
      PartOf(&UserGameData::RaidsData),
  };
  // Comes last, so the services, the session start and the list of normalizable parts are in place
  // before any module constructor runs.
  BuildModules(model, result.User.UserId, result.NewsData, overrides);
}

// Builds a wrapper over a given record without pulling services or subscribing. That is why
// several methods below test their services and modules for null. The base receives a copy of the
// pointer and _data the moved one; bases are initialised first, so the move cannot empty what the
// base gets.
SpUserWrapper::SpUserWrapper(IGameplayModel& model, int64_t userId,
                             std::shared_ptr<UserGameData> data, bool buildModules,
                             base::DateTime sessionStartTime)
    : UserWrapper(model, userId, data),
      _gameplayModel(&model),
      _data(std::move(data)),
      _sessionStartTime(sessionStartTime) {
  if (buildModules) BuildModules(model, userId, std::nullopt, ModuleOverrides());
}

SpUserWrapper::~SpUserWrapper() = default;

void SpUserWrapper::BuildModules(IGameplayModel& model, int64_t userId,
                                 const std::optional<game::NewsData>& newsData,
                                 const ModuleOverrides& overrides) {
  // The order of the Add calls is the order in which the modules are later paused, resumed and
  // disposed, so moving a line changes the teardown too. Modules given _data share the one record
  // and see every in-place merge without being told.
  _account = Add(std::make_shared<game::SpAccountWrapper>(model, _data));
  _normalization = Add(std::make_shared<game::SpUserNormalizationWrapper>(model, userId, _data));
  _scenes = Add(std::make_shared<game::SpScenesWrapper>(model, userId, _data));
  _hero = Add(std::make_shared<game::SpUserHeroWrapper>(model, _data));
  _crafting = Add(std::make_shared<game::CraftingWrapper>(model, userId, _data));
  // The player's container is read through the record at each call: a full update may replace it.
  _inventory = Add(std::make_shared<game::SpInventoryWrapper>(
      model, game::InventoryContainerSource(_data, HeroContainer)));
  _inventories = Add(std::make_shared<game::SpInventoriesWrapper>(model, _data));
  _equipment = Add(std::make_shared<game::SpEquipmentWrapper>(model, userId, _data));
  _map = Add(std::make_shared<game::SpMapWrapper>(model, userId, _data));
  _transactions = Add(std::make_shared<game::SpTransactionsWrapper>(model, userId, _data));
  _offers = Add(std::make_shared<game::SpOffersWrapper>(model, userId, _data));
  _bankStorage = Add(std::make_shared<game::SpBankStorageWrapper>(model, userId, _data));
  _effects = Add(std::make_shared<game::SpEffectsWrapper>(model, _data));
  _settings = Add(std::make_shared<game::GameSettingsWrapper>(model, userId, _data));
  _notifications = Add(std::make_shared<game::GameNotificationWrapper>(model, userId, _data));
  _preliminaryActions =
      Add(std::make_shared<game::PreliminaryActionsWrapper>(model, userId, _data));
  _wizard = Add(std::make_shared<game::WizardWrapper>(model, userId, _data));
  // A factory in the overrides replaces the standard module when it is set. This one also receives
  // the news that came with the sign-in reply, which is nullopt for a wrapper built by the other
  // constructor.
  _news = Add(overrides.News ? overrides.News(model, userId, _data, newsData)
                             : std::make_shared<game::NewsWrapper>(model, userId, _data, newsData));
  _dailyQuests =
      Add(overrides.DailyQuests ? overrides.DailyQuests(model, userId, _data)
                                : std::make_shared<game::DailyQuestsWrapper>(model, userId, _data));
  _loyaltyPrograms =
      Add(overrides.LoyaltyPrograms
              ? overrides.LoyaltyPrograms(model, userId, _data)
              : std::make_shared<game::SpLoyaltyProgramsWrapper>(model, userId, _data));
  _openedForms = Add(std::make_shared<game::OpenedFormsWrapper>(model, userId, _data));
  _chat = Add(std::make_shared<game::UserChatWrapper>(model, userId, _data));
  _stats = Add(std::make_shared<game::StatsWrapper>(model, userId, _data));
  _transports = Add(std::make_shared<game::SpTransportsWrapper>(model, _data));
  _appRate = Add(std::make_shared<game::AppRateWrapper>(model, userId, _data));
  _reports = Add(std::make_shared<game::ReportsWrapper>(model, userId, _data));
  _challenges =
      Add(overrides.Challenges ? overrides.Challenges(model, userId, _data)
                               : std::make_shared<game::SpChallengesWrapper>(model, userId, _data));
  _ads = Add(std::make_shared<game::SpAdsWrapper>(model, _data));
  _alliance = Add(std::make_shared<game::SpUserAllianceWrapper>(model, _data));
  _skills = Add(std::make_shared<game::SpSkillsWrapper>(model, _data));
  _abTests = Add(std::make_shared<game::SpAbTestsWrapper>(model, userId, _data));
  _factions = Add(std::make_shared<game::SpFactionsWrapper>(model, _data));
  _adventureQuests = Add(std::make_shared<game::SpAdventureQuestsWrapper>(model, _data));
  _sessionChests = Add(std::make_shared<game::SpSessionChestsWrapper>(model, _data));
  _ban = Add(std::make_shared<game::SpBanWrapper>(model, _data));
  _recycling = Add(std::make_shared<game::SpRecyclingWrapper>(model));
  _common = Add(std::make_shared<game::SpCommonWrapper>(model, _data));
  _raids = Add(std::make_shared<game::SpRaidsWrapper>(model, userId, _data));
}

// A second phase for modules that need the finished wrapper; nothing in this class calls it. The
// checks let it run on a wrapper built without modules, where each pointer is null.
void SpUserWrapper::OnCreated() {
  if (_scenes) _scenes->OnCreated();
  if (_loyaltyPrograms) _loyaltyPrograms->OnCreated();
  if (_factions) _factions->OnCreated();
  if (_adventureQuests) _adventureQuests->OnCreated();
}

void SpUserWrapper::Subscribe(int32_t segmentId) {
  // The segment is recorded only after Enable has returned, so ReleaseManaged disables only what
  // was really enabled.
  _autoRefresh->Enable(segmentId);
  _enabledSegmentId = segmentId;
  // The handlers hold a weak pointer, since a strong one would keep this wrapper alive for as long
  // as they stay subscribed. The cast is needed because shared_from_this yields the Wrapper base
  // type.
  std::weak_ptr<SpUserWrapper> weak = std::static_pointer_cast<SpUserWrapper>(shared_from_this());
  _startingHandler = _autoRefresh->OnStarting.Subscribe(
      [weak](IGameplayModel& model, AutoRefreshInput& input, int32_t segment) {
        // The locked pointer also keeps the wrapper alive until the handler returns, even if the
        // last outside owner lets go meanwhile.
        if (auto self = weak.lock()) self->OnAutoRefreshStarting(model, input, segment);
      });
  _succeedHandler = _autoRefresh->OnSucceed.Subscribe(
      [weak](IGameplayModel& model, AutoRefreshInput& input, AutoRefreshOutput& output) {
        if (auto self = weak.lock()) self->OnAutoRefreshSucceed(model, input, output);
      });
  _errorHandler = _autoRefresh->OnError.Subscribe(
      [weak](IGameplayModel& model, AutoRefreshInput& input, const std::exception_ptr& e) {
        if (auto self = weak.lock()) self->OnAutoRefreshError(model, input, e);
      });
}

// Dispose calls this before it disposes the modules and before it empties the pulled fields, so
// the services are still usable here.
void SpUserWrapper::ReleaseManaged() {
  UserWrapper::ReleaseManaged();
  // From here on GameplayModel() throws ObjectDisposedException instead of handing out the model.
  _gameplayModel = nullptr;
  auto autoRefresh = _autoRefresh.Get();
  // A wrapper that pulled no services has nothing to disable or unsubscribe.
  if (!autoRefresh) return;
  // The exchange empties the stored segment first, so Disable is called at most once for each
  // Enable, even if it throws.
  if (auto enabled = std::exchange(_enabledSegmentId, std::nullopt)) {
    // The current credentials are asked first, and the segment enabled at sign-in serves only when
    // there are none. With 3 enabled and credentials now naming 5, segment 5 is disabled.
    auto credentials = _serverSettings->Get<SignInCredentials>();
    autoRefresh->Disable(credentials ? credentials->SegmentId : *enabled);
  }
  // Each handle is zeroed as it is given up, so no stale handle stays behind in the wrapper.
  autoRefresh->OnStarting.Unsubscribe(std::exchange(_startingHandler, 0));
  autoRefresh->OnSucceed.Unsubscribe(std::exchange(_succeedHandler, 0));
  autoRefresh->OnError.Unsubscribe(std::exchange(_errorHandler, 0));
}

// Without data the revision is 0, the same number ProcessResponse treats as "no revision" in a
// reply.
int64_t SpUserWrapper::Revision() const { return _data ? _data->Revision : 0; }

void SpUserWrapper::SetRandom(std::shared_ptr<StatefulRandom> value) {
  if (!_data) throw base::InvalidOperationException("The user has no game data");
  _data->Random = std::move(value);
}

// Throws when there is no generator, as GetRandomHash does, whereas CalcHash answers 0 for missing
// data. A missing generator therefore cannot pass for a valid result.
std::shared_ptr<StatefulRandom> SpUserWrapper::CloneRandom() const {
  auto random = Random();
  if (!random) throw base::InvalidOperationException("The player's data has no random generator");
  return random->Clone();
}

int32_t SpUserWrapper::GetRandomHash() const {
  auto random = Random();
  if (!random) throw base::InvalidOperationException("The player's data has no random generator");
  return random->CalcHash();
}

int32_t SpUserWrapper::CalcHash() const { return _data ? _data->CalcHash() : 0; }

void SpUserWrapper::UpdateLastActivityTime() {
  // Takes the time the record was last normalized to, not the clock, so the stamp agrees with the
  // state it belongs to. Without the record or its common part nothing happens.
  if (_data && _data->CommonData) _data->CommonData->LastActivityTime = _data->NormalizationTime;
}

IGameplayModel& SpUserWrapper::GameplayModel() const {
  if (!_gameplayModel) throw base::ObjectDisposedException("SpUserWrapper");
  return *_gameplayModel;
}

base::DateTime SpUserWrapper::NormalizationTime() const {
  return _data ? _data->NormalizationTime : base::DateTime();
}

void SpUserWrapper::SetRequest(UserRequestDto<>& dto, const UserChanges& commandChanges) {
  // A command's own request is never held back by the changes timeout, which applies to auto
  // refreshes alone.
  SetRequest(dto, commandChanges, /*autoRefresh=*/false);
}

void SpUserWrapper::SetRequest(UserRequestDto<>& dto, const UserChanges& commandChanges,
                               bool autoRefresh) {
  // Read once, so the known server time and the in-game duration sent below describe the same
  // instant. With 10,000 ticks to a millisecond, a difference of 25,999 ticks is sent as 2.
  base::DateTime normalizationTime = NormalizationTime();
  dto.KnownUserRevision = Revision();
  dto.KnownServerTime = normalizationTime;
  dto.CurrentUserSessionStartTime = _sessionStartTime;
  // Whole milliseconds, cut toward zero.
  dto.CurrentUserSessionInGameTimeMs =
      (normalizationTime - _sessionStartTime).Ticks() / base::TimeSpan::TicksPerMillisecond;
  // The changes waiting in the modules travel with those of the command in one merged set, so any
  // request can deliver them.
  UserChanges modelChanges = GatherChanges(autoRefresh);
  dto.UserChanges = UserChangesDto::Merge(modelChanges.Get(), commandChanges.Get());
}

// Collects what the modules want to send, at a limited rate for auto refreshes. With a timeout of
// 30 seconds, a refresh at 12:00:00 takes the changes and one at 12:00:10 goes out without them,
// while a command at 12:00:10 still takes them and leaves the window as it was. At exactly
// 12:00:30 a refresh may carry them again.
UserChanges SpUserWrapper::GatherChanges(bool autoRefresh) {
  UserChanges changes;
  // The fallback time matters only for a wrapper that pulled no time service.
  base::DateTime now = _timeService ? _timeService->UtcNow() : base::DateTime();
  // Returns before any module is asked, so the pending changes stay where they are for a later
  // request.
  if (autoRefresh && now < _changesAllowedFrom) return changes;
  if (_preliminaryActions) _preliminaryActions->PutChanges(changes);
  if (_wizard) _wizard->PutChanges(changes);
  if (_news) _news->PutChanges(changes);
  if (autoRefresh) {
    // The window restarts even when no module had anything to put.
    _changesAllowedFrom = now + UserChangesTimeout();
    SpUserWrapperLog().Info("AutoRefresh sent with UserChanges");
  }
  return changes;
}

// Read from the settings at each gather, so a changed timeout counts from the next window on.
// Missing or disabled settings give zero, which makes the window end at the moment it starts.
base::TimeSpan SpUserWrapper::UserChangesTimeout() const {
  auto settings = _serverSettings ? _serverSettings->Get<AutoRefreshSettings>() : nullptr;
  if (!settings || !settings->UserChangesTimeoutEnabled) return base::TimeSpan::Zero();
  return base::TimeSpan::FromSeconds(settings->UserChangesTimeoutSec);
}

// Tells the modules what became of the changes they put into a request. The wizard also puts
// changes but is not told here; it takes part again in ApplyChanges and UndoPurgeChanges.
void SpUserWrapper::ChangesSent(const UserChangesDto& request,
                                const std::optional<UserChangesResponseDto>& response) {
  if (_preliminaryActions) _preliminaryActions->ChangesSent(request, response);
  if (_news) _news->ChangesSent(request, response);
}

// Decides how much of a reply to take. Partial is the answer both for a reply whose state was
// ignored and for one that only moved the revision; Full means the whole record was merged.
ResponseKind SpUserWrapper::ProcessResponse(UserResponseDto<>& dto) {
  // The clock is set even when the reply's state is ignored below, and before any normalization
  // that follows.
  _timeService->SetUtcNow(dto.ServerTime);
  int64_t revision = dto.UserRevision;
  int64_t held = Revision();
  // With revision 10 held, replies of 0 or 9 are ignored, 10 is taken only while a forced refresh
  // is pending, and 11 goes on.
  if (revision == 0 || revision < held ||
      (revision == held && !_autoRefresh->ForceRefreshRequired())) {
    return ResponseKind::Partial;
  }
  if (dto.UserGameData) {
    // Cleared before the merge, not after, so a new request raised while the merge runs is not
    // wiped out.
    _autoRefresh->SetForceRefreshRequired(false);
    try {
      FullUpdate(*dto.UserGameData, dto.FullRefreshReason);
    } catch (...) {
      // The held state is merged part way: the next poll asks for the whole state again.
      _autoRefresh->SetForceRefreshRequired(true);
      throw;
    }
    // These calls come after the merge because they work on the state it leaves. An exception from
    // the merge skips them, so no module applies its changes to a half-merged record.
    if (_preliminaryActions) _preliminaryActions->ApplyChanges(dto.FullRefreshReason);
    if (_wizard) _wizard->ApplyChanges();
    if (_news) _news->ApplyChanges(dto.FullRefreshReason);
    return ResponseKind::Full;
  }
  // No full state came, so only the revision and time are handed to the record. The time is
  // dereferenced without a check, which relies on UpdatePartial asking for normalization only when
  // it was given one.
  if (_data->UpdatePartial(revision, dto.UserNormalizationTime) ==
      UserPartialUpdateResult::NormalizationRequired) {
    _normalizer->Normalize(GameplayModel(), *dto.UserNormalizationTime, /*lite=*/false);
  }
  return ResponseKind::Partial;
}

void SpUserWrapper::FullUpdate(UserGameData& other, FullRefreshReason reason) {
  // Merges into the held record instead of replacing it, since every module built with _data
  // points at that object. The wrapper is passed as the owner, so parts can reach their modules
  // during the merge.
  _data->Update(*this, other);
  // The reason affects only the log text; the merge is done by now. The default case covers values
  // that are not named here.
  switch (reason) {
    case FullRefreshReason::None:
      SpUserWrapperLog().Warn("Full user refresh: without reason!");
      break;
    case FullRefreshReason::Update:
      SpUserWrapperLog().Warn("Full user refresh");
      break;
    case FullRefreshReason::InvalidPreliminaryActions:
      SpUserWrapperLog().Warn("Full user refresh: invalid preliminary actions (state restored)");
      break;
    case FullRefreshReason::ClientRequest:
      SpUserWrapperLog().Warn("Full user refresh: client request");
      break;
    default:
      SpUserWrapperLog().Warn("Full user refresh: unknown");
      break;
  }
}

// Gives the three modules that fill a request in GatherChanges the set that failed to go through,
// so they can take it back. The wizard is not given the exception.
void SpUserWrapper::ProcessError(const UserRequestDto<>& dto, const std::exception_ptr& e) {
  if (_preliminaryActions) _preliminaryActions->UndoPurgeChanges(dto.UserChanges, e);
  if (_wizard) _wizard->UndoPurgeChanges(dto.UserChanges);
  if (_news) _news->UndoPurgeChanges(dto.UserChanges, e);
}

void SpUserWrapper::OnAutoRefreshStarting(IGameplayModel& model, AutoRefreshInput& input,
                                          int32_t segmentId) {
  auto credentials = _serverSettings->Get<SignInCredentials>();
  // The event passes the segment it fires for; a refresh of another segment, or one without
  // credentials, must not be filled with this player's state.
  if (!credentials || credentials->SegmentId != segmentId) return;
  // Must precede SetRequest, which copies the normalization time into the request; the other way
  // round, the request would describe the state before this step.
  _normalizer->Normalize(model, /*lite=*/false);
  SetRequest(input, UserChanges(), /*autoRefresh=*/true);
}

void SpUserWrapper::OnAutoRefreshSucceed(IGameplayModel& model, AutoRefreshInput& input,
                                         AutoRefreshOutput& output) {
  // The sent changes are settled before the reply is merged, so a full merge that calls
  // ApplyChanges finds them already accounted for. It happens even when the state is rejected
  // below, because the server has answered them either way.
  if (input.UserChanges) ChangesSent(*input.UserChanges, output.UserChangesResponse);
  // While another command is in progress the whole reply is dropped, its server time included, so
  // the refresh cannot alter the state under that command.
  if (_autoRefresh->Allowed()) {
    ProcessResponse(output);
  } else {
    SpUserWrapperLog().Warn("AutoRefresh: user update rejected, other command in progress.");
  }
  // Runs on both paths, so the local state still advances when the reply was rejected.
  _normalizer->Normalize(model, /*lite=*/false);
}

void SpUserWrapper::OnAutoRefreshError(IGameplayModel& /*model*/, AutoRefreshInput& input,
                                       const std::exception_ptr& e) {
  // Needs no segment check: a request this wrapper did not fill is passed on as it is.
  ProcessError(input, e);
}

::game::UserNormalizationWrapper* SpUserWrapper::NormalizationWrapper() const {
  // This accessor and the ones after it lend a raw pointer and pass no ownership. The pointer is
  // null on a wrapper built without modules.
  return _normalization.get();
}
::game::ScenesWrapper* SpUserWrapper::ScenesWrapper() const { return _scenes.get(); }
::game::UserHeroWrapper* SpUserWrapper::HeroWrapper() const { return _hero.get(); }
::game::InventoryWrapper* SpUserWrapper::InventoryWrapper() const { return _inventory.get(); }
::game::EffectsWrapper* SpUserWrapper::EffectsWrapper() const { return _effects.get(); }
::game::EquipmentWrapper* SpUserWrapper::EquipmentWrapper() const { return _equipment.get(); }
::game::InventoriesWrapper* SpUserWrapper::InventoriesWrapper() const { return _inventories.get(); }
IGameNotificationWrapper* SpUserWrapper::NotificationsWrapper() const {
  return _notifications.get();
}
::game::TransportsWrapper* SpUserWrapper::TransportsWrapper() const { return _transports.get(); }

// From here on the accessors give read-only views of the same module objects that the writable
// ones above expose, so a change made through one shows in the other.
const ISpAccountWrapperReadonly* SpUserWrapper::Account() const { return _account.get(); }
const ISpUserNormalizationWrapperReadonly* SpUserWrapper::Normalization() const {
  return _normalization.get();
}
const ISpScenesWrapperReadonly* SpUserWrapper::Scenes() const { return _scenes.get(); }
const IUserHeroWrapperReadonly* SpUserWrapper::Hero() const { return _hero.get(); }
const CraftingWrapperReadonly* SpUserWrapper::Crafting() const { return _crafting.get(); }
const ISpInventoryWrapperReadonly* SpUserWrapper::Inventory() const { return _inventory.get(); }
const IInventoriesWrapperReadonly* SpUserWrapper::Inventories() const { return _inventories.get(); }
const IEquipmentWrapperReadonly* SpUserWrapper::Equipment() const { return _equipment.get(); }
const SpMapWrapperReadonly* SpUserWrapper::Map() const { return _map.get(); }
// Here the module's own class is returned as const, so the qualifier alone limits callers to its
// const methods.
const SpTransactionsWrapper* SpUserWrapper::Transactions() const { return _transactions.get(); }
const SpOffersWrapper* SpUserWrapper::Offers() const { return _offers.get(); }
const SpBankStorageWrapper* SpUserWrapper::BankStorage() const { return _bankStorage.get(); }
const IEffectsWrapperReadonly* SpUserWrapper::Effects() const { return _effects.get(); }
const GameSettingsWrapper* SpUserWrapper::Settings() const { return _settings.get(); }
const GameNotificationWrapperReadonly* SpUserWrapper::Notifications() const {
  return _notifications.get();
}
const PreliminaryActionsWrapperReadonly* SpUserWrapper::PreliminaryActions() const {
  return _preliminaryActions.get();
}
const WizardWrapperReadonly* SpUserWrapper::Wizard() const { return _wizard.get(); }
// May point at an object built by an override factory, as DailyQuests, LoyaltyPrograms and
// Challenges may, so callers should rely on the declared type and not on the standard class.
const NewsWrapperReadonly* SpUserWrapper::News() const { return _news.get(); }
const DailyQuestsWrapperReadonly* SpUserWrapper::DailyQuests() const { return _dailyQuests.get(); }
const SpLoyaltyProgramsWrapper* SpUserWrapper::LoyaltyPrograms() const {
  return _loyaltyPrograms.get();
}
const OpenedFormsWrapperReadonly* SpUserWrapper::OpenedForms() const { return _openedForms.get(); }
const UserChatWrapperReadonly* SpUserWrapper::Chat() const { return _chat.get(); }
const StatsWrapperReadonly* SpUserWrapper::Stats() const { return _stats.get(); }
const ISpTransportsWrapperReadonly* SpUserWrapper::Transports() const { return _transports.get(); }
const AppRateWrapperReadonly* SpUserWrapper::AppRate() const { return _appRate.get(); }
const ReportsWrapperReadonly* SpUserWrapper::Reports() const { return _reports.get(); }
const ISpChallengesWrapperReadonly* SpUserWrapper::Challenges() const { return _challenges.get(); }
const SpAdsWrapper* SpUserWrapper::Ads() const { return _ads.get(); }
const ISpUserAllianceWrapperReadonly* SpUserWrapper::Alliance() const { return _alliance.get(); }
const ISpSkillsWrapperReadonly* SpUserWrapper::Skills() const { return _skills.get(); }
const SpAbTestsWrapper* SpUserWrapper::AbTests() const { return _abTests.get(); }
const ISpFactionsWrapperReadonly* SpUserWrapper::Factions() const { return _factions.get(); }
const ISpAdventureQuestsWrapper* SpUserWrapper::AdventureQuests() const {
  return _adventureQuests.get();
}
const SpSessionChestsWrapper* SpUserWrapper::SessionChests() const { return _sessionChests.get(); }
const ISpBanWrapperReadonly* SpUserWrapper::Ban() const { return _ban.get(); }
const SpRecyclingWrapper* SpUserWrapper::Recycling() const { return _recycling.get(); }
const ISpCommonWrapperReadonly* SpUserWrapper::Common() const { return _common.get(); }
const SpRaidsWrapperReadonly* SpUserWrapper::Raids() const { return _raids.get(); }

}  // namespace game
