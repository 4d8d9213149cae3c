#pragma once

// The adviser's speech bubble: the hint the adviser chose, with its icon kind and colour. The
// view model holds the adviser's one callback slot while enabled and hands the adviser the model
// at each refresh; it sets nothing itself. Without an adviser registered it shows nothing.
//
// Subscriptions: the home sector's build-target changes and, while the current scene holds the
// player's object, that object's changes.
//
// Threads: main thread only.

#include <optional>
#include <string>

#include "core/app/services.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/modules/adviser/wizard_trigger_id.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/adviser/adviser.h"

namespace game {

class AdviserViewModel final : public RootGameplayRefreshableViewModel {
 public:
  core::StringProperty BubbleText;
  core::IntProperty IconId{-1};  // the icon kind; -1 for none
  core::IntProperty Color;       // 1 for the critical parameters and dangerous locations

  VIEW_MODEL(AdviserViewModel, RootGameplayRefreshableViewModel, VM_FIELD(BubbleText),
             VM_FIELD(IconId), VM_FIELD(Color))

  AdviserViewModel() = default;

  // The adviser's hint: its text, and the icon and colour of its trigger.
  void ShowMessage(std::optional<WizardTriggerId> triggerId, const std::string& text);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  // Optional: registered with the views.
  core::Dep<IAdviser> _adviser = core::Pull<IAdviser>();
};

}  // namespace game
