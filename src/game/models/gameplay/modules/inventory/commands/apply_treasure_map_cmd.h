#pragma once

// "Inventory.ApplyTreasureMap": reads a treasure map, which gives the player a new event
// location. The map item is used up at once; the location, its cell and the quests it hands out
// come with the server's answer. A refusal puts the map back and adds no location.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/date_time.h"
#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/common/vec2_int_ref.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/adventure_quests/user_adventure_quests_data.h"
#include "game/models/gameplay/modules/inventory/commands/apply_item_server_cmd.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/normalizer.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game {

struct ApplyTreasureMapOut final {
  std::shared_ptr<game::Scene> Scene;                                  // the new location
  std::shared_ptr<Vec2IntRef> Position;                                // its world-map cell
  std::optional<std::vector<std::shared_ptr<AdventureQuest>>> Quests;  // handed out with it

  JSON_RECORD(ApplyTreasureMapOut, JF(Scene, "s"), JF(Position, "p"), JF(Quests, "q"));
};

class ApplyTreasureMapCmd final : public UserLogicCmd<ApplyItemServerIn, ApplyTreasureMapOut> {
 public:
  using In = ApplyItemServerIn;
  using Out = ApplyTreasureMapOut;

  ApplyTreasureMapCmd(int32_t inventoryId, int32_t storageId, int32_t index,
                      std::shared_ptr<SceneObjectPlace> playerPlace);

 protected:
  // The normalized now, then the input.
  InputTuple Start(IGameplayModel& model) override;
  // In order: the item by the Required lookups, and code 0 "Item '{0}' cannot be applied: must be
  // treasure map." for another type; 504 while any of the player's scenes is an event one, then
  // code 0 for a map's scene type that is no event, not a manual one or whose requirements the
  // player does not meet; the player's checks in the current scene.
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // Subtracts the map and moves the player; all or nothing.
  void PreEdit(IGameplayModel& model, const In& input) override;
  // Takes the id counters past the new location's, adds it at its cell with its quests and shows
  // the map's notification. A location without its container ('s'.'ic') or an answer without the
  // location or its cell fails with FormatException before anything changes, and the next poll
  // asks for the whole state.
  void Edit(IGameplayModel& model, const In& input, const Out& output) override;
  // The refreshed state holds the location already: only the notification and the map's event.
  void EditOnFullUserRefresh(IGameplayModel& model, const In& input, const Out& output) override;
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  // The ApplyMapNotification and the map's changed event.
  static void Announce(IGameplayModel& model);

  In _in;
  base::DateTime _now;
  UndoStatePtr<IGameplayModel> _undoState;
  core::Dep<INormalizer> _normalizer = core::PullRequired<INormalizer>();
  core::Dep<ITimeService> _time = core::PullRequired<ITimeService>();
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<IAutoRefresh> _autoRefresh = core::Pull<IAutoRefresh>();
};

}  // namespace game
