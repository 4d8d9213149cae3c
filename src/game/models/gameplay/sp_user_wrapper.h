#pragma once

// The signed-in player's model: it owns the player's data record and one wrapper per game module
// over it, fills the user envelope of every request (user commands and the player's long polls),
// and merges the replies by revision. Built by sign-in (Create) and stored as the composite
// model's User; every call runs under the gameplay model's edit guard.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/date_time.h"
#include "base/event_handlers.h"
#include "core/app/services.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper_readonly.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper_readonly.h"
#include "game/models/gameplay/user_wrapper.h"

namespace game {

class AppRateWrapper;
class AppRateWrapperReadonly;
class CraftingWrapper;
class CraftingWrapperReadonly;
class DailyQuestsWrapper;
class DailyQuestsWrapperReadonly;
class GameNotificationWrapper;
class GameNotificationWrapperReadonly;
class GameSettingsWrapper;
class IAutoRefresh;
class ICorrectableTimeService;
class IGameNotificationWrapper;
class IGameplayModel;
class INormalizer;
class ISpAccountWrapperReadonly;
class ISpBanWrapperReadonly;
class ISpChallengesWrapperReadonly;
class ISpCommonWrapperReadonly;
class ISpFactionsWrapperReadonly;
class ISpSkillsWrapperReadonly;
class LazyNormalizable;
class NewsWrapper;
class NewsWrapperReadonly;
class OpenedFormsWrapper;
class OpenedFormsWrapperReadonly;
class PreliminaryActionsWrapper;
class PreliminaryActionsWrapperReadonly;
class ReportsWrapper;
class ReportsWrapperReadonly;
class ServerSettingsService;
class SpAbTestsWrapper;
class SpAccountWrapper;
class SpAdsWrapper;
class ISpAdventureQuestsWrapper;
class SpAdventureQuestsWrapper;
class SpBanWrapper;
class SpBankStorageWrapper;
class SpChallengesWrapper;
class SpCommonWrapper;
class SpEffectsWrapper;
class SpEquipmentWrapper;
class SpFactionsWrapper;
class SpInventoriesWrapper;
class SpInventoryWrapper;
class SpLoyaltyProgramsWrapper;
class SpMapWrapper;
class SpMapWrapperReadonly;
class SpOffersWrapper;
class SpRaidsWrapper;
class SpRaidsWrapperReadonly;
class SpRecyclingWrapper;
class SpScenesWrapper;
class SpSessionChestsWrapper;
class SpSkillsWrapper;
class SpTransactionsWrapper;
class SpTransportsWrapper;
class ISpUserAllianceWrapperReadonly;
class SpUserAllianceWrapper;
class SpUserHeroWrapper;
class SpUserNormalizationWrapper;
class StatefulRandom;
class StatsWrapper;
class StatsWrapperReadonly;
class UserChatWrapper;
class UserChatWrapperReadonly;
class WizardWrapper;
class WizardWrapperReadonly;
struct AutoRefreshInput;
struct AutoRefreshOutput;
struct NewsData;
struct SignInResult;
struct UserChangesDto;
struct UserChangesResponseDto;
class UserChanges;
// The user envelope's forms, defined in game/models/protocol/user_envelope.h, which a caller of
// the request methods below includes.
template <class T>
struct UserRequestDto;
template <class T>
struct UserResponseDto;
enum class FullRefreshReason : int32_t;
enum class ResponseKind : int32_t;

// The read-only faces of the player's module wrappers, in the order the player's model builds
// them; nullptr for a player built without modules. The faces of the modules whose rules are
// shared with the server (the hero, the inventories, the effects and the equipment) are those of
// IUserWrapperReadonly; the player's container and transports have the player's faces.
class ISpUserWrapperReadonly : public virtual IUserWrapperReadonly {
 public:
  virtual const ISpAccountWrapperReadonly* Account() const = 0;
  const ISpUserNormalizationWrapperReadonly* Normalization() const override = 0;
  const ISpScenesWrapperReadonly* Scenes() const override = 0;
  const ISpInventoryWrapperReadonly* Inventory() const override = 0;
  const ISpTransportsWrapperReadonly* Transports() const override = 0;
  virtual const CraftingWrapperReadonly* Crafting() const = 0;
  virtual const SpMapWrapperReadonly* Map() const = 0;
  virtual const SpTransactionsWrapper* Transactions() const = 0;
  virtual const SpOffersWrapper* Offers() const = 0;
  virtual const SpBankStorageWrapper* BankStorage() const = 0;
  virtual const GameSettingsWrapper* Settings() const = 0;
  virtual const GameNotificationWrapperReadonly* Notifications() const = 0;
  virtual const PreliminaryActionsWrapperReadonly* PreliminaryActions() const = 0;
  virtual const WizardWrapperReadonly* Wizard() const = 0;
  virtual const NewsWrapperReadonly* News() const = 0;
  virtual const DailyQuestsWrapperReadonly* DailyQuests() const = 0;
  virtual const SpLoyaltyProgramsWrapper* LoyaltyPrograms() const = 0;
  virtual const OpenedFormsWrapperReadonly* OpenedForms() const = 0;
  virtual const UserChatWrapperReadonly* Chat() const = 0;
  virtual const StatsWrapperReadonly* Stats() const = 0;
  virtual const AppRateWrapperReadonly* AppRate() const = 0;
  virtual const ReportsWrapperReadonly* Reports() const = 0;
  virtual const ISpChallengesWrapperReadonly* Challenges() const = 0;
  virtual const SpAdsWrapper* Ads() const = 0;
  virtual const ISpUserAllianceWrapperReadonly* Alliance() const = 0;
  virtual const ISpSkillsWrapperReadonly* Skills() const = 0;
  virtual const SpAbTestsWrapper* AbTests() const = 0;
  virtual const ISpFactionsWrapperReadonly* Factions() const = 0;
  virtual const ISpAdventureQuestsWrapper* AdventureQuests() const = 0;
  virtual const SpSessionChestsWrapper* SessionChests() const = 0;
  virtual const ISpBanWrapperReadonly* Ban() const = 0;
  virtual const SpRecyclingWrapper* Recycling() const = 0;
  virtual const ISpCommonWrapperReadonly* Common() const = 0;
  virtual const SpRaidsWrapperReadonly* Raids() const = 0;

  // The revision of the player's data.
  virtual int64_t Revision() const = 0;
  // The corrected time at construction.
  virtual base::DateTime SessionStartTime() const = 0;
  // The server's time in the sign-in reply that built this model; the default time for a model
  // not built from a sign-in.
  virtual base::DateTime SignInServerTime() const = 0;
  // An independent copy of the player's random generator.
  virtual std::shared_ptr<StatefulRandom> CloneRandom() const = 0;
  // The hash of the player's random generator.
  virtual int32_t GetRandomHash() const = 0;
};

class SpUserWrapper : public UserWrapper, public virtual ISpUserWrapperReadonly {
  struct CreateKey {
    explicit CreateKey() = default;
  };

 public:
  // Factories of module wrappers that replace the real ones; for tests only. An empty factory
  // builds the real module.
  struct ModuleOverrides {
    std::function<std::shared_ptr<NewsWrapper>(IGameplayModel&, int64_t,
                                               std::shared_ptr<UserGameData>,
                                               const std::optional<game::NewsData>&)>
        News;
    // The online-time tracking modules, each built with the model, the user id and the record.
    template <class T>
    using Factory =
        std::function<std::shared_ptr<T>(IGameplayModel&, int64_t, std::shared_ptr<UserGameData>)>;
    Factory<DailyQuestsWrapper> DailyQuests;
    Factory<SpLoyaltyProgramsWrapper> LoyaltyPrograms;
    Factory<SpChallengesWrapper> Challenges;
  };

  // The signed-in player's model from the sign-in reply: the record of `result.User`, the
  // module wrappers as children, the player's segment enabled for long polls and the three
  // long-poll hooks subscribed. Needs IAutoRefresh, ServerSettingsService,
  // ICorrectableTimeService and INormalizer ("Couldn't find {0} service." otherwise). Whoever
  // builds it disposes it, also when it is never stored in the model.
  static std::shared_ptr<SpUserWrapper> Create(IGameplayModel& model, const SignInResult& result,
                                               const ModuleOverrides& overrides = {});
  // Only through Create.
  SpUserWrapper(CreateKey, IGameplayModel& model, const SignInResult& result,
                const ModuleOverrides& overrides);
  ~SpUserWrapper() override;

  int64_t Revision() const override;
  base::DateTime SessionStartTime() const override { return _sessionStartTime; }
  base::DateTime SignInServerTime() const override { return _signInServerTime; }
  // InvalidOperationException without a generator in the record (as Random's readers).
  std::shared_ptr<StatefulRandom> CloneRandom() const override;
  int32_t GetRandomHash() const override;
  // Replaces the record's random generator (Random reads it); InvalidOperationException without
  // a record.
  void SetRandom(std::shared_ptr<StatefulRandom> value);

  // The player's data record; absent for a stand-in built without one.
  const std::shared_ptr<UserGameData>& Data() const noexcept { return _data; }
  // The record's hash; 0 without a record.
  int32_t CalcHash() const;
  // The parts with timed state, each read through the model's User when used: CommonData,
  // HeroData, MapData, SceneData, EffectData, TransportData, OffersData, AdventureQuests,
  // AdsData, BankStorageData, RaidsData. Empty in a stand-in.
  const std::vector<LazyNormalizable>& Normalizables() const noexcept { return _normalizables; }

  // Fills the envelope: the revision held, the normalization time as KnownServerTime, the play
  // session's start and in-game milliseconds, and UserChanges = UserChangesDto::Merge of the
  // model's pending changes and commandChanges.Get() (none when both are none).
  // FullRefreshRequired is left as it is.
  virtual void SetRequest(UserRequestDto<void>& dto, const UserChanges& commandChanges);
  // Hands the sent changes and the server's answers to the parts that drop what the server took.
  virtual void ChangesSent(const UserChangesDto& request,
                           const std::optional<UserChangesResponseDto>& response);
  // Sets the corrected clock to the reply's ServerTime, then applies a full update (the reply's
  // UserGameData is merged into the data: Full), a partial one, or nothing (both Partial). A
  // reply not newer than the data (revision 0, lower, or equal without a forced refresh) only
  // sets the clock. A full merge that throws leaves the forced refresh set and propagates.
  virtual ResponseKind ProcessResponse(UserResponseDto<void>& dto);
  // Hands the failed request's UserChanges (possibly none) back to their owners, which keep them
  // pending or drop them.
  virtual void ProcessError(const UserRequestDto<void>& dto, const std::exception_ptr& e);
  // The player's last activity time becomes the data's normalization time (nothing without a
  // record or its common part).
  virtual void UpdateLastActivityTime();

  // Called by the composite model right after it stores this wrapper as its User; module work
  // that needs the model's User runs here, not in the module constructors.
  // Scenes, LoyaltyPrograms, Factions and AdventureQuests, in this order.
  virtual void OnCreated();

  // The module wrappers, children of this one, in construction order; nullptr in a stand-in
  // built without modules. The const forms are the read-only faces of the same objects.
  game::SpAccountWrapper* Account() noexcept { return _account.get(); }
  game::SpUserNormalizationWrapper* Normalization() noexcept { return _normalization.get(); }
  game::SpScenesWrapper* Scenes() noexcept { return _scenes.get(); }
  game::SpUserHeroWrapper* Hero() noexcept { return _hero.get(); }
  game::CraftingWrapper* Crafting() noexcept { return _crafting.get(); }
  game::SpInventoryWrapper* Inventory() noexcept { return _inventory.get(); }
  game::SpInventoriesWrapper* Inventories() noexcept { return _inventories.get(); }
  game::SpEquipmentWrapper* Equipment() noexcept { return _equipment.get(); }
  game::SpMapWrapper* Map() noexcept { return _map.get(); }
  game::SpTransactionsWrapper* Transactions() noexcept { return _transactions.get(); }
  game::SpOffersWrapper* Offers() noexcept { return _offers.get(); }
  game::SpBankStorageWrapper* BankStorage() noexcept { return _bankStorage.get(); }
  game::SpEffectsWrapper* Effects() noexcept { return _effects.get(); }
  game::GameSettingsWrapper* Settings() noexcept { return _settings.get(); }
  game::GameNotificationWrapper* Notifications() noexcept { return _notifications.get(); }
  game::PreliminaryActionsWrapper* PreliminaryActions() noexcept {
    return _preliminaryActions.get();
  }
  game::WizardWrapper* Wizard() noexcept { return _wizard.get(); }
  game::NewsWrapper* News() noexcept { return _news.get(); }
  game::DailyQuestsWrapper* DailyQuests() noexcept { return _dailyQuests.get(); }
  game::SpLoyaltyProgramsWrapper* LoyaltyPrograms() noexcept { return _loyaltyPrograms.get(); }
  game::OpenedFormsWrapper* OpenedForms() noexcept { return _openedForms.get(); }
  game::UserChatWrapper* Chat() noexcept { return _chat.get(); }
  game::StatsWrapper* Stats() noexcept { return _stats.get(); }
  game::SpTransportsWrapper* Transports() noexcept { return _transports.get(); }
  game::AppRateWrapper* AppRate() noexcept { return _appRate.get(); }
  game::ReportsWrapper* Reports() noexcept { return _reports.get(); }
  game::SpChallengesWrapper* Challenges() noexcept { return _challenges.get(); }
  game::SpAdsWrapper* Ads() noexcept { return _ads.get(); }
  game::SpUserAllianceWrapper* Alliance() noexcept { return _alliance.get(); }
  game::SpSkillsWrapper* Skills() noexcept { return _skills.get(); }
  game::SpAbTestsWrapper* AbTests() noexcept { return _abTests.get(); }
  game::SpFactionsWrapper* Factions() noexcept { return _factions.get(); }
  game::SpAdventureQuestsWrapper* AdventureQuests() noexcept { return _adventureQuests.get(); }
  game::SpSessionChestsWrapper* SessionChests() noexcept { return _sessionChests.get(); }
  game::SpBanWrapper* Ban() noexcept { return _ban.get(); }
  game::SpRecyclingWrapper* Recycling() noexcept { return _recycling.get(); }
  game::SpCommonWrapper* Common() noexcept { return _common.get(); }
  game::SpRaidsWrapper* Raids() noexcept { return _raids.get(); }

  const ISpAccountWrapperReadonly* Account() const override;
  const ISpUserNormalizationWrapperReadonly* Normalization() const override;
  const ISpScenesWrapperReadonly* Scenes() const override;
  const IUserHeroWrapperReadonly* Hero() const override;
  const CraftingWrapperReadonly* Crafting() const override;
  const ISpInventoryWrapperReadonly* Inventory() const override;
  const IInventoriesWrapperReadonly* Inventories() const override;
  const IEquipmentWrapperReadonly* Equipment() const override;
  const SpMapWrapperReadonly* Map() const override;
  const SpTransactionsWrapper* Transactions() const override;
  const SpOffersWrapper* Offers() const override;
  const SpBankStorageWrapper* BankStorage() const override;
  const IEffectsWrapperReadonly* Effects() const override;
  const GameSettingsWrapper* Settings() const override;
  const GameNotificationWrapperReadonly* Notifications() const override;
  const PreliminaryActionsWrapperReadonly* PreliminaryActions() const override;
  const WizardWrapperReadonly* Wizard() const override;
  const NewsWrapperReadonly* News() const override;
  const DailyQuestsWrapperReadonly* DailyQuests() const override;
  const SpLoyaltyProgramsWrapper* LoyaltyPrograms() const override;
  const OpenedFormsWrapperReadonly* OpenedForms() const override;
  const UserChatWrapperReadonly* Chat() const override;
  const StatsWrapperReadonly* Stats() const override;
  const ISpTransportsWrapperReadonly* Transports() const override;
  const AppRateWrapperReadonly* AppRate() const override;
  const ReportsWrapperReadonly* Reports() const override;
  const ISpChallengesWrapperReadonly* Challenges() const override;
  const SpAdsWrapper* Ads() const override;
  const ISpUserAllianceWrapperReadonly* Alliance() const override;
  const ISpSkillsWrapperReadonly* Skills() const override;
  const SpAbTestsWrapper* AbTests() const override;
  const ISpFactionsWrapperReadonly* Factions() const override;
  const ISpAdventureQuestsWrapper* AdventureQuests() const override;
  const SpSessionChestsWrapper* SessionChests() const override;
  const ISpBanWrapperReadonly* Ban() const override;
  const SpRecyclingWrapper* Recycling() const override;
  const ISpCommonWrapperReadonly* Common() const override;
  const SpRaidsWrapperReadonly* Raids() const override;

 protected:
  // A player's model over `data` (may be absent) without the services of the signed-in player,
  // its normalizables and its long-poll hooks. Without `buildModules` it has no module wrappers
  // either: the stand-in form that tests of the commands derive from.
  SpUserWrapper(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> data,
                bool buildModules = false, base::DateTime sessionStartTime = base::DateTime());

  // The base drops the model; a signed-in player's model also disables its segment's long polls
  // and unsubscribes its hooks. The children are disposed afterwards.
  void ReleaseManaged() override;

  // The modules that shared logic sees.
  ::game::UserNormalizationWrapper* NormalizationWrapper() const override;
  ::game::ScenesWrapper* ScenesWrapper() const override;
  ::game::UserHeroWrapper* HeroWrapper() const override;
  ::game::InventoryWrapper* InventoryWrapper() const override;
  ::game::EffectsWrapper* EffectsWrapper() const override;
  ::game::EquipmentWrapper* EquipmentWrapper() const override;
  ::game::InventoriesWrapper* InventoriesWrapper() const override;
  IGameNotificationWrapper* NotificationsWrapper() const override;
  ::game::TransportsWrapper* TransportsWrapper() const override;

 private:
  void BuildModules(IGameplayModel& model, int64_t userId,
                    const std::optional<game::NewsData>& newsData,
                    const ModuleOverrides& overrides);
  void Subscribe(int32_t segmentId);

  void SetRequest(UserRequestDto<void>& dto, const UserChanges& commandChanges, bool autoRefresh);
  // The pending changes of the preliminary actions, the adviser and the news; a long poll takes
  // them at most once per user-changes timeout.
  UserChanges GatherChanges(bool autoRefresh);
  base::TimeSpan UserChangesTimeout() const;
  void FullUpdate(UserGameData& other, FullRefreshReason reason);
  base::DateTime NormalizationTime() const;
  IGameplayModel& GameplayModel() const;

  void OnAutoRefreshStarting(IGameplayModel& model, AutoRefreshInput& input, int32_t segmentId);
  void OnAutoRefreshSucceed(IGameplayModel& model, AutoRefreshInput& input,
                            AutoRefreshOutput& output);
  void OnAutoRefreshError(IGameplayModel& model, AutoRefreshInput& input,
                          const std::exception_ptr& e);

  IGameplayModel* _gameplayModel;  // cleared by ReleaseManaged
  const std::shared_ptr<UserGameData> _data;
  base::DateTime _sessionStartTime;
  base::DateTime _signInServerTime;
  // A long poll carries the pending changes only from this time on.
  base::DateTime _changesAllowedFrom = base::DateTime::MinValue();
  std::vector<LazyNormalizable> _normalizables;

  // Pulled by the signed-in player's model only; empty in a stand-in.
  core::Dep<IAutoRefresh> _autoRefresh;
  core::Dep<ServerSettingsService> _serverSettings;
  core::Dep<ICorrectableTimeService> _timeService;
  core::Dep<INormalizer> _normalizer;

  std::optional<int32_t> _enabledSegmentId;  // set while the segment's long polls are enabled
  base::HandlerId _startingHandler = 0;
  base::HandlerId _succeedHandler = 0;
  base::HandlerId _errorHandler = 0;

  std::shared_ptr<game::SpAccountWrapper> _account;
  std::shared_ptr<game::SpUserNormalizationWrapper> _normalization;
  std::shared_ptr<game::SpScenesWrapper> _scenes;
  std::shared_ptr<game::SpUserHeroWrapper> _hero;
  std::shared_ptr<game::CraftingWrapper> _crafting;
  std::shared_ptr<game::SpInventoryWrapper> _inventory;
  std::shared_ptr<game::SpInventoriesWrapper> _inventories;
  std::shared_ptr<game::SpEquipmentWrapper> _equipment;
  std::shared_ptr<game::SpMapWrapper> _map;
  std::shared_ptr<game::SpTransactionsWrapper> _transactions;
  std::shared_ptr<game::SpOffersWrapper> _offers;
  std::shared_ptr<game::SpBankStorageWrapper> _bankStorage;
  std::shared_ptr<game::SpEffectsWrapper> _effects;
  std::shared_ptr<game::GameSettingsWrapper> _settings;
  std::shared_ptr<game::GameNotificationWrapper> _notifications;
  std::shared_ptr<game::PreliminaryActionsWrapper> _preliminaryActions;
  std::shared_ptr<game::WizardWrapper> _wizard;
  std::shared_ptr<game::NewsWrapper> _news;
  std::shared_ptr<game::DailyQuestsWrapper> _dailyQuests;
  std::shared_ptr<game::SpLoyaltyProgramsWrapper> _loyaltyPrograms;
  std::shared_ptr<game::OpenedFormsWrapper> _openedForms;
  std::shared_ptr<game::UserChatWrapper> _chat;
  std::shared_ptr<game::StatsWrapper> _stats;
  std::shared_ptr<game::SpTransportsWrapper> _transports;
  std::shared_ptr<game::AppRateWrapper> _appRate;
  std::shared_ptr<game::ReportsWrapper> _reports;
  std::shared_ptr<game::SpChallengesWrapper> _challenges;
  std::shared_ptr<game::SpAdsWrapper> _ads;
  std::shared_ptr<game::SpUserAllianceWrapper> _alliance;
  std::shared_ptr<game::SpSkillsWrapper> _skills;
  std::shared_ptr<game::SpAbTestsWrapper> _abTests;
  std::shared_ptr<game::SpFactionsWrapper> _factions;
  std::shared_ptr<game::SpAdventureQuestsWrapper> _adventureQuests;
  std::shared_ptr<game::SpSessionChestsWrapper> _sessionChests;
  std::shared_ptr<game::SpBanWrapper> _ban;
  std::shared_ptr<game::SpRecyclingWrapper> _recycling;
  std::shared_ptr<game::SpCommonWrapper> _common;
  std::shared_ptr<game::SpRaidsWrapper> _raids;
};

}  // namespace game
