#pragma once

// The player's session chests: a small gift a few times a day with a pause between two, made
// by the server (free with the free-session-chest effect or on the desktop platform, else for a
// rewarded video); the player claims one of its cards. The switch is the server's settings
// record, read when a rule is checked; the pause and the daily limit are static data.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "base/date_time.h"
#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class IGameplayModelReadonly;
struct SessionChest;
struct StaticSessionChestsData;
struct UserSessionChestsData;

class ISpSessionChestsWrapperReadonly {
 public:
  virtual ~ISpSessionChestsWrapperReadonly() = default;

  // Queued after every change. Handlers subscribe through the read-only face, hence mutable.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"SessionChestsWrapper.OnChanged"};

  // The chest given and not yet claimed; null when there is none.
  virtual std::shared_ptr<SessionChest> Current() const = 0;
  virtual bool Exists() const = 0;
  // TodayGivenTimes at least the static MaxPerDay (true without the static section).
  virtual bool IsDailyLimitReached() const = 0;
  virtual std::optional<base::DateTime> LastGivenTime() const = 0;
  // LogicException (code 0), in this order: "Session chest cannot be given: feature is
  // disabled." (no settings record, switched off, or no static section), "... already given.",
  // "... max count exceeded.", "... not enough time elapsed. [ Last: {0}, Now: {1}, Period: {2}
  // ]" while the pause after the last gift runs (at the player's normalization time).
  virtual void EnsureCanBeGiven() const = 0;
  // LogicException (code 0), in this order: "Session chest cannot be claimed: feature is
  // disabled.", "... chest is not available.", "... prize at [ {0} ] doesn't exist.".
  virtual void EnsureCanClaimReward(int32_t at) const = 0;
};

class SpSessionChestsWrapper : public UserGameplayWrapper, public ISpSessionChestsWrapperReadonly {
 public:
  SpSessionChestsWrapper(IGameplayModel& model, std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, std::move(gameData)) {}

  std::shared_ptr<SessionChest> Current() const override;
  bool Exists() const override { return Current() != nullptr; }
  bool IsDailyLimitReached() const override;
  std::optional<base::DateTime> LastGivenTime() const override;
  void EnsureCanBeGiven() const override;
  void EnsureCanClaimReward(int32_t at) const override;

  // The chest becomes the current one, one more gift today at `now` (by default the player's
  // normalization time); queues OnChanged.
  void Give(std::shared_ptr<SessionChest> chest);
  void Give(std::shared_ptr<SessionChest> chest, base::DateTime now);
  // The prize claimed with a report, the opened chest counted by the challenges, the chest
  // gone; queues OnChanged.
  void ClaimReward(const std::shared_ptr<Prize>& prize);

 private:
  // The record's part, read at every use; null when absent.
  UserSessionChestsData* Data() const;
  // The part, made when absent.
  UserSessionChestsData& EnsureData();
  const StaticSessionChestsData* StaticChests() const;
  bool IsEnabled() const;
};

}  // namespace game
