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
class DailyQuestsWrapper;
class GameSettingsWrapper;
class IAutoRefresh;
class ICorrectableTimeService;
class IGameplayModel;
class INormalizer;
class LazyNormalizable;
class NewsWrapper;
class ReportsWrapper;
class ServerSettingsService;
class SpAbTestsWrapper;
class SpBanWrapper;
class SpEquipmentWrapper;
class SpTransactionsWrapper;
class StatefulRandom;
class StatsWrapper;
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
  virtual void OnCreated() {}

  // The module wrappers, children of this one; nullptr in a stand-in built without modules.
  SpEquipmentWrapper* Equipment() const noexcept { return _equipment.get(); }
  SpTransactionsWrapper* Transactions() const noexcept { return _transactions.get(); }
  GameSettingsWrapper* Settings() const noexcept { return _settings.get(); }
  game::NewsWrapper* News() const noexcept { return _news.get(); }
  DailyQuestsWrapper* DailyQuests() const noexcept { return _dailyQuests.get(); }
  StatsWrapper* Stats() const noexcept { return _stats.get(); }
  AppRateWrapper* AppRate() const noexcept { return _appRate.get(); }
  ReportsWrapper* Reports() const noexcept { return _reports.get(); }
  SpAbTestsWrapper* AbTests() const noexcept { return _abTests.get(); }
  SpBanWrapper* Ban() const noexcept { return _ban.get(); }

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

  std::shared_ptr<SpEquipmentWrapper> _equipment;
  std::shared_ptr<SpTransactionsWrapper> _transactions;
  std::shared_ptr<GameSettingsWrapper> _settings;
  std::shared_ptr<game::NewsWrapper> _news;
  std::shared_ptr<DailyQuestsWrapper> _dailyQuests;
  std::shared_ptr<StatsWrapper> _stats;
  std::shared_ptr<AppRateWrapper> _appRate;
  std::shared_ptr<ReportsWrapper> _reports;
  std::shared_ptr<SpAbTestsWrapper> _abTests;
  std::shared_ptr<SpBanWrapper> _ban;
};

}  // namespace game
