#pragma once

// The adviser: decides which hint the adviser's bubble shows and when, from the player's state
// and its triggers. Implemented on the view side; the bubble's view model registers for its
// hints. Main thread.

#include <functional>
#include <optional>
#include <string>

#include "core/models/guards/guard.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/adviser/wizard_trigger_id.h"

namespace game {

class IAdviser {
 public:
  // A hint to show: its trigger and its text; none and an empty text hide the bubble.
  using MessageCallback = std::function<void(std::optional<WizardTriggerId>, const std::string&)>;

  virtual ~IAdviser() = default;

  // The trigger whose message is shown; none while the bubble is hidden.
  virtual std::optional<WizardTriggerId> CurrentTriggerId() const = 0;
  // The guarded model at each refresh of the bubble's view model.
  virtual void Refresh(core::GuardRef<IGameplayModelReadonly> guard) = 0;
  // One callback at a time: a second one while one is held is refused with an exception.
  virtual void Register(MessageCallback callback) = 0;
  virtual void Unregister() = 0;
};

}  // namespace game
