/*
 * Switches the player's PvP on or off through the raid part, after checking that it is in the
 * opposite state. Each PreEdit stores an undo, and Undo takes it out of the member before running
 * it, so it runs once at most.
 */
#include "game/models/gameplay/modules/raids/commands/pvp_switch_cmds.h"

#include <utility>

#include "game/models/common/extensions/guard_extensions.h"
#include "game/models/gameplay/modules/raids/commands/raid_cmd_steps.h"

namespace game {

void EnablePvpCmd::Validate(const IGameplayModelReadonly& model) {
  RaidsToRead(model).EnsurePvpDisabled();
}

void EnablePvpCmd::PreEdit(IGameplayModel& model) { _undo = RaidsToEdit(model).EnablePvp(); }

void EnablePvpCmd::Undo(IGameplayModel& model) {
  if (auto undo = std::exchange(_undo, nullptr)) undo->Undo(model);
}

void DisablePvpCmd::Validate(const IGameplayModelReadonly& model) {
  const SpRaidsWrapperReadonly& raids = RaidsToRead(model);
  raids.EnsurePvpEnabled();
  // Without a set time there is nothing to wait for. With 12:00 set, 11:59 is refused and 12:00
  // itself passes.
  if (const auto until = raids.CanBeDisabledAt()) {
    EnsureLessOrEqual(*until, _normalizer->NormalizeNow());
  }
}

void DisablePvpCmd::PreEdit(IGameplayModel& model) { _undo = RaidsToEdit(model).DisablePvp(); }

void DisablePvpCmd::Undo(IGameplayModel& model) {
  if (auto undo = std::exchange(_undo, nullptr)) undo->Undo(model);
}

}  // namespace game
