/*
 * Carries hints from the adviser to the bubble's properties and the model from each refresh to the
 * adviser. Enabling registers a callback that ends in ShowMessage; disabling gives the callback
 * slot back. Subscribe picks the model events that lead to a new refresh, and Refresh passes the
 * guard on without reading the model. The adviser may be absent, so each use checks for it first.
 */
#include "game/view_models/modules/adviser/adviser_view_model.h"

#include <memory>

#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "logging/log_manager.h"

namespace game {

namespace {

logging::ILog& AdviserLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("AdviserViewModel");
  return log;
}

struct BubbleLook {
  int32_t icon = -1;
  int32_t color = 0;
};

// Triggers not listed share the look of no trigger, icon -1 and colour 0, though their text is
// still shown. LocationVisitDanger3, for example, gives icon 2 and colour 1.
BubbleLook LookOf(std::optional<WizardTriggerId> triggerId) {
  if (!triggerId) return {};
  switch (*triggerId) {
    case WizardTriggerId::ParameterHungerCritical:
      return {0, 1};
    case WizardTriggerId::ParameterThirstCritical:
      return {1, 1};
    case WizardTriggerId::LocationVisitDanger2:
    case WizardTriggerId::LocationVisitDanger3:
    case WizardTriggerId::LocationVisitDanger4:
      return {2, 1};
    default:
      return {};
  }
}

}  // namespace

void AdviserViewModel::ShowMessage(std::optional<WizardTriggerId> triggerId,
                                   const std::string& text) {
  const BubbleLook look = LookOf(triggerId);
  // All three properties are written for each hint, so no icon or colour stays behind from the one
  // before.
  BubbleText.Set(text);
  IconId.Set(look.icon);
  Color.Set(look.color);
}

void AdviserViewModel::OnEnabled() {
  RootGameplayRefreshableViewModel::OnEnabled();
  const auto adviser = _adviser.Get();
  if (!adviser) {
    AdviserLog().Debug("No adviser: no hints");
    return;
  }
  // The adviser keeps the callback, so it holds only a weak pointer and does not prolong this view
  // model's life.
  auto weak = WeakFrom(this);
  adviser->Register([weak](std::optional<WizardTriggerId> triggerId, const std::string& text) {
    if (auto self = weak.lock()) self->ShowMessage(triggerId, text);
  });
}

void AdviserViewModel::OnDisabled() {
  // Without this the slot would stay taken, and Register would throw at the next enabling.
  if (const auto adviser = _adviser.Get()) adviser->Unregister();
  RootGameplayRefreshableViewModel::OnDisabled();
}

void AdviserViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                 core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const ISpScenesWrapperReadonly* scenes = model.HasUser() ? model.User().Scenes() : nullptr;
  if (!scenes) return;
  if (const ISpSceneWrapperReadonly* sector = scenes->Sector()) {
    subscriber.Enable(sector->OnBuildTargetChanged());
  }
  const ISpSceneWrapperReadonly* current = scenes->Current();
  if (const auto player = current ? current->Player() : nullptr) {
    // The id is copied so that the filter needs neither the scene nor the player object later.
    const int32_t playerId = player->Id;
    subscriber.Enable(scenes->OnObjectChanged,
                      [playerId](const std::shared_ptr<SceneObject>& object) {
                        return object && object->Id == playerId;
                      });
  }
}

void AdviserViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  if (const auto adviser = _adviser.Get()) adviser->Refresh(guard);
}

}  // namespace game
