/*
 * Matches the object shown here with one of the player's adventure quests and raises the two flags
 * from what it finds. The base class runs first in both Subscribe and Refresh, so the object
 * snapshot and its own events work as for other scene items. Refresh then goes on only with a
 * matching quest, and it ends the tick subscription once ticks have nothing more to tell.
 */
#include "game/view_models/modules/scene_objects/quest_giver_view_model.h"

#include <memory>

#include "base/date_time.h"
#include "game/models/gameplay/modules/adventure_quests/sp_adventure_quests_wrapper.h"
#include "game/models/gameplay/modules/adventure_quests/user_adventure_quests_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/user_normalization/user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/adventure_quests/navigation/adventure_quest_local_storage.h"

namespace game {

void QuestGiverViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                    core::GuardRef<IGameplayModelReadonly> guard) {
  SceneItemViewModel::Subscribe(subscriber, guard);
  const IGameplayModelReadonly& model = *guard.Model();
  if (model.HasUser()) {
    if (const auto* quests = model.User().AdventureQuests()) subscriber.Enable(quests->OnChanged);
  }
  // The closing time draws near without the quests changing, so only the ticks bring a refresh at
  // the right moment.
  subscriber.EnableOnNormalized(guard);
}

void QuestGiverViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  SceneItemViewModel::Refresh(guard);
  const IGameplayModelReadonly& model = *guard.Model();
  const ISpSceneWrapperReadonly* scene = CurrentScene(model);
  const std::shared_ptr<game::SceneObject>& object = Object(guard);
  const auto* quests = model.User().AdventureQuests();
  ISpAdventureQuestsWrapper::QuestPtr quest;
  if (scene && object && quests) {
    for (const auto& held : quests->All()) {
      // Both ids must match, the object's and its scene's; the first such quest wins.
      if (held && held->Giver && held->Giver->Id == object->Id &&
          held->Giver->SceneId == scene->Id()) {
        quest = held;
        break;
      }
    }
  }
  if (!quest) {
    Subscriber.DisableOnNormalized();
    return;
  }
  if (const auto stored = _localSettings->Get<AdventureQuestLocalStorage>();
      stored && stored->IsQuestJustGiven) {
    QuestGiverAppears.Set(true);
    // Replaces the stored record as soon as it has been used.
    _localSettings->Save(std::make_shared<const AdventureQuestLocalStorage>());
  }
  // With a margin of 4 seconds, a quest closing at 104 s raises the flag at time 100 s but not at
  // 99 s. A quest without a closing time keeps the ticks running.
  const auto* normalization = model.User().Normalization();
  if (quest->WillBeClosedAt && normalization &&
      *quest->WillBeClosedAt <=
          normalization->Time() + base::TimeSpan::FromSeconds(ToRunAnimationBeforeDestroy)) {
    Subscriber.DisableOnNormalized();
    QuestGiverDisappears.Set(true);
  }
}

}  // namespace game
