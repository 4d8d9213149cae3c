#include "apps/headless_client/hud_scenario.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/headless_client/model_scenario.h"
#include "apps/headless_client/scripted_steps.h"
#include "apps/headless_client/scripted_windows.h"
#include "core/app/app.h"
#include "core/view_models/property.h"
#include "core/view_models/string_property.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/hero/commands/set_parameters_admin_cmd.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/composite_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper_readonly.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/scenes/battle_type_parameters.h"
#include "game/models/gameplay/modules/scenes/harvest_target.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_availability.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/user_normalization/user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/scene_objects/values/interaction.h"

namespace apps {
namespace {

using game::SpUserWrapper;
using HudRule = std::optional<std::string>;

constexpr const char* kHudHeroSelection = "CharacterSelectPopup";
constexpr const char* kHudChestForm = "ChestForm";
// The sector's mining resources, in the order the scenario mines them.
constexpr auto kHudStoneDeposit = static_cast<game::SceneObjectTypeId>(250005);
constexpr auto kHudPineTree = static_cast<game::SceneObjectTypeId>(250001);
// Frames the selection that the loading road opens may take to show, and that a step waits for
// the effect it reads.
constexpr int32_t kHudSelectionFrames = 300;
constexpr int32_t kHudWaitFrames = 600;
// Frames after a use that sends nothing before the step says nothing was sent.
constexpr int32_t kHudQuietFrames = 30;

// The hero's object in the current scene; null while it stands nowhere.
std::shared_ptr<game::SceneObject> HudHero(const SpUserWrapper& user) {
  const game::ISpScenesWrapperReadonly* scenes = user.Scenes();
  const game::ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr;
  return scene ? scene->Player() : nullptr;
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

std::shared_ptr<game::SceneObject> HudCampChest(const SpUserWrapper& user) {
  return CurrentSceneObject(user, game::SceneObjectTypeId::SmallChest);
}

std::shared_ptr<game::SceneObject> HudHog(const SpUserWrapper& user) {
  return CurrentSceneObject(user, game::SceneObjectTypeId::Hog);
}

std::shared_ptr<game::SceneObject> HudBed(const SpUserWrapper& user) {
  return CurrentSceneObject(user, game::SceneObjectTypeId::Bed);
}

// The HUD's harvest target as its view twin shows it; none while it shows none.
std::optional<int32_t> HudHarvestTargetId() {
  const WindowTarget target = FindInWindow(kHudWindow, "HarvestTargetId");
  const auto* id = dynamic_cast<core::IProperty<std::optional<int32_t>>*>(target.member);
  return id ? id->GetViewProperty()->Value() : std::nullopt;
}

// Chops the mining resource has left; 0 for what is no mining resource.
int32_t HudChops(const game::SceneObject& resource) {
  return resource.ResourceInfo && resource.ResourceInfo->MiningInfo
             ? resource.ResourceInfo->MiningInfo->ChopsRemains
             : 0;
}

// The stone deposit when it is ready to be mined (chops left, the hero able to), else the pine
// tree when it is; null when neither is.
std::shared_ptr<game::SceneObject> HudReadyResource(const SpUserWrapper& user) {
  for (const game::SceneObjectTypeId typeId : {kHudStoneDeposit, kHudPineTree}) {
    std::shared_ptr<game::SceneObject> resource = CurrentSceneObject(user, typeId);
    if (!resource || HudChops(*resource) <= 0) continue;
    if (resource->Availability &&
        resource->Availability->Status != game::SceneObjectAvailabilityStatus::Available) {
      continue;
    }
    return resource;
  }
  return nullptr;
}

// A skip rule: "<what> is not in the scene" while `find` finds nothing.
ScriptedPlayer::Rule HudPresent(std::shared_ptr<game::SceneObject> (*find)(const SpUserWrapper&),
                                std::string what) {
  return [find, what = std::move(what)](const SpUserWrapper& user) -> HudRule {
    if (!find(user)) return what + " is not in the scene";
    return std::nullopt;
  };
}

// The current scene's first treasure that is no corpse; null when it holds none.
std::shared_ptr<game::SceneObject> HudTreasure(const SpUserWrapper& user) {
  const game::ISpScenesWrapperReadonly* scenes = user.Scenes();
  const game::ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr;
  const game::Scene::Objects* objects = scene ? scene->Objects() : nullptr;
  if (!objects) return nullptr;
  for (const auto& [id, object] : *objects) {
    if (object && object->IsTreasure() && !object->IsCorpse()) return object;
  }
  return nullptr;
}

// The hero's use of the object `find` finds, standing at `beside`, as the hero's tap sends it
// through the hero's own object; with `target`, the harvest target written first, as the target
// controller writes it.
Gesture HudUse(const std::function<std::shared_ptr<game::SceneObject>(const SpUserWrapper&)>& find,
               const std::shared_ptr<game::SceneObjectPlace>& beside, bool target) {
  if (!beside) return {"nowhere to stand"};
  const std::optional<std::optional<game::Interaction>> interaction =
      ReadPlayer([&](const SpUserWrapper& user) -> std::optional<game::Interaction> {
        const std::shared_ptr<game::SceneObject> object = find(user);
        if (!object) return std::nullopt;
        return game::Interaction(object->Id, object->TypeId, *beside);
      });
  if (!interaction) return {"the model is busy", true};
  if (!*interaction) return {"the object is gone"};
  const std::optional<std::string> hero = HudHeroPath({});
  if (!hero) return {"the hero stands nowhere", true};
  if (target) {
    game::HarvestTarget harvest;
    harvest.Id = (*interaction)->ObjectId;
    Gesture written = WriteMember(kGroundWindow, *hero + ".HarvestTarget", harvest);
    if (!written.problem.empty()) return written;
  }
  return PressMember(kGroundWindow, *hero + ".OnUse", **interaction);
}

// Whether the bed is cooling down since its last use.
bool HudBedCooling(const SpUserWrapper& user) {
  auto statics = core::App::Get<game::IStaticDataService>();
  const auto data = statics ? statics->Data() : nullptr;
  const std::optional<base::DateTime> lastUse = user.Scenes()->BedLastUseTime();
  if (!data || !data->UserScene || !lastUse || !user.Normalization()) return false;
  return user.Normalization()->Time() - *lastUse < data->UserScene->BedRefreshDuration;
}

// The text of the toast the HUD shows; none while it shows none.
std::optional<std::string> HudToast() {
  const ShownMember toast =
      ReadMember(kHudWindow, "Notifications.SipmleNotification.NotificationInfo");
  if (!toast.value || *toast.value == "none") return std::nullopt;
  return toast.value;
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
        if (std::optional<HudRule> unshown = UnshownMember({&name, &gender})) return *unshown;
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
                  if (std::optional<HudRule> unshown = UnshownMember({&name, &valid}))
                    return *unshown;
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
            if (std::optional<HudRule> unshown = UnshownMember({&shown})) return *unshown;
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
                UnshownMember({&name, &level, &health, &energy, &gold, &tokens, &mode, &own}))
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
      "use the camp chest", [beside] { return HudUse(HudCampChest, *beside, false); },
      WithinFrames(kHudWaitFrames, "the chest form", [](const SpUserWrapper&) -> HudRule {
        return WindowViewModel(kHudChestForm) ? HudRule("") : std::nullopt;
      }));
  use.skip = HudPresent(HudCampChest, "the camp chest");
  steps.push_back(std::move(use));
  steps.push_back(PressStep(
      "close the chest form", kHudChestForm, "Close",
      WithinFrames(kHudWaitFrames, "the closed chest form", WindowClosed(kHudChestForm))));
}

// The treasure: walked beside, targeted and used; its opening shows on the HUD and ends with the
// treasure opened. A treasure opened before opens its chest form instead, which closes.
void AddTreasure(std::vector<ScriptedPlayer::Step>& steps) {
  auto beside = std::make_shared<std::shared_ptr<game::SceneObjectPlace>>();
  auto openedBefore = std::make_shared<bool>(false);
  auto shown = std::make_shared<bool>(false);
  auto detail = std::make_shared<std::string>();
  steps.push_back(WalkBesideStep("walk beside the treasure", "the treasure", HudTreasure, beside));
  ScriptedPlayer::Step open = GestureStep(
      "open the treasure", [beside] { return HudUse(HudTreasure, *beside, true); },
      WithinFrames(kHudWaitFrames, "the opened treasure",
                   [openedBefore, shown, detail](const SpUserWrapper& user) -> HudRule {
                     if (*openedBefore) {
                       if (!WindowViewModel(kHudChestForm)) return std::nullopt;
                       *detail = "open the treasure: opened before, its chest form opened";
                       return "";
                     }
                     const ShownMember opening =
                         ReadMember(kHudWindow, "OpeningTreasureViewModel.IsTreasureOpening");
                     if (opening.value == "true") *shown = true;
                     const std::shared_ptr<game::SceneObject> treasure = HudTreasure(user);
                     if (!treasure || !treasure->TreasureInfo->IsOpened ||
                         PlayerActionsOf(user).unsent || opening.value != "false") {
                       return std::nullopt;
                     }
                     *detail = std::string("open the treasure: opened, ") +
                               (*shown ? "the HUD showed its opening" : "too fast for the HUD");
                     return "";
                   }));
  open.detail = detail;
  open.skip = [openedBefore](const SpUserWrapper& user) -> HudRule {
    const std::shared_ptr<game::SceneObject> treasure = HudTreasure(user);
    if (!treasure) return "the treasure is not in the scene";
    *openedBefore = treasure->TreasureInfo->IsOpened;
    return std::nullopt;
  };
  steps.push_back(std::move(open));
  ScriptedPlayer::Step close =
      PressStep("close the treasure's chest form", kHudChestForm, "Close",
                WithinFrames(kHudWaitFrames, "the closed chest form", WindowClosed(kHudChestForm)));
  close.skip = [openedBefore](const SpUserWrapper&) -> HudRule {
    if (*openedBefore) return std::nullopt;
    return "the treasure opened";
  };
  close.quietSkip = true;
  steps.push_back(std::move(close));
}

// A mining resource that is ready (the stone deposit, else the pine tree): walked beside and
// targeted, the HUD shows the target with its instrument at hand; used, the resource loses a chop.
void AddMining(std::vector<ScriptedPlayer::Step>& steps) {
  struct Mined {
    int32_t id = 0;
    int32_t chops = 0;
    bool targetShown = false;
  };
  auto mined = std::make_shared<Mined>();
  auto beside = std::make_shared<std::shared_ptr<game::SceneObjectPlace>>();
  const auto resource = [mined](const SpUserWrapper& user) -> std::shared_ptr<game::SceneObject> {
    const game::ISpScenesWrapperReadonly* scenes = user.Scenes();
    const game::ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr;
    return scene && mined->id != 0 ? scene->Object(mined->id) : nullptr;
  };
  ScriptedPlayer::Step walk =
      WalkBesideStep("walk beside a ready resource", "a ready resource", resource, beside);
  walk.skip = [mined, walkSkip = walk.skip](const SpUserWrapper& user) -> HudRule {
    const std::shared_ptr<game::SceneObject> ready = HudReadyResource(user);
    *mined = Mined{ready ? ready->Id : 0, ready ? HudChops(*ready) : 0, false};
    if (!ready) return "no resource is ready";
    return walkSkip(user);
  };
  steps.push_back(std::move(walk));
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step mine = GestureStep(
      "mine the resource", [resource, beside] { return HudUse(resource, *beside, true); },
      WithinFrames(
          kHudWaitFrames, "the mined chop",
          [mined, resource, detail](const SpUserWrapper& user) -> HudRule {
            const ShownMember instrument = ReadMember(kHudWindow, "RequiredMiningInstrumentExist");
            if (HudHarvestTargetId() == mined->id && instrument.value == "true") {
              mined->targetShown = true;
            }
            const std::shared_ptr<game::SceneObject> now = resource(user);
            const int32_t chops = now ? HudChops(*now) : 0;
            if (PlayerActionsOf(user).unsent || !mined->targetShown || chops >= mined->chops) {
              return std::nullopt;
            }
            *detail = "mine the resource: object " + std::to_string(mined->id) +
                      " targeted with its instrument at hand, chops " +
                      std::to_string(mined->chops) + " to " + std::to_string(chops);
            return "";
          }));
  mine.detail = detail;
  mine.skip = [mined](const SpUserWrapper&) -> HudRule {
    if (mined->id == 0) return "no resource is ready";
    return std::nullopt;
  };
  steps.push_back(std::move(mine));
}

// The hog: walked beside and written as the hero's attack target, which the HUD's target panel
// shows with its health and name; the hero's attack, as the hero's view reports it, takes some of
// its health.
void AddHogFight(std::vector<ScriptedPlayer::Step>& steps) {
  auto beside = std::make_shared<std::shared_ptr<game::SceneObjectPlace>>();
  steps.push_back(WalkBesideStep("walk beside the hog", "the hog", HudHog, beside));
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step target = GestureStep(
      "target the hog",
      []() -> Gesture {
        const std::optional<std::optional<int32_t>> hog =
            ReadPlayer([](const SpUserWrapper& user) -> std::optional<int32_t> {
              const std::shared_ptr<game::SceneObject> found = HudHog(user);
              return found ? std::optional<int32_t>(found->Id) : std::nullopt;
            });
        if (!hog) return {"the model is busy", true};
        if (!*hog) return {"the hog is gone"};
        const std::optional<std::string> hero = HudHeroPath({});
        if (!hero) return {"the hero stands nowhere", true};
        return WriteMember(kGroundWindow, *hero + ".AttackTarget", *hog);
      },
      WithinFrames(
          kHudWaitFrames, "the hog on the target panel", [detail](const SpUserWrapper&) -> HudRule {
            const ShownMember max = ReadMember(kHudWindow, "TargetHud.TargetMaxHealth");
            const ShownMember health = ReadMember(kHudWindow, "TargetHud.TargetCurrentHealth");
            const ShownMember name = ReadMember(kHudWindow, "TargetHud.TargetName");
            if (std::optional<HudRule> unshown = UnshownMember({&max, &health, &name}))
              return *unshown;
            if (*max.value == "0" || *name.value == "\"\"") return std::nullopt;
            *detail = "target the hog: " + *name.value + ", health " + *health.value + " of " +
                      *max.value;
            return "";
          }));
  target.detail = detail;
  target.skip = HudPresent(HudHog, "the hog");
  steps.push_back(std::move(target));

  auto before = std::make_shared<std::string>();
  auto hit = std::make_shared<std::string>();
  ScriptedPlayer::Step attack = GestureStep(
      "attack the hog",
      [beside, before]() -> Gesture {
        if (!*beside) return {"nowhere to stand"};
        const ShownMember health = ReadMember(kHudWindow, "TargetHud.TargetCurrentHealth");
        if (!health.value) return {health.problem, health.later};
        *before = *health.value;
        const std::optional<std::optional<game::AttackInteraction>> interaction = ReadPlayer(
            [&beside](const SpUserWrapper& user) -> std::optional<game::AttackInteraction> {
              const std::shared_ptr<game::SceneObject> hog = HudHog(user);
              const std::shared_ptr<game::SceneObject> hero = HudHero(user);
              if (!hog || !hog->Place || !hero) return std::nullopt;
              return game::AttackInteraction(hero->Id, **beside, hog->Id, *hog->Place);
            });
        if (!interaction) return {"the model is busy", true};
        if (!*interaction) return {"the hog is gone"};
        const std::optional<std::string> hero = HudHeroPath("OnAttack");
        if (!hero) return {"the hero stands nowhere", true};
        return PressMember(kGroundWindow, *hero, **interaction);
      },
      WithinFrames(kHudWaitFrames, "the hog's health falling",
                   [before, hit](const SpUserWrapper& user) -> HudRule {
                     const ShownMember health =
                         ReadMember(kHudWindow, "TargetHud.TargetCurrentHealth");
                     if (std::optional<HudRule> unshown = UnshownMember({&health})) return *unshown;
                     if (PlayerActionsOf(user).unsent || *health.value == *before)
                       return std::nullopt;
                     *hit = "attack the hog: health " + *before + " to " + *health.value;
                     return "";
                   }));
  attack.detail = hit;
  attack.skip = HudPresent(HudHog, "the hog");
  steps.push_back(std::move(attack));
}

// The bed: walked beside, targeted and used; the bed panel shows the rest's progress and the
// model the bed's use. While the bed cools down nothing is sent and the HUD shows the toast that
// says so (when the player's in-game notifications are on).
void AddBed(std::vector<ScriptedPlayer::Step>& steps) {
  auto beside = std::make_shared<std::shared_ptr<game::SceneObjectPlace>>();
  auto cooling = std::make_shared<bool>(false);
  auto lastUse = std::make_shared<std::optional<base::DateTime>>();
  auto shown = std::make_shared<bool>(false);
  auto quiet = std::make_shared<int32_t>(0);
  auto detail = std::make_shared<std::string>();
  steps.push_back(WalkBesideStep("walk beside the bed", "the bed", HudBed, beside));
  ScriptedPlayer::Step use = GestureStep(
      "use the bed", [beside] { return HudUse(HudBed, *beside, true); },
      WithinFrames(kHudWaitFrames, "the bed's use",
                   [cooling, lastUse, shown, quiet, detail](const SpUserWrapper& user) -> HudRule {
                     if (*cooling) {
                       // The toast shows only while the player's in-game notifications are on.
                       if (user.Scenes()->BedLastUseTime() != *lastUse) return "the bed was used";
                       if (const std::optional<std::string> toast = HudToast()) {
                         *detail = "use the bed: cooling down, the toast " + *toast;
                         return "";
                       }
                       if (++*quiet < kHudQuietFrames || PlayerActionsOf(user).unsent)
                         return std::nullopt;
                       *detail = "use the bed: cooling down, nothing sent";
                       return "";
                     }
                     const ShownMember progress =
                         ReadMember(kHudWindow, "BedInteraction.ShowProgress");
                     if (progress.value == "true") *shown = true;
                     if (PlayerActionsOf(user).unsent || !*shown) return std::nullopt;
                     if (user.Scenes()->BedLastUseTime() == *lastUse) return std::nullopt;
                     const ShownMember timer = ReadMember(kHudWindow, "BedInteraction.TimerText");
                     *detail = "use the bed: the bed panel showed the rest, countdown " +
                               timer.value.value_or("none");
                     return "";
                   }));
  use.detail = detail;
  use.skip = [cooling, lastUse](const SpUserWrapper& user) -> HudRule {
    if (!HudBed(user)) return "the bed is not in the scene";
    *cooling = HudBedCooling(user);
    *lastUse = user.Scenes()->BedLastUseTime();
    return std::nullopt;
  };
  steps.push_back(std::move(use));
}

constexpr const char* kHudDeathPopup = "DeathPopup";
constexpr const char* kHudSwitchForm = "SwitchSceneForm";
// The hero's health the developers' command leaves, and the frames between the hog's attacks as
// its view reports them.
constexpr double kHudLowHealth = 1;
constexpr int32_t kHudAttackFrames = 20;
// Frames the hog may take to kill the hero, and the revival and the switches to take.
constexpr int32_t kHudDeathFrames = 1200;
constexpr int32_t kHudSwitchFrames = 1200;

bool HudHeroDead(const SpUserWrapper& user) {
  const game::IUserHeroWrapperReadonly* hero = user.Hero();
  return hero && hero->IsDead();
}

// The hero's corpse in the current scene; null when it lies elsewhere or there is none.
std::shared_ptr<game::SceneObject> HudCorpse(const SpUserWrapper& user) {
  const game::ISpScenesWrapperReadonly* scenes = user.Scenes();
  const game::ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr;
  const game::Scene::Objects* objects = scene ? scene->Objects() : nullptr;
  if (!objects) return nullptr;
  for (const auto& [id, object] : *objects) {
    if (object && object->IsCorpse()) return object;
  }
  return nullptr;
}

// The hero's death to the hog: the hero's health lowered by the model's admin command (no screen
// sets it), then the hog's attacks on the hero pushed as the hog's view reports them, every few
// frames, until the hero dies and the death popup opens.
void AddDeath(std::vector<ScriptedPlayer::Step>& steps) {
  auto lowered = std::make_shared<std::string>();
  ScriptedPlayer::Step lower;
  lower.name = "lower the hero's health";
  lower.detail = lowered;
  lower.skip = HudPresent(HudHog, "the hog");
  lower.start = [lowered]() -> std::shared_ptr<ScriptedPlayer::Pending> {
    const std::optional<std::shared_ptr<game::SetParametersAdminCmd>> cmd =
        ReadPlayer([](const SpUserWrapper& user) -> std::shared_ptr<game::SetParametersAdminCmd> {
          const game::IUserHeroWrapperReadonly* hero = user.Hero();
          const game::SpMapWrapperReadonly* map = user.Map();
          if (!hero || !map) return nullptr;
          auto set = std::make_shared<game::SetParametersAdminCmd>();
          set->Health(kHudLowHealth)
              .Hunger(hero->Hunger())
              .Thirst(hero->Thirst())
              .Energy(map->Energy())
              .Curse(hero->Curse());
          return set;
        });
    if (!cmd || !*cmd) return nullptr;
    *lowered = "lower the hero's health: to " + std::to_string(static_cast<int>(kHudLowHealth)) +
               " by the model's admin command, as no screen sets it";
    return StartedCommand(*cmd);
  };
  lower.check = WithinFrames(kHudWaitFrames, "the lowered health", [](const SpUserWrapper& user) {
    const game::IUserHeroWrapperReadonly* hero = user.Hero();
    if (!hero || hero->BattleParameters().Health > kHudLowHealth) return HudRule();
    return HudRule("");
  });
  steps.push_back(std::move(lower));

  auto frames = std::make_shared<int32_t>(0);
  auto attacks = std::make_shared<int32_t>(0);
  auto died = std::make_shared<std::string>();
  // The hog's attack on the hero as the hog's view reports it; none while the model is busy.
  const auto attack = [attacks]() -> Gesture {
    const std::optional<std::optional<std::pair<int32_t, game::AttackInteraction>>> interaction =
        ReadPlayer([](const SpUserWrapper& user)
                       -> std::optional<std::pair<int32_t, game::AttackInteraction>> {
          const std::shared_ptr<game::SceneObject> hog = HudHog(user);
          const std::shared_ptr<game::SceneObject> hero = HudHero(user);
          if (!hog || !hog->Place || !hero || !hero->Place) return std::nullopt;
          return std::make_pair(
              hog->Id, game::AttackInteraction(hog->Id, *hog->Place, hero->Id, *hero->Place));
        });
    if (!interaction) return {"the model is busy", true};
    if (!*interaction) return {"the hog or the hero is gone"};
    ++*attacks;
    return PressMember(kGroundWindow, SceneObjectPath("Mobs", (*interaction)->first, "OnAttack"),
                       (*interaction)->second);
  };
  ScriptedPlayer::Step hit = GestureStep(
      "the hog attacks the hero", attack,
      WithinFrames(kHudDeathFrames, "the hero's death and the death popup",
                   [frames, attacks, died, attack](const SpUserWrapper& user) -> HudRule {
                     if (!HudHeroDead(user)) {
                       // Another attack once the last one's interval has passed.
                       if (++*frames % kHudAttackFrames == 0 && !PlayerActionsOf(user).unsent) {
                         const Gesture again = attack();
                         if (!again.problem.empty() && !again.later) return again.problem;
                       }
                       return std::nullopt;
                     }
                     if (!WindowViewModel(kHudDeathPopup)) return std::nullopt;
                     *died = "the hog attacks the hero: dead after " + std::to_string(*attacks) +
                             " attacks, the death popup open";
                     return "";
                   }));
  hit.detail = died;
  hit.skip = HudPresent(HudHog, "the hog");
  steps.push_back(std::move(hit));
}

// The revival from the death popup: its texts read, the free revive pressed; it holds once the
// hero lives, the popup closed, the switch screen took the hero to the map and closed, and the
// header shows the restored health.
void AddRevival(std::vector<ScriptedPlayer::Step>& steps) {
  auto read = std::make_shared<std::string>();
  ScriptedPlayer::Step look;
  look.name = "read the death popup";
  look.detail = read;
  look.start = [] { return FinishedPending(true); };
  look.check = WithinFrames(
      kHudWaitFrames, "the death popup's texts", [read](const SpUserWrapper&) -> HudRule {
        const ShownMember location = ReadMember(kHudDeathPopup, "DeathLocation");
        const ShownMember free = ReadMember(kHudDeathPopup, "ReviveAvalible");
        const ShownMember paid = ReadMember(kHudDeathPopup, "CrystalReviveAvalible");
        const ShownMember price = ReadMember(kHudDeathPopup, "RevivePrice");
        if (std::optional<HudRule> unshown = UnshownMember({&location, &free, &paid, &price}))
          return *unshown;
        if (*free.value != "true") return std::nullopt;
        *read = "read the death popup: " + *location.value + ", revive " + *free.value +
                ", crystal revive " + *paid.value + " for " + *price.value;
        return "";
      });
  steps.push_back(std::move(look));

  auto switched = std::make_shared<bool>(false);
  auto revived = std::make_shared<std::string>();
  ScriptedPlayer::Step revive = PressStep(
      "revive", kHudDeathPopup, "OnRevive",
      WithinFrames(kHudSwitchFrames, "the revived hero on the map",
                   [switched, revived](const SpUserWrapper& user) -> HudRule {
                     if (WindowViewModel(kHudSwitchForm)) *switched = true;
                     if (HudHeroDead(user) || PlayerActionsOf(user).unsent) return std::nullopt;
                     if (WindowViewModel(kHudDeathPopup) || WindowViewModel(kHudSwitchForm)) {
                       return std::nullopt;
                     }
                     const game::SpMapWrapperReadonly* map = user.Map();
                     if (!*switched || !map || !map->IsOutScene() || !WindowViewModel(kMapWindow)) {
                       return std::nullopt;
                     }
                     const ShownMember health = ReadMember(kHudWindow, "ActorInfo.HealthString");
                     if (std::optional<HudRule> unshown = UnshownMember({&health})) return *unshown;
                     const game::IUserHeroWrapperReadonly* hero = user.Hero();
                     if (!hero || hero->BattleParameters().Health <= kHudLowHealth) {
                       return std::nullopt;
                     }
                     *revived =
                         "revive: on the map through the switch screen, health " + *health.value;
                     return "";
                   }));
  revive.detail = revived;
  steps.push_back(std::move(revive));

  // Back into the sector by the map HUD's enter; the switch screen loads it.
  steps.push_back(PressStep(
      "enter the sector", kHudWindow, "MapHudViewModel.OnEnter",
      WithinFrames(kHudSwitchFrames, "the sector's ground", [](const SpUserWrapper& user) {
        const game::SpMapWrapperReadonly* map = user.Map();
        if (!map || map->IsOutScene() || map->MovingState()) return HudRule();
        if (!HudHero(user) || WindowViewModel(kHudSwitchForm) || !WindowViewModel(kGroundWindow)) {
          return HudRule();
        }
        return HudRule("");
      })));
}

// The hero's axe, which the corpse search takes back.
constexpr auto kHudStoneAxe = static_cast<game::InventoryItemTypeId>(11);

// The hero's corpse: walked beside and used by the hero's object (its chest form opens); the
// chest form's take all brings back what the hero's storages hold room for, the axe among it;
// the form closes on its own once the corpse is empty, else by its own close.
void AddCorpseSearch(std::vector<ScriptedPlayer::Step>& steps) {
  auto beside = std::make_shared<std::shared_ptr<game::SceneObjectPlace>>();
  steps.push_back(WalkBesideStep("walk beside the corpse", "the corpse", HudCorpse, beside));
  ScriptedPlayer::Step search = GestureStep(
      "search the corpse", [beside] { return HudUse(HudCorpse, *beside, false); },
      WithinFrames(kHudWaitFrames, "the corpse's chest form", [](const SpUserWrapper&) -> HudRule {
        return WindowViewModel(kHudChestForm) ? HudRule("") : std::nullopt;
      }));
  search.skip = HudPresent(HudCorpse, "the corpse");
  steps.push_back(std::move(search));
  auto taken = std::make_shared<std::string>();
  ScriptedPlayer::Step take = AnsweredPressStep(
      "take all from the corpse", kHudChestForm, "ChestTab.OnTakeClick",
      [taken](const SpUserWrapper& user) -> HudRule {
        const int32_t axes = UnitsCarried(user, kHudStoneAxe);
        if (axes == 0 || PlayerActionsOf(user).unsent) return std::nullopt;
        *taken = "take all from the corpse: " + std::to_string(axes) + " axes carried, " +
                 (HudCorpse(user) ? "the corpse still holds some" : "the corpse emptied");
        return "";
      });
  take.detail = taken;
  take.skip = [](const SpUserWrapper&) -> HudRule {
    if (!WindowViewModel(kHudChestForm)) return "the corpse's chest form is not open";
    return std::nullopt;
  };
  steps.push_back(std::move(take));
  ScriptedPlayer::Step close =
      PressStep("close the corpse's chest form", kHudChestForm, "Close",
                WithinFrames(kHudWaitFrames, "the closed chest form", WindowClosed(kHudChestForm)));
  close.skip = [](const SpUserWrapper&) -> HudRule {
    if (WindowViewModel(kHudChestForm)) return std::nullopt;
    return "the form closed with the emptied corpse";
  };
  close.quietSkip = true;
  steps.push_back(std::move(close));
}

// The states of the current scene's objects the scenario changes, one line per object by id:
// its type, whether it is a corpse, whether its treasure is opened, and its storage.
std::string HudSceneObjectStates(const SpUserWrapper& user) {
  const game::ISpScenesWrapperReadonly* scenes = user.Scenes();
  const game::ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr;
  const game::Scene::Objects* objects = scene ? scene->Objects() : nullptr;
  if (!objects) return "none";
  std::vector<std::pair<int32_t, std::string>> lines;
  for (const auto& [id, object] : *objects) {
    if (!object) continue;
    std::string line =
        std::to_string(object->Id) + " " + std::to_string(static_cast<int32_t>(object->TypeId));
    if (object->IsCorpse()) line += " corpse";
    if (object->TreasureInfo && object->TreasureInfo->IsOpened) line += " opened";
    if (object->StorageInfo) line += " storage " + std::to_string(object->StorageInfo->StorageId);
    lines.emplace_back(object->Id, std::move(line));
  }
  std::sort(lines.begin(), lines.end());
  std::string text;
  for (const auto& [id, line] : lines) text += line + "\n";
  return text;
}

// The model's digest with the player's stats (deaths, moves, gender changes) and the current
// scene's object states besides.
std::optional<ModelDigest> HudModelDigest() {
  std::optional<ModelDigest> digest = CurrentModelDigest();
  std::optional<ModelDigest> stats = PlayerPartsDigest({"st"});
  std::optional<std::string> objects = ReadPlayer(HudSceneObjectStates);
  if (!digest || !stats || !objects) return std::nullopt;
  digest->sections.emplace_back("stats", stats->sections.front().second);
  digest->sections.emplace_back("scene objects", std::move(*objects));
  return digest;
}

}  // namespace

ScriptedPlayer MakeHudScenario(ConsoleOutput& output) {
  std::vector<ScriptedPlayer::Step> steps;
  AddHeroChoice(steps);
  steps.push_back(HeaderStep());
  steps.push_back(EquipStep());
  AddChest(steps);
  AddTreasure(steps);
  AddMining(steps);
  AddBed(steps);
  AddHogFight(steps);
  AddDeath(steps);
  AddRevival(steps);
  AddCorpseSearch(steps);
  steps.push_back(PressStep("sneak", kHudWindow, "OnSneakingClick",
                            WithinFrames(kHudWaitFrames, "the sneaking hero",
                                         MemberShows(kHudWindow, "ActorInfo.IsSneaking", "true"))));
  steps.push_back(
      PressStep("stop sneaking", kHudWindow, "OnSneakingClick",
                WithinFrames(kHudWaitFrames, "the walking hero",
                             MemberShows(kHudWindow, "ActorInfo.IsSneaking", "false"))));

  WholeStateCheck check;
  check.digest = HudModelDigest;
  check.asking = "hud asks for the whole state";
  check.reached = "hud reached";
  check.differs = "the model differs from the server's state in its ";
  return ScriptedPlayer(output, "hud", std::move(steps), WholeStateFinish(std::move(check)));
}

}  // namespace apps
