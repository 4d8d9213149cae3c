#pragma once

// "Raids.EnablePvp" and "Raids.DisablePvp": the player's PvP switched on or off at once, before
// the reply; a rejection switches it back. PvP may not be switched off before CanBeDisabledAt.

#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/normalizer.h"
#include "game/models/gameplay/undo_state.h"

namespace game {

class EnablePvpCmd final : public UserLogicCmd<> {
 public:
  EnablePvpCmd() { SetServerMethod("Raids.EnablePvp"); }

 protected:
  void Validate(const IGameplayModelReadonly& model) override;
  // PvP on, CanBeDisabledAt absent until the reply's user changes bring it.
  void PreEdit(IGameplayModel& model) override;
  void Undo(IGameplayModel& model) override;

 private:
  UndoStatePtr<IGameplayModel> _undo;
};

class DisablePvpCmd final : public UserLogicCmd<> {
 public:
  DisablePvpCmd() { SetServerMethod("Raids.DisablePvp"); }

 protected:
  // PvP on, and CanBeDisabledAt, when set, not after the current normalized time.
  void Validate(const IGameplayModelReadonly& model) override;
  void PreEdit(IGameplayModel& model) override;
  void Undo(IGameplayModel& model) override;

 private:
  UndoStatePtr<IGameplayModel> _undo;
  core::Dep<INormalizer> _normalizer = core::PullRequired<INormalizer>();
};

}  // namespace game
