#pragma once

// The player's adviser counters. The stored totals follow the server's copy in the player's
// record; the session, scene and unsent counts live only here, from one sign-in to the next. The
// unsent counts travel to the server with the next user request's changes. Used under the model's
// edit guard; the maps have no lock of their own.

#include <cstdint>
#include <memory>
#include <optional>

#include "base/date_time.h"
#include "base/dictionary.h"
#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/modules/adviser/user_wizard_data.h"
#include "game/models/gameplay/modules/adviser/wizard_trigger_condition_factory.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"
#include "game/models/protocol/user_envelope.h"

namespace game {

struct WizardTrigger;

class WizardWrapperReadonly : public UserGameplayWrapper {
 public:
  using Counts = base::Dictionary<int32_t, int32_t>;

  // The adviser's steps changed; the scene exit and the ratings button listen. Nothing in the model
  // raises it. Handlers subscribe through the read-only face, hence mutable.
  mutable core::Event<IGameplayModelReadonly> OnCheckpointChanged{"WizardSteps.OnChanged"};

  // Each 0 for a trigger without an entry.
  int32_t GetSceneExposures(int32_t triggerId) const { return Get(_sceneExposures, triggerId); }
  int32_t GetSessionExposures(int32_t triggerId) const { return Get(_sessionExposures, triggerId); }
  int32_t GetTotalExposures(int32_t triggerId) const;
  int32_t GetCompletions(int32_t triggerId) const;
  base::DateTime GetLastExposureTime() const noexcept { return _lastExposureTime; }

  // The trigger's whole condition tree (node 0); the factory's ArgumentException for a tree it
  // cannot build.
  std::unique_ptr<IWizardTriggerCondition> Condition(
      const std::shared_ptr<const WizardTrigger>& trigger) const {
    return _factory.Create(trigger, 0);
  }

 protected:
  WizardWrapperReadonly(IGameplayModel& model, int64_t userId,
                        std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, userId, std::move(gameData)) {}

  static int32_t Get(const Counts& counts, int32_t triggerId);
  // The entry becomes its old value (0 when absent) plus `count`, held at the 32-bit bounds.
  static void AddSafe(Counts& counts, int32_t triggerId, int32_t count);
  // The adviser part of the record; null while the record has none.
  UserWizardData* Data() const;

  Counts _sessionExposures;
  Counts _sceneExposures;
  Counts _unsentExposures;
  Counts _unsentCompletions;
  // Starts at the earliest time, so the first hint of a session is never held back.
  base::DateTime _lastExposureTime = base::DateTime::MinValue();
  WizardTriggerConditionFactory _factory;
};

class WizardWrapper final : public WizardWrapperReadonly {
 public:
  WizardWrapper(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> gameData)
      : WizardWrapperReadonly(model, userId, std::move(gameData)) {}

  // Empties the per-scene counts; the hero left a scene.
  void ResetSceneExposures() { _sceneExposures.Clear(); }

  // The trigger's hint was shown: one more in the session, unsent and stored counts (the stored
  // one only while the record has the adviser part), and in the scene count while the hero is
  // inside a scene; the last showing time becomes the player's normalization time.
  void OnShown(const WizardTrigger& trigger);
  // The trigger was completed: one more in the unsent and the stored completions.
  void OnCompleted(const WizardTrigger& trigger);

  // With at least one unsent exposure: puts one entry per trigger (in the order of first use,
  // exposures before completions) into `changes` and empties the unsent counts. Without one
  // nothing is put, and unsent completions wait for the next hand-off that has an exposure.
  void PutChanges(UserChanges& changes);
  // After a full update replaced the stored maps: adds the unsent counts to them, so counts not
  // yet handed over stay visible.
  void ApplyChanges();
  // The request that carried `changes` failed: its trigger counts become unsent again.
  void UndoPurgeChanges(const std::optional<UserChangesDto>& changes);
  // Of the same hand-off set; the counts need nothing once a request was sent.
  void ChangesSent() {}
};

}  // namespace game
