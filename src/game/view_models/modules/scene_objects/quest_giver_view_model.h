#pragma once

// The view model of a quest giver of the current location: whether the giver's appearance is to
// play (once, when the player was just given its quest) and whether it is about to go (its quest
// closes within ToRunAnimationBeforeDestroy seconds of the model's time). Each flag goes true once
// and never back. It follows the player's adventure quests and, until its quest is found missing
// or about to close, every normalization tick.

#include <cstdint>

#include "core/app/services.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/view_models/modules/scene_objects/scene_item_view_model.h"

namespace game {

class QuestGiverViewModel final : public SceneItemViewModel {
 public:
  static constexpr int32_t ToRunAnimationBeforeDestroy = 4;  // seconds

  core::BoolProperty QuestGiverDisappears;
  core::BoolProperty QuestGiverAppears;

  VIEW_MODEL(QuestGiverViewModel, SceneItemViewModel, VM_FIELD(QuestGiverDisappears),
             VM_FIELD(QuestGiverAppears))

  QuestGiverViewModel() = default;

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  core::Dep<IDynamicLocalSettingsService> _localSettings =
      core::PullRequired<IDynamicLocalSettingsService>();
};

}  // namespace game
