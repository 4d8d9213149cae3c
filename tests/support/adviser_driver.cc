#include "support/adviser_driver.h"

#include <utility>

#include "core/app/app.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/adviser/commands/wizard_trigger_cmds.h"
#include "game/models/gameplay/modules/adviser/condition_context.h"
#include "game/models/gameplay/modules/adviser/condition_pass.h"
#include "game/models/gameplay/modules/adviser/static_wizard_data.h"
#include "game/models/gameplay/modules/adviser/wizard_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"

namespace game::test {

void AdviserDriver::Register() {
  _entries.clear();
  auto statics = core::App::Get<IStaticDataService>();
  const auto data = statics ? statics->Data() : nullptr;
  auto models = core::App::Get<core::IGuardService<IGameplayModelReadonly>>();
  if (!data || !data->Wizard || !data->Wizard->Triggers || !models) return;
  auto guard = models->ReadOrUseCurrent();
  const WizardWrapperReadonly* wizard = guard.Model()->User().Wizard();
  if (!wizard) return;
  for (const auto& trigger : *data->Wizard->Triggers) {
    if (!trigger) continue;
    auto condition = wizard->Condition(trigger);
    if (condition->Reachable(*guard.Model())) _entries.push_back({trigger, std::move(condition)});
  }
}

void AdviserDriver::PassBy(std::vector<int32_t> objectIds,
                           std::shared_ptr<SceneObjectPlace> place) {
  _passingBy = std::move(objectIds);
  _place = std::move(place);
}

std::vector<WizardTriggerId> AdviserDriver::Kept() const {
  std::vector<WizardTriggerId> kept;
  for (const Entry& entry : _entries) kept.push_back(entry.trigger->Id);
  return kept;
}

std::shared_ptr<const WizardTrigger> AdviserDriver::Choose() const {
  auto models = core::App::Get<core::IGuardService<IGameplayModelReadonly>>();
  if (!models) return nullptr;
  auto guard = models->ReadOrUseCurrent();
  const IGameplayModelReadonly& model = *guard.Model();
  const ConditionPass pass(model);
  std::vector<const Entry*> candidates;
  for (const Entry& entry : _entries) {
    if (entry.trigger->Priority >= _priority) candidates.push_back(&entry);
  }
  const ISpScenesWrapperReadonly* scenes = model.User().Scenes();
  const ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr;
  if (scene) {
    for (const int32_t id : _passingBy) {
      const auto object = scene->Object(id);
      if (!object) continue;
      const auto context = ConditionContext::Nearby(object.get(), _place.get()).Within(pass);
      for (const Entry* entry : candidates) {
        if (entry->condition->Satisfied(model, context)) return entry->trigger;
      }
    }
  }
  for (const Entry* entry : candidates) {
    if (entry->condition->Satisfied(model, ConditionContext::Empty.Within(pass))) {
      return entry->trigger;
    }
  }
  return nullptr;
}

void AdviserDriver::Step(base::TimeSpan delta) {
  const double seconds = delta.TotalSeconds();
  _loopDelay -= seconds;
  if (_timeLeft) *_timeLeft -= seconds;
  if (_loopDelay > 0) return;
  _loopDelay = kLoopDelaySeconds;
  if (_entries.empty()) return;
  // The read guard of the choice is released before the shown command edits.
  if (const auto trigger = Choose()) {
    Show(trigger);
  } else if (!_timeLeft || *_timeLeft <= 0) {
    Hide();
  }
}

void AdviserDriver::Show(const std::shared_ptr<const WizardTrigger>& trigger) {
  if (_current == trigger->Id) return;
  _timeLeft.reset();
  if (trigger->ExposureTime) _timeLeft = trigger->ExposureTime->TotalSeconds();
  _priority = trigger->Priority;
  _current = trigger->Id;
  std::make_shared<WizardTriggerShownCmd>(trigger)->Execute();
}

void AdviserDriver::Hide() {
  _timeLeft.reset();
  _priority = -1;
  _current.reset();
}

}  // namespace game::test
