#pragma once

// The raid block of the card of another player: whether the signed-in player may raid that
// player now, the state's text and the time left in it, and the raid action. The owner passes
// the action that closes its popup. Main thread.

#include <functional>
#include <optional>
#include <utility>

#include "core/models/guards/guard.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/user_note.h"

namespace game {

class RaidViewModel final : public core::SimpleViewModel {
 public:
  explicit RaidViewModel(std::function<void()> onRaid) : _onRaid(std::move(onRaid)) {}

  core::BoolProperty Enabled;
  core::IntProperty State;
  core::StringProperty StateText;
  core::StringProperty StateChangeTime;

  VIEW_MODEL(RaidViewModel, core::SimpleViewModel, VM_FIELD(Enabled), VM_FIELD(State),
             VM_FIELD(StateText), VM_FIELD(StateChangeTime), VM_COMMAND(OnRaid))

  // Takes the target's note and refreshes the block under `guard`.
  void Set(core::GuardRef<IGameplayModelReadonly> guard, const UserNote& value) {
    _targetUserNote = value;
    Refresh(guard);
  }

  // The raid action: hands over to the owner's action.
  void OnRaid() {
    if (_onRaid) _onRaid();
  }

  const std::optional<UserNote>& TargetUserNote() const noexcept { return _targetUserNote; }

 private:
  // The raid rules belong to the raids screens; until they are here the block stays disabled.
  void Refresh(core::GuardRef<IGameplayModelReadonly> /*guard*/) { Enabled.Set(false); }

  std::optional<UserNote> _targetUserNote;
  std::function<void()> _onRaid;
};

}  // namespace game
