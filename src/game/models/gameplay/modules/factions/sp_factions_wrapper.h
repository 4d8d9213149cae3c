#pragma once

// The player's factions.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/factions/faction_note_type.h"
#include "game/models/gameplay/modules/factions/faction_type.h"
#include "game/models/gameplay/undo_state.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class SpFactionsWrapper : public UserGameplayWrapper {
 public:
  SpFactionsWrapper(IGameplayModel& model, std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, std::move(gameData)) {}

  // Called once the player's model is reachable through the composite model: schedules the
  // new-faction-event push at the next event time. The local notification service does not exist
  // yet, so there is nothing to schedule with.
  void OnCreated() {}

  // The achievements tracker Track hands to its action over every faction; the factions part
  // carries no achievements yet, so nothing matches.
  class PointsTrack {
   public:
    // Kills of objects of the type.
    [[nodiscard]] UndoStatePtr<IGameplayModel> Kill(SceneObjectTypeId /*typeId*/,
                                                    int32_t /*count*/) {
      return UndoState::EmptyGameplay();
    }
    // Uses of reputation medals of the item type.
    [[nodiscard]] UndoStatePtr<IGameplayModel> MedalUse(InventoryItemTypeId /*typeId*/,
                                                        int32_t /*count*/) {
      return UndoState::EmptyGameplay();
    }
  };

  // The faction notes the player knows. The factions part carries no notes yet, so no note of
  // any kind is left to become known.
  class NotesReader {
   public:
    // Makes one more note of the kind known (drawn with the player's random generator) and
    // tracks it; the item type is the note item read.
    [[nodiscard]] UndoStatePtr<IGameplayModel> Read(InventoryItemTypeId /*typeId*/,
                                                    FactionNoteType /*type*/) {
      return UndoState::EmptyGameplay();
    }
  };
  NotesReader Notes;

  // One faction of the player. Made by the factions module for the factions the player's part
  // holds; the part carries none yet.
  class SpFactionWrapper {
   public:
    virtual ~SpFactionWrapper() = default;
    // Adds the points, adjusted by the reputation effect. No event, no undo: the caller queues
    // OnChanged.
    virtual void GainReputation(double points) = 0;
    core::Event<IGameplayModelReadonly> OnChanged{"SpFactionWrapper.OnChanged"};
  };

  // The faction's wrapper, or LogicException (code 0) "Couldn't find [ {0} ] faction. " naming
  // the known ones.
  SpFactionWrapper& Required(FactionType faction) const {
    throw core::LogicException("Couldn't find [ {0} ] faction. ", faction);
  }
  using TrackAction = std::function<UndoStatePtr<IGameplayModel>(PointsTrack&)>;

  // Runs the action on the tracker and returns its undo state.
  [[nodiscard]] UndoStatePtr<IGameplayModel> Track(const TrackAction& action) {
    PointsTrack track;
    return action(track);
  }

  // The factions changed.
  core::Event<IGameplayModelReadonly> OnChanged{"SpFactionsWrapper.OnChanged"};
};

}  // namespace game
