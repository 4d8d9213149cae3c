#pragma once

// Closes a form on the server's side: the check finds the kind's last entry in the player's
// opened list and keeps its position, and applying removes that entry.

#include <cstdint>
#include <optional>

#include "game/models/commands/preliminary_action.h"
#include "game/models/gameplay/ids/opened_forms/opened_form_type_id.h"

namespace game {

class OpenedFormsWrapperReadonly;

class PreliminaryCloseFormAction final : public PreliminaryAction {
 public:
  explicit PreliminaryCloseFormAction(OpenedFormTypeId typeId) : _typeId(typeId) {}

  OpenedFormTypeId TypeId() const noexcept { return _typeId; }
  // The position found by the last check; none before one passed.
  std::optional<int32_t> Index() const noexcept { return _index; }

  // LogicException (code 0) "Couldn't find opened {kind} form." when the kind is not open.
  void Validate(const IGameplayModelReadonly& model) const override;
  // Removes the entry at the position the check found (checking first when none was).
  void Apply(IGameplayModel& model) override;
  // The "cf" part with the kind.
  PreliminaryActionDto ToDto() const override;

 private:
  int32_t FindLast(const OpenedFormsWrapperReadonly& forms) const;

  const OpenedFormTypeId _typeId;
  // Set by the check, which the queue runs on the same action just before Apply.
  mutable std::optional<int32_t> _index;
};

}  // namespace game
