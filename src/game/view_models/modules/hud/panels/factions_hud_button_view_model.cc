/*
 * Feeds the button from three sources: the claimable rewards of a fixed list of factions, the
 * player's adventure quests and the time of the next faction event. OnEnabled copies the server
 * switch into _enabled before the base class takes over, and both Subscribe and Refresh return at
 * once while it is off. Refresh works everything out anew from the guarded model and the static
 * data. The quest flags all follow from the one id that FactionQuestGiver finds, while the
 * countdown is started or stopped separately.
 */
#include "game/view_models/modules/hud/panels/factions_hud_button_view_model.h"

#include <array>

#include "core/app/localization.h"
#include "game/models/gameplay/modules/adventure_quests/sp_adventure_quests_wrapper.h"
#include "game/models/gameplay/modules/adventure_quests/static_adventure_quests_data.h"
#include "game/models/gameplay/modules/adventure_quests/user_adventure_quests_data.h"
#include "game/models/gameplay/modules/factions/faction_type.h"
#include "game/models/gameplay/modules/factions/factions_settings.h"
#include "game/models/gameplay/modules/factions/sp_faction_achievements_wrapper.h"
#include "game/models/gameplay/modules/factions/sp_faction_wrapper.h"
#include "game/models/gameplay/modules/factions/sp_factions_wrapper.h"
#include "game/models/gameplay/modules/factions/user_factions_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/user_normalization/user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/factions/navigation/factions_form_navigation.h"
#include "game/view_models/modules/hud/panels/faction_reward_mark.h"

namespace game {
namespace {

// The factions whose changes are listened to and whose rewards can set HasReward. Subscribe and
// Refresh share the list, so a faction added here gets both.
constexpr std::array<FactionType, 3> kButtonFactions = {FactionType::Rogues, FactionType::Wizards,
                                                        FactionType::Defenders};

}  // namespace

void FactionsHudButtonViewModel::OnClick() {
  std::make_shared<FactionsFormNavigation>(FactionFormTabs::Status)->Open();
}

void FactionsHudButtonViewModel::OnEnabled() {
  const auto settings = _serverSettings->Get<FactionsSettings>();
  // Missing settings count as switched off. The flag is stored before the base call below because
  // Subscribe and Refresh both test it.
  _enabled = settings && settings->Enabled;
  IsEnabled.Set(_enabled);
  GameplayRefreshableViewModel::OnEnabled();
}

void FactionsHudButtonViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                           core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (!_enabled || !model.HasUser()) return;
  const ISpUserWrapperReadonly& user = model.User();
  const ISpFactionsWrapperReadonly* factions = user.Factions();
  // A faction the player's data lacks is left out.
  if (factions) {
    for (const FactionType type : kButtonFactions) {
      if (const auto faction = factions->One(type)) subscriber.Enable(faction->OnChanged);
    }
    for (const FactionType type : kButtonFactions) {
      if (const auto faction = factions->One(type)) {
        subscriber.Enable(faction->Achievements().OnChanged);
      }
    }
  }
  // Quests have an event of their own and do not depend on the factions data, so they are
  // subscribed even when the player has none.
  if (const auto* quests = user.AdventureQuests()) subscriber.Enable(quests->OnChanged);
  if (factions) subscriber.Enable(factions->OnChanged);
}

void FactionsHudButtonViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  // Leaving here keeps every property at its last value; nothing is reset.
  if (!_enabled || !model.HasUser()) return;
  const ISpUserWrapperReadonly& user = model.User();
  bool reward = false;
  const auto statics = _static->Data();
  if (const ISpFactionsWrapperReadonly* factions = user.Factions()) {
    for (const FactionType type : kButtonFactions) {
      if (const auto faction = factions->One(type);
          faction && FactionHasRewardToClaim(*faction, statics.get())) {
        reward = true;
      }
    }
  }
  // Set even when nothing was found, so a claimed reward clears the mark. Without factions data it
  // becomes false too.
  HasReward.Set(reward);
  const std::optional<int32_t> giver = FactionQuestGiver(model);
  const ISpScenesWrapperReadonly* scenes = user.Scenes();
  const ISpSceneWrapperReadonly* current = scenes ? scenes->Current() : nullptr;
  // Only the giver's id is tested, so a quest whose giver cannot be found reads as no quest here.
  HasFactionQuest.Set(giver.has_value());
  IsQuestGiverAvailable.Set(current && giver && current->IsSector());
  GiverSoId.Set(giver);
  RefreshFirstEventCountdown(model);
}

// The first quest of a faction type decides the result: once one is found, each path below
// returns, and later quests are not looked at. Quests without a known static type are passed over.
std::optional<int32_t> FactionsHudButtonViewModel::FactionQuestGiver(
    const IGameplayModelReadonly& model) const {
  const auto data = _static->Data();
  const auto* quests = model.User().AdventureQuests();
  if (!data || !quests) return std::nullopt;
  for (const auto& quest : quests->All()) {
    const auto type = quest ? quest->Type(*data) : nullptr;
    if (!type || !type->IsFaction()) continue;
    // A giver the scene lacks gives no id.
    if (!quest->Giver) return std::nullopt;
    const ISpScenesWrapperReadonly* scenes = model.User().Scenes();
    if (!scenes) return std::nullopt;
    for (const ISpSceneWrapperReadonly* scene : scenes->All()) {
      // The giver is searched for in the scene its reference names, among all the player's scenes,
      // not just the current one.
      if (!scene || scene->Id() != quest->Giver->SceneId) continue;
      const auto object = scene->Object(quest->Giver->Id);
      return object ? std::optional(object->Id) : std::nullopt;
    }
    return std::nullopt;
  }
  return std::nullopt;
}

// The countdown runs only while the next event will be the player's first, no faction quest has a
// closing time set, and the normalization part is there to tell the time. In any other case it is
// stopped. The method can be const because it changes the timer behind the pointer, not the
// pointer.
void FactionsHudButtonViewModel::RefreshFirstEventCountdown(
    const IGameplayModelReadonly& model) const {
  const ISpUserWrapperReadonly& user = model.User();
  const ISpFactionsWrapperReadonly* factions = user.Factions();
  const auto data = _static->Data();
  bool closingFactionQuest = false;
  if (const auto* quests = user.AdventureQuests(); quests && data) {
    // Unlike FactionQuestGiver, this looks at every quest, since a single closing one is enough to
    // hold the countdown back. Without static data no quest type is known and nothing holds it
    // back.
    for (const auto& quest : quests->All()) {
      const auto type = quest ? quest->Type(*data) : nullptr;
      if (type && type->IsFaction() && quest->WillBeClosedAt) closingFactionQuest = true;
    }
  }
  const auto* normalization = user.Normalization();
  if (factions && factions->NextEventWillBeFirst() && !closingFactionQuest && normalization) {
    // The time left is measured from the model's normalization time. An event 90 seconds after
    // that time starts the timer at 90.
    FirstEventCountdown->Start(
        (factions->NextEventWillAppearAt() - normalization->Time()).TotalSeconds(),
        core::DateFormatSize::Two, std::nullopt);
    return;
  }
  FirstEventCountdown->Stop();
}

}  // namespace game
