#include "apps/headless_client/hud_scenario.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/headless_client/model_scenario.h"
#include "apps/headless_client/scripted_steps.h"
#include "apps/headless_client/scripted_windows.h"
#include "core/view_models/string_property.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/composite_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/battle_type_parameters.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/scene_objects/values/interaction.h"

namespace apps {
namespace {

using game::SpUserWrapper;
using HudRule = std::optional<std::string>;

constexpr const char* kHudHeroSelection = "CharacterSelectPopup";
constexpr const char* kHudChestForm = "ChestForm";
// Frames the selection that the loading road opens may take to show, and that a step waits for
// the effect it reads.
constexpr int32_t kHudSelectionFrames = 300;
constexpr int32_t kHudWaitFrames = 600;

// The hero's object in the current scene; null while it stands nowhere.
std::shared_ptr<game::SceneObject> HudHero(const SpUserWrapper& user) {
  const game::ISpScenesWrapperReadonly* scenes = user.Scenes();
  const game::ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr;
  return scene ? scene->Player() : nullptr;
}

std::shared_ptr<game::SceneObject> HudCampChest(const SpUserWrapper& user) {
  const game::ISpScenesWrapperReadonly* scenes = user.Scenes();
  const game::ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr;
  return scene ? scene->Object(game::SceneObjectTypeId::SmallChest) : nullptr;
}

// The path of a member of the hero's own object on the ground; none while the model is busy or
// the hero stands nowhere.
std::optional<std::string> HudHeroPath(std::string_view member) {
  const std::optional<std::optional<int32_t>> id =
      ReadPlayer([](const SpUserWrapper& user) -> std::optional<int32_t> {
        const std::shared_ptr<game::SceneObject> hero = HudHero(user);
        return hero ? std::optional<int32_t>(hero->Id) : std::nullopt;
      });
  if (!id || !*id) return std::nullopt;
  return SceneObjectPath("Players", **id, member);
}

// A check's answer while one of the members shows no value: none while it may show later, else
// its problem; nothing when every one shows a value.
std::optional<HudRule> HudUnshown(std::initializer_list<const ShownMember*> members) {
  for (const ShownMember* shown : members) {
    if (!shown->problem.empty()) return shown->later ? HudRule() : HudRule(shown->problem);
  }
  return std::nullopt;
}

// Items the equipment holds.
int32_t HudWorn(const SpUserWrapper& user) {
  const game::ISpInventoryWrapperReadonly* inventory = user.Inventory();
  const auto equipment = inventory ? inventory->Equipment() : nullptr;
  return equipment ? static_cast<int32_t>(equipment->Storage()->Items.size()) : 0;
}

// The pieces the hero's equip would wear: one for the empty weapon slot and each empty armour
// slot for which the pockets or the backpack hold a piece.
int32_t HudPiecesToEquip(const SpUserWrapper& user) {
  const game::ISpInventoryWrapperReadonly* inventory = user.Inventory();
  const auto equipment = inventory ? inventory->Equipment() : nullptr;
  const auto composite = inventory ? inventory->PocketsWithBackpackAndEquipment() : nullptr;
  if (!equipment || !composite) return 0;
  const auto carried =
      [&equipment](const game::ICompositeItemsWrapperReadonly::ReadonlyPair& best) {
        return best.first && best.second && best.first->Id() != equipment->Id();
      };
  int32_t pieces = 0;
  const auto weapon = equipment->Type().SlotsOf(game::SlotTypeId::Weapon);
  if (weapon.begin() != weapon.end() && !equipment->Items().OneAt(*weapon.begin()) &&
      carried(composite->Items().Weapon(
          [](const game::BattleTypeParameters& p) { return p.Attack; }))) {
    ++pieces;
  }
  for (const game::SlotTypeId slot :
       {game::SlotTypeId::Chest, game::SlotTypeId::Legs, game::SlotTypeId::Head,
        game::SlotTypeId::Gloves, game::SlotTypeId::Feet}) {
    if (equipment->Items().OneAt(slot)) continue;
    if (carried(composite->Items().Piece(
            slot, [](const game::BattleTypeParameters& p) { return p.Armor; }))) {
      ++pieces;
    }
  }
  return pieces;
}

// The hero selection: found open (its name and gender read), a name typed, the female look and
// the next hairstyle chosen, confirmed; it holds once the popup closed by its own confirm and the
// model holds the name and the gender. Every step says "not asked" when the loading road did not
// open the selection.
void AddHeroChoice(std::vector<ScriptedPlayer::Step>& steps) {
  auto asked = std::make_shared<bool>(false);
  const ScriptedPlayer::Rule notAsked = [asked](const SpUserWrapper&) -> HudRule {
    if (*asked) return std::nullopt;
    return "not asked";
  };
  ScriptedPlayer::Step find;
  find.name = "find the hero selection";
  auto found = std::make_shared<std::string>();
  find.detail = found;
  find.skip = [asked](const SpUserWrapper& user) -> HudRule {
    *asked = WindowViewModel(kHudHeroSelection) || HeroSelectionDue(user);
    if (*asked) return std::nullopt;
    return "not asked";
  };
  find.start = [] { return FinishedPending(true); };
  find.check = WithinFrames(
      kHudSelectionFrames, "the hero selection", [found](const SpUserWrapper&) -> HudRule {
        const ShownMember name = ReadMember(kHudHeroSelection, "Name");
        const ShownMember gender = ReadMember(kHudHeroSelection, "GenderId");
        if (std::optional<HudRule> unshown = HudUnshown({&name, &gender})) return *unshown;
        *found = "find the hero selection: name " + *name.value + ", gender " + *gender.value;
        return "";
      });
  steps.push_back(std::move(find));

  // A write from the view runs the live check.
  ScriptedPlayer::Step type =
      WriteStep(std::string("type the name \"") + kHudHeroName + "\"", kHudHeroSelection, "Name",
                core::StringProperty::Text(kHudHeroName),
                WithinFrames(kHudWaitFrames, "the typed name", [](const SpUserWrapper&) -> HudRule {
                  const ShownMember name = ReadMember(kHudHeroSelection, "Name");
                  const ShownMember valid = ReadMember(kHudHeroSelection, "NameValid");
                  if (std::optional<HudRule> unshown = HudUnshown({&name, &valid})) return *unshown;
                  if (*name.value != std::string("\"") + kHudHeroName + "\"") return std::nullopt;
                  if (*valid.value != "true") return "the name was judged invalid";
                  return "";
                }));
  type.skip = notAsked;
  steps.push_back(std::move(type));

  ScriptedPlayer::Step female =
      PressStep("choose the female look", kHudHeroSelection, "Female.OnSelect",
                WithinFrames(kHudWaitFrames, "the female gender",
                             MemberShows(kHudHeroSelection, "GenderId", "1")));
  female.skip = notAsked;
  steps.push_back(std::move(female));

  auto hairstyle = std::make_shared<std::string>();
  ScriptedPlayer::Step next = GestureStep(
      "step to the next hairstyle",
      [hairstyle]() -> Gesture {
        const ShownMember shown = ReadMember(kHudHeroSelection, "Equipment.Hairstyle.Selected");
        if (!shown.value) return {shown.problem, shown.later};
        *hairstyle = *shown.value;
        return PressMember(kHudHeroSelection, "Equipment.Hairstyle.Next");
      },
      WithinFrames(
          kHudWaitFrames, "another hairstyle", [hairstyle](const SpUserWrapper&) -> HudRule {
            const ShownMember shown = ReadMember(kHudHeroSelection, "Equipment.Hairstyle.Selected");
            if (std::optional<HudRule> unshown = HudUnshown({&shown})) return *unshown;
            return *shown.value != *hairstyle ? HudRule("") : std::nullopt;
          }));
  next.skip = notAsked;
  steps.push_back(std::move(next));

  ScriptedPlayer::Step confirm = PressStep(
      "confirm the hero", kHudHeroSelection, "SetHeroSettings",
      WithinFrames(kHudWaitFrames, "the confirmed hero", [](const SpUserWrapper& user) -> HudRule {
        if (WindowViewModel(kHudHeroSelection)) return std::nullopt;
        const game::IUserHeroWrapperReadonly* hero = user.Hero();
        if (!hero || hero->Name() != kHudHeroName) return std::nullopt;
        if (hero->Gender() != game::UserHeroGender::Female) return std::nullopt;
        return "";
      }));
  confirm.skip = notAsked;
  steps.push_back(std::move(confirm));
}

// The HUD's header: the hero's name, level, health, energy, gold and tokens; the mode of the
// location and the own sector.
ScriptedPlayer::Step HeaderStep() {
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step;
  step.name = "read the header";
  step.detail = detail;
  step.start = [] { return FinishedPending(true); };
  step.check =
      WithinFrames(kHudWaitFrames, "the header", [detail](const SpUserWrapper&) -> HudRule {
        const ShownMember name = ReadMember(kHudWindow, "ActorInfo.Name");
        const ShownMember level = ReadMember(kHudWindow, "ActorInfo.Level");
        const ShownMember health = ReadMember(kHudWindow, "ActorInfo.HealthString");
        const ShownMember energy = ReadMember(kHudWindow, "ActorInfo.Energy");
        const ShownMember gold = ReadMember(kHudWindow, "ActorInfo.GoldMoney");
        const ShownMember tokens = ReadMember(kHudWindow, "ActorInfo.TokensCount");
        const ShownMember mode = ReadMember(kHudWindow, "Mode");
        const ShownMember own = ReadMember(kHudWindow, "IsUserInOwnSector");
        if (std::optional<HudRule> unshown =
                HudUnshown({&name, &level, &health, &energy, &gold, &tokens, &mode, &own}))
          return *unshown;
        if (*name.value != std::string("\"") + kHudHeroName + "\"") return std::nullopt;
        if (*mode.value != "0" || *own.value != "true") return std::nullopt;
        *detail = "read the header: " + *name.value + ", level " + *level.value + ", health " +
                  *health.value + ", energy " + *energy.value + ", gold " + *gold.value +
                  ", tokens " + *tokens.value;
        return "";
      });
  return step;
}

// The hero's own object equips the best pieces the pockets and the backpack hold into the empty
// slots; it holds once a reply took the moves and the equipment holds each piece.
ScriptedPlayer::Step EquipStep() {
  auto worn = std::make_shared<int32_t>(0);
  auto pieces = std::make_shared<int32_t>(0);
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = GestureStep(
      "equip",
      []() -> Gesture {
        const std::optional<std::string> path = HudHeroPath("Equip");
        if (!path) return {"the hero stands nowhere", true};
        return PressMember(kGroundWindow, *path);
      },
      WithinFrames(kHudWaitFrames, "the equipped pieces",
                   [worn, pieces, detail](const SpUserWrapper& user) -> HudRule {
                     const int32_t now = HudWorn(user);
                     if (PlayerActionsOf(user).unsent || now < *worn + *pieces) return std::nullopt;
                     *detail = "equip: " + std::to_string(now - *worn) + " more worn";
                     return "";
                   }));
  step.detail = detail;
  // The moves are preliminary actions: a full update of an earlier request drops them unsent.
  step.lost = [worn, pieces](const SpUserWrapper& user) {
    return !PlayerActionsOf(user).unsent && HudWorn(user) < *worn + *pieces;
  };
  step.skip = [worn, pieces](const SpUserWrapper& user) -> HudRule {
    *pieces = HudPiecesToEquip(user);
    if (*pieces == 0) return "nothing to equip";
    *worn = HudWorn(user);
    return std::nullopt;
  };
  return step;
}

// The camp chest: walked beside, used by the hero's object as its tap does; its form opens, and
// closes by its own close.
void AddChest(std::vector<ScriptedPlayer::Step>& steps) {
  auto beside = std::make_shared<std::shared_ptr<game::SceneObjectPlace>>();
  steps.push_back(
      WalkBesideStep("walk beside the camp chest", "the camp chest", HudCampChest, beside));
  ScriptedPlayer::Step use = GestureStep(
      "use the camp chest",
      [beside]() -> Gesture {
        if (!*beside) return {"nowhere to stand"};
        const std::optional<std::optional<game::Interaction>> interaction =
            ReadPlayer([&beside](const SpUserWrapper& user) -> std::optional<game::Interaction> {
              const std::shared_ptr<game::SceneObject> chest = HudCampChest(user);
              if (!chest) return std::nullopt;
              return game::Interaction(chest->Id, chest->TypeId, **beside);
            });
        if (!interaction) return {"the model is busy", true};
        if (!*interaction) return {"the camp chest is gone"};
        const std::optional<std::string> path = HudHeroPath("OnUse");
        if (!path) return {"the hero stands nowhere", true};
        return PressMember(kGroundWindow, *path, **interaction);
      },
      WithinFrames(kHudWaitFrames, "the chest form", [](const SpUserWrapper&) -> HudRule {
        return WindowViewModel(kHudChestForm) ? HudRule("") : std::nullopt;
      }));
  use.skip = [](const SpUserWrapper& user) -> HudRule {
    if (!HudCampChest(user)) return "the camp chest is not in the scene";
    return std::nullopt;
  };
  steps.push_back(std::move(use));
  steps.push_back(PressStep(
      "close the chest form", kHudChestForm, "Close",
      WithinFrames(kHudWaitFrames, "the closed chest form", WindowClosed(kHudChestForm))));
}

}  // namespace

ScriptedPlayer MakeHudScenario(ConsoleOutput& output) {
  std::vector<ScriptedPlayer::Step> steps;
  AddHeroChoice(steps);
  steps.push_back(HeaderStep());
  steps.push_back(EquipStep());
  AddChest(steps);
  steps.push_back(PressStep("sneak", kHudWindow, "OnSneakingClick",
                            WithinFrames(kHudWaitFrames, "the sneaking hero",
                                         MemberShows(kHudWindow, "ActorInfo.IsSneaking", "true"))));
  steps.push_back(
      PressStep("stop sneaking", kHudWindow, "OnSneakingClick",
                WithinFrames(kHudWaitFrames, "the walking hero",
                             MemberShows(kHudWindow, "ActorInfo.IsSneaking", "false"))));

  WholeStateCheck check;
  check.digest = CurrentModelDigest;
  check.asking = "hud asks for the whole state";
  check.reached = "hud reached";
  check.differs = "the model differs from the server's state in its ";
  return ScriptedPlayer(output, "hud", std::move(steps), WholeStateFinish(std::move(check)));
}

}  // namespace apps
