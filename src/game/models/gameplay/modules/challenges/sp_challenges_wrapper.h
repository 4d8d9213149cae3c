#pragma once

// The player's challenges. Progress is made through a Tracking object: SpChallengesWrapper::Track
// binds one to the wrapper for a single call.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_type_id.h"
#include "game/models/gameplay/undo_sink.h"
#include "game/models/gameplay/undo_state.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class SceneWrapper;
class SpChallengesWrapper;

// The tracking actions of one Track call. Each returns the joined undo state of what it changed,
// empty when nothing matched. The challenges part carries no challenges yet, so nothing matches.
class Tracking {
 public:
  explicit Tracking(SpChallengesWrapper& challenges) : _challenges(&challenges) {}

  // Advances the stay-online goals by the seconds, saving the undo state of what it changed
  // into `undo`: through an empty sink (the normalization's steps) it builds none.
  void Online(double /*seconds*/, UndoSink<IGameplayModel>& /*undo*/) {}
  // Advances the collect goals of exactly this item type.
  [[nodiscard]] UndoStatePtr<IGameplayModel> Collected(int32_t /*itemTypeId*/, int32_t /*count*/) {
    return UndoState::EmptyGameplay();
  }

  // Advances the craft goals of exactly this item type by the units crafted.
  [[nodiscard]] UndoStatePtr<IGameplayModel> Crafted(int32_t /*itemTypeId*/, int32_t /*count*/) {
    return UndoState::EmptyGameplay();
  }
  // Advances the kill goals of the object type in the scene, with the weapon the kill was made
  // with; the build goals of the object type; the loot goals of a looted chest's type.
  [[nodiscard]] UndoStatePtr<IGameplayModel> Killed(
      const SceneWrapper& /*scene*/, SceneObjectTypeId /*typeId*/,
      std::optional<InventoryItemTypeId> /*weaponTypeId*/) {
    return UndoState::EmptyGameplay();
  }
  [[nodiscard]] UndoStatePtr<IGameplayModel> Built(SceneObjectTypeId /*typeId*/) {
    return UndoState::EmptyGameplay();
  }
  [[nodiscard]] UndoStatePtr<IGameplayModel> Looted(SceneObjectTypeId /*typeId*/) {
    return UndoState::EmptyGameplay();
  }

  // Advances the learn-blueprint goals by one learnt blueprint.
  [[nodiscard]] UndoStatePtr<IGameplayModel> LearnedBlueprint() {
    return UndoState::EmptyGameplay();
  }

  // Advances the open-session-chest goals by one opened chest.
  [[nodiscard]] UndoStatePtr<IGameplayModel> OpenedSessionChest() {
    return UndoState::EmptyGameplay();
  }

  // Advances the visit goals of locations of the scene type (a location scene opened on screen).
  [[nodiscard]] UndoStatePtr<IGameplayModel> Visited(SceneTypeId /*typeId*/) {
    return UndoState::EmptyGameplay();
  }

  // Advances the experience goals by the points gained.
  [[nodiscard]] UndoStatePtr<IGameplayModel> GainedXp(int32_t /*points*/) {
    return UndoState::EmptyGameplay();
  }

  SpChallengesWrapper& Challenges() const noexcept { return *_challenges; }

 private:
  SpChallengesWrapper* _challenges;
};

class SpChallengesWrapper : public UserGameplayWrapper {
 public:
  using TrackAction = std::function<UndoStatePtr<IGameplayModel>(Tracking&)>;
  using SinkTrackAction = std::function<void(Tracking&, UndoSink<IGameplayModel>&)>;

  SpChallengesWrapper(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, userId, std::move(gameData)) {}

  // Runs the action on a Tracking bound to this wrapper and returns its undo state. Under the
  // model's edit guard.
  [[nodiscard]] virtual UndoStatePtr<IGameplayModel> Track(const TrackAction& track) {
    Tracking tracking(*this);
    return track(tracking);
  }
  // As Track, for an action that saves its undo states into `undo`.
  virtual void Track(const SinkTrackAction& track, UndoSink<IGameplayModel>& undo) {
    Tracking tracking(*this);
    track(tracking, undo);
  }

  // The challenges changed.
  core::Event<IGameplayModelReadonly> OnChanged{"SpChallengesWrapper.OnChanged"};
};

}  // namespace game
