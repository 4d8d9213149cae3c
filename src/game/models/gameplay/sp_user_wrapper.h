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
#include "game/models/gameplay/modules/news/news_data.h"
#include "game/models/gameplay/user_wrapper.h"
#include "game/models/protocol/user_envelope.h"

namespace game {

class AppRateWrapper;
class CraftingWrapper;
class DailyQuestsWrapper;
class GameNotificationWrapper;
class GameSettingsWrapper;
class IAutoRefresh;
class ICorrectableTimeService;
class IGameplayModel;
class INormalizer;
class LazyNormalizable;
class NewsWrapper;
class OpenedFormsWrapper;
class PreliminaryActionsWrapper;
class ReportsWrapper;
class ServerSettingsService;
class SpAbTestsWrapper;
class SpAccountWrapper;
class SpAdsWrapper;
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
class SpOffersWrapper;
class SpRaidsWrapper;
class SpRecyclingWrapper;
class SpScenesWrapper;
class SpSessionChestsWrapper;
class SpSkillsWrapper;
class SpTransactionsWrapper;
class SpTransportsWrapper;
class SpUserAllianceWrapper;
class SpUserHeroWrapper;
class SpUserNormalizationWrapper;
class StatefulRandom;
class StatsWrapper;
class UserChatWrapper;
class WizardWrapper;
struct AutoRefreshInput;
struct AutoRefreshOutput;
struct SignInResult;

class ISpUserWrapperReadonly : public virtual IUserWrapperReadonly {
 public:
  // The revision of the player's data.
  virtual int64_t Revision() const = 0;
  // The corrected time at construction.
  virtual base::DateTime SessionStartTime() const = 0;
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
  // InvalidOperationException without a generator in the record (as Random's readers).
  std::shared_ptr<StatefulRandom> CloneRandom() const override;
  int32_t GetRandomHash() const override;
  // The record's random generator; absent without a record or a generator.
  std::shared_ptr<StatefulRandom> Random() const;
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
  virtual void SetRequest(UserRequestDto<>& dto, const UserChanges& commandChanges);
  // Hands the sent changes and the server's answers to the parts that drop what the server took.
  virtual void ChangesSent(const UserChangesDto& request,
                           const std::optional<UserChangesResponseDto>& response);
  // Sets the corrected clock to the reply's ServerTime, then applies a full update (the reply's
  // UserGameData is merged into the data: Full), a partial one, or nothing (both Partial). A
  // reply not newer than the data (revision 0, lower, or equal without a forced refresh) only
  // sets the clock. A full merge that throws leaves the forced refresh set and propagates.
  virtual ResponseKind ProcessResponse(UserResponseDto<>& dto);
  // Hands the failed request's UserChanges (possibly none) back to their owners, which keep them
  // pending or drop them.
  virtual void ProcessError(const UserRequestDto<>& dto, const std::exception_ptr& e);
  // The player's last activity time becomes the data's normalization time (nothing without a
  // record or its common part).
  virtual void UpdateLastActivityTime();

  // Called by the composite model right after it stores this wrapper as its User; module work
  // that needs the model's User runs here, not in the module constructors.
  // Scenes, LoyaltyPrograms, Factions and AdventureQuests, in this order.
  virtual void OnCreated();

  // The module wrappers, children of this one, in construction order; nullptr in a stand-in
  // built without modules.
  game::SpAccountWrapper* Account() const noexcept { return _account.get(); }
  game::SpUserNormalizationWrapper* Normalization() const noexcept { return _normalization.get(); }
  game::SpScenesWrapper* Scenes() const noexcept { return _scenes.get(); }
  game::SpUserHeroWrapper* Hero() const noexcept { return _hero.get(); }
  game::CraftingWrapper* Crafting() const noexcept { return _crafting.get(); }
  game::SpInventoryWrapper* Inventory() const noexcept { return _inventory.get(); }
  game::SpInventoriesWrapper* Inventories() const noexcept { return _inventories.get(); }
  game::SpEquipmentWrapper* Equipment() const noexcept { return _equipment.get(); }
  game::SpMapWrapper* Map() const noexcept { return _map.get(); }
  game::SpTransactionsWrapper* Transactions() const noexcept { return _transactions.get(); }
  game::SpOffersWrapper* Offers() const noexcept { return _offers.get(); }
  game::SpBankStorageWrapper* BankStorage() const noexcept { return _bankStorage.get(); }
  game::SpEffectsWrapper* Effects() const noexcept { return _effects.get(); }
  game::GameSettingsWrapper* Settings() const noexcept { return _settings.get(); }
  game::GameNotificationWrapper* Notifications() const noexcept { return _notifications.get(); }
  game::PreliminaryActionsWrapper* PreliminaryActions() const noexcept {
    return _preliminaryActions.get();
  }
  game::WizardWrapper* Wizard() const noexcept { return _wizard.get(); }
  game::NewsWrapper* News() const noexcept { return _news.get(); }
  game::DailyQuestsWrapper* DailyQuests() const noexcept { return _dailyQuests.get(); }
  game::SpLoyaltyProgramsWrapper* LoyaltyPrograms() const noexcept {
    return _loyaltyPrograms.get();
  }
  game::OpenedFormsWrapper* OpenedForms() const noexcept { return _openedForms.get(); }
  game::UserChatWrapper* Chat() const noexcept { return _chat.get(); }
  game::StatsWrapper* Stats() const noexcept { return _stats.get(); }
  game::SpTransportsWrapper* Transports() const noexcept { return _transports.get(); }
  game::AppRateWrapper* AppRate() const noexcept { return _appRate.get(); }
  game::ReportsWrapper* Reports() const noexcept { return _reports.get(); }
  game::SpChallengesWrapper* Challenges() const noexcept { return _challenges.get(); }
  game::SpAdsWrapper* Ads() const noexcept { return _ads.get(); }
  game::SpUserAllianceWrapper* Alliance() const noexcept { return _alliance.get(); }
  game::SpSkillsWrapper* Skills() const noexcept { return _skills.get(); }
  game::SpAbTestsWrapper* AbTests() const noexcept { return _abTests.get(); }
  game::SpFactionsWrapper* Factions() const noexcept { return _factions.get(); }
  game::SpAdventureQuestsWrapper* AdventureQuests() const noexcept {
    return _adventureQuests.get();
  }
  game::SpSessionChestsWrapper* SessionChests() const noexcept { return _sessionChests.get(); }
  game::SpBanWrapper* Ban() const noexcept { return _ban.get(); }
  game::SpRecyclingWrapper* Recycling() const noexcept { return _recycling.get(); }
  game::SpCommonWrapper* Common() const noexcept { return _common.get(); }
  game::SpRaidsWrapper* Raids() const noexcept { return _raids.get(); }

 protected:
  // A player's model over `data` (may be absent) without the services of the signed-in player,
  // its normalizables and its long-poll hooks. Without `buildModules` it has no module wrappers
  // either: the stand-in form that tests of the commands derive from.
  SpUserWrapper(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> data,
                bool buildModules = false, base::DateTime sessionStartTime = base::DateTime());

  // The base drops the model; a signed-in player's model also disables its segment's long polls
  // and unsubscribes its hooks. The children are disposed afterwards.
  void ReleaseManaged() override;

 private:
  void BuildModules(IGameplayModel& model, int64_t userId,
                    const std::optional<game::NewsData>& newsData,
                    const ModuleOverrides& overrides);
  void Subscribe(int32_t segmentId);

  void SetRequest(UserRequestDto<>& dto, const UserChanges& commandChanges, bool autoRefresh);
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
