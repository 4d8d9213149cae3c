#pragma once

// "Hero.Revive": brings the dead hero back, at once, with full parameters. A free revival leaves
// the inventory at the corpse (or, in a PvP scene, to the raid's stolen items) and goes to the
// home sector; a paid one costs crystals and goes to the current location's entrance, or stays
// in a PvP scene. The server's answer finishes it; a rejection takes all of it back.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/date_time.h"
#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/entity_id.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game {

class InventoryStorageWrapper;
class SpSceneWrapper;
class SpUserWrapper;

struct ReviveHeroIn final {
  bool Paid = false;

  JSON_RECORD(ReviveHeroIn, JF(Paid, "p"));
};

struct ReviveHeroOut final {
  // When the paid-revival count returns to zero.
  std::optional<base::DateTime> RefreshTime;
  // The server's time of the revival.
  base::DateTime Now;

  JSON_RECORD(ReviveHeroOut, JF(RefreshTime, "r"), JF(Now, "n"));
};

class ReviveHeroCmd final : public UserLogicCmd<ReviveHeroIn, ReviveHeroOut> {
 public:
  using In = ReviveHeroIn;
  using Out = ReviveHeroOut;

  explicit ReviveHeroCmd(bool paid);

 protected:
  InputTuple Start(IGameplayModel& model) override;
  // In order: the hero is dead (354 "Cannot revive: hero is not dead."); the player's object in
  // the current scene, if any, is not dying (354 "Cannot revive: hero is still dying."); a paid
  // revival has a price (code 0 "Cannot revive: paid revival is not available.") that the
  // account holds (5); a free one has its corpse, the corpse's scene, object and storage (354
  // "Cannot revive: corpse was not found.").
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // In the current scene (required): the hero's parameters full, the price paid, the inventory
  // moved and the hero out of the scene as the kind of revival says; the scenes' targets cleared
  // and their OnChanged and OnTargetsChanged queued. A step that fails takes back the ones
  // before it.
  void PreEdit(IGameplayModel& model, const In& input) override;
  // The scene left behind is cleared (a PvP scene removed and the raid reset; another one rid
  // of its empty corpses and with its mobs reset); the watchers cleared and the hero dismounted;
  // a paid revival counts, takes the reply's refresh time, and removes the last corpse or, in a
  // PvP scene, finishes the raid at the reply's time.
  void Edit(IGameplayModel& model, const In& input, const Out& output) override;
  // Everything PreEdit did, in reverse; the scenes' OnChanged.
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  // The scene that the hero left and that the success reply clears.
  struct SceneToClear {
    EntityId Owner;
    int32_t SceneId = 0;
    bool IsPvp = false;
  };

  void MoveOutOfScene(SpUserWrapper& user, const SpSceneWrapper& current,
                      const SpSceneWrapper& destination, bool isPvp);
  // Empties the pockets, the backpack (wearing or dropping the bag), the equipment, the
  // workshop when the settings say so and, outside the home sector, the transports standing at
  // the corpse's scene, each storage through `move`.
  template <class TMove>
  void MoveInventory(SpUserWrapper& user, TMove&& move);
  void MoveToStolenItems(SpUserWrapper& user, InventoryStorageWrapper& storage,
                         std::vector<int32_t>& walking);

  In _input;
  UndoStatePtr<IGameplayModel> _undo;
  std::optional<SceneToClear> _sceneToClear;
  // Whether the scene current when the revival began is a PvP scene.
  bool _revivedInPvp = false;
  core::Dep<ServerSettingsService> _serverSettings = core::PullRequired<ServerSettingsService>();
  core::Dep<IAutoRefresh> _autoRefresh = core::Pull<IAutoRefresh>();
};

}  // namespace game
