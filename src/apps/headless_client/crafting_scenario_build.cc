#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/headless_client/crafting_scenario_steps.h"
#include "apps/headless_client/scripted_steps.h"
#include "apps/headless_client/scripted_windows.h"
#include "core/app/app.h"
#include "core/view_models/property.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/inventory/storage_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_id_extensions.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/build/build_view_model.h"
#include "game/view_models/modules/hud/hud_view_model.h"

namespace apps {
namespace {

using game::SpUserWrapper;
using BuildStepRule = std::optional<std::string>;

// The floor the player builds beside the standing ones.
constexpr auto kBuildStepFloor = static_cast<game::SceneObjectTypeId>(200002);
constexpr const char* kBuildStepCatalogue = "BuildHudViewModel.BuildItems";
constexpr const char* kBuildStepView = "BuildViewModel.";
// How many frames the build view model takes at most to show what a gesture that sends nothing
// changed.
constexpr int32_t kBuildStepFrames = 90;

std::string BuildMember(const std::string& member) { return kBuildStepView + member; }

const game::ISpSceneWrapperReadonly* BuildStepScene(const SpUserWrapper& user) {
  const game::ISpScenesWrapperReadonly* scenes = user.Scenes();
  return scenes ? scenes->Current() : nullptr;
}

// Whether the player's current scene is in build mode; none without a scene.
std::optional<bool> BuildModeOn(const SpUserWrapper& user) {
  const game::ISpSceneWrapperReadonly* scene = BuildStepScene(user);
  if (!scene) return std::nullopt;
  return scene->IsBuildMode();
}

// A member's value, or the rule's answer when it shows none: wait while it may come later.
std::optional<BuildStepRule> BuildStepUnshown(const ShownMember& shown) {
  if (shown.value) return std::nullopt;
  return shown.later ? BuildStepRule() : BuildStepRule(shown.problem);
}

// The objects of the type standing in the current scene.
std::vector<std::shared_ptr<game::SceneObject>> StandingOfType(const SpUserWrapper& user,
                                                               game::SceneObjectTypeId typeId) {
  std::vector<std::shared_ptr<game::SceneObject>> found;
  const game::ISpSceneWrapperReadonly* scene = BuildStepScene(user);
  const auto* objects = scene ? scene->Objects() : nullptr;
  if (!objects) return found;
  for (const auto& [id, object] : *objects) {
    if (object && object->TypeId == typeId && object->Place) found.push_back(object);
  }
  return found;
}

// The first free cell beside a standing floor where the scene takes one more (rows first), as
// a player drags the preview there; none without one.
std::shared_ptr<game::SceneObjectPlace> FreeCellBesideTheFloors(const SpUserWrapper& user) {
  const game::ISpSceneWrapperReadonly* scene = BuildStepScene(user);
  auto statics = core::App::Get<game::IStaticDataService>();
  const auto type = statics ? game::AsType(kBuildStepFloor, *statics) : nullptr;
  if (!scene || !type) return nullptr;
  std::shared_ptr<game::SceneObjectPlace> best;
  for (const auto& floor : StandingOfType(user, kBuildStepFloor)) {
    const double x = floor->Place->X();
    const double y = floor->Place->Y();
    for (const auto& [dx, dy] : {std::pair{1, 0}, {0, 1}, {-1, 0}, {0, -1}}) {
      const double cx = x + dx;
      const double cy = y + dy;
      if (!scene->CanPlace(*type, cx, cy, 0)) continue;
      if (!best || cy < best->Y() || (cy == best->Y() && cx < best->X())) {
        best = game::SceneObjectPlace::Create(cx, cy);
      }
    }
  }
  return best;
}

// The place of the hero, as the ground's view binds it; none without one.
std::shared_ptr<game::SceneObjectPlace> HeroPlace(const SpUserWrapper& user) {
  const game::ISpSceneWrapperReadonly* scene = BuildStepScene(user);
  std::shared_ptr<game::SceneObject> player = scene ? scene->Player() : nullptr;
  return player && player->Place ? player->Place->Clone() : nullptr;
}

// The row of the build view model's action of that type; none while none shows it.
std::optional<std::string> ActionRow(game::BuildViewModel::BuildActionType action) {
  const std::string actions = BuildMember("BuildActions");
  const int32_t rows = ShownRows(kGroundWindow, actions);
  for (int32_t row = 0; row < rows; ++row) {
    const std::string cell = actions + "[" + std::to_string(row) + "]";
    const ShownMember shown = ReadMember(kGroundWindow, cell + ".Action");
    if (shown.value && *shown.value == std::to_string(static_cast<int32_t>(action))) return cell;
  }
  return std::nullopt;
}

// The place the build view model's twin shows; none while it shows none.
std::shared_ptr<game::SceneObjectPlace> ShownPlace() {
  const WindowTarget target = FindInWindow(kGroundWindow, BuildMember("CurrentPlace"));
  auto* property =
      dynamic_cast<core::IProperty<std::shared_ptr<game::SceneObjectPlace>>*>(target.member);
  return property ? property->GetViewProperty()->Value() : nullptr;
}

std::string PlaceText(const game::SceneObjectPlace& place) {
  return "(" + std::to_string(static_cast<int32_t>(place.X())) + ", " +
         std::to_string(static_cast<int32_t>(place.Y())) + ")";
}

// The cell of the type in the build HUD's list; none while the list shows none.
std::optional<std::string> CatalogueCellIn(const std::string& list, game::SceneObjectTypeId typeId);

// Taps the list's cell of the type once it shows itself buildable, as a player taps an enabled
// cell (a cell read for the first time shows its defaults until its refresh).
Gesture TapBuildable(const std::string& list, game::SceneObjectTypeId typeId) {
  const std::optional<std::string> cell = CatalogueCellIn(list, typeId);
  if (!cell)
    return {"the build HUD shows no cell of " + std::to_string(static_cast<int32_t>(typeId)), true};
  const ShownMember can = ReadMember(kHudWindow, *cell + ".CanBuild");
  if (!can.value || *can.value != "true") return {*cell + " is not buildable", true};
  return PressMember(kHudWindow, *cell + ".OnClick");
}

std::optional<std::string> CatalogueCellIn(const std::string& list,
                                           game::SceneObjectTypeId typeId) {
  const int32_t rows = ShownRows(kHudWindow, list);
  for (int32_t row = 0; row < rows; ++row) {
    const std::string cell = list + "[" + std::to_string(row) + "]";
    const ShownMember type = ReadMember(kHudWindow, cell + ".Type");
    if (type.value && *type.value == std::to_string(static_cast<int32_t>(typeId))) return cell;
  }
  return std::nullopt;
}

// The campfire the furniture storage holds and the object it stands for.
constexpr auto kBuildStepCampfireItem = static_cast<game::InventoryItemTypeId>(200001);
constexpr auto kBuildStepCampfire = static_cast<game::SceneObjectTypeId>(50027);
constexpr const char* kBuildStepFurniture = "BuildHudViewModel.FurnitureItems";
// How far a free cell for the campfire keeps from every standing object, in cells.
constexpr double kBuildStepClearance = 2;

// Units of the campfire item in the sector's furniture storage.
int32_t CampfiresToPlace(const SpUserWrapper& user) {
  const game::ISpSceneWrapperReadonly* scene = BuildStepScene(user);
  const game::IInventoryWrapperReadonly* inventory = scene ? scene->Inventory() : nullptr;
  const auto furniture = inventory ? inventory->Storage(game::StorageTypeId::Furniture) : nullptr;
  int32_t units = 0;
  if (!furniture) return units;
  for (const auto& [id, item] : furniture->Storage()->Items) {
    if (item && item->TypeId == kBuildStepCampfireItem) units += item->Count();
  }
  return units;
}

// The first cell, rows first, where the campfire may stand with no object within
// kBuildStepClearance cells and off the hero's cell; none without one.
std::shared_ptr<game::SceneObjectPlace> FreeCellForTheCampfire(const SpUserWrapper& user) {
  const game::ISpSceneWrapperReadonly* scene = BuildStepScene(user);
  auto statics = core::App::Get<game::IStaticDataService>();
  const auto type = statics ? game::AsType(kBuildStepCampfire, *statics) : nullptr;
  const auto* objects = scene ? scene->Objects() : nullptr;
  if (!type || !objects) return nullptr;
  const game::Vec2Int size = scene->Size();
  for (int32_t y = 0; y < size.Y(); ++y) {
    for (int32_t x = 0; x < size.X(); ++x) {
      bool near = false;
      for (const auto& [id, object] : *objects) {
        near = near || (object && object->Place &&
                        std::abs(object->Place->X() - x) <= kBuildStepClearance &&
                        std::abs(object->Place->Y() - y) <= kBuildStepClearance);
      }
      if (!near && scene->CanPlace(*type, x, y, 0)) return game::SceneObjectPlace::Create(x, y);
    }
  }
  return nullptr;
}

// The campfire standing at the place; none without one.
std::shared_ptr<game::SceneObject> CampfireAt(const SpUserWrapper& user,
                                              const game::SceneObjectPlace& place) {
  for (const auto& campfire : StandingOfType(user, kBuildStepCampfire)) {
    if (campfire->Place->X() == place.X() && campfire->Place->Y() == place.Y()) return campfire;
  }
  return nullptr;
}

// Points the preview at the place the model finds for it (`find`, kept in `cell`) with the hero's
// place bound, as the view does when the player drags it there.
std::function<Gesture()> PointAt(
    const std::shared_ptr<std::shared_ptr<game::SceneObjectPlace>>& cell,
    std::shared_ptr<game::SceneObjectPlace> (*find)(const SpUserWrapper&)) {
  return [cell, find]() -> Gesture {
    auto places = ReadPlayer([find](const SpUserWrapper& user) {
      return std::pair{HeroPlace(user), find(user)};
    });
    if (!places) return {"the model is busy", true};
    if (!places->first) return {"the hero is not placed", true};
    if (!places->second) return {"no free cell for it"};
    *cell = places->second;
    Gesture bound = WriteMember(kGroundWindow, BuildMember("PlayerPlace"), places->first);
    if (!bound.problem.empty()) return bound;
    return PressMember(kGroundWindow, BuildMember("OnChangePlace"), places->second->Clone());
  };
}

// Holds once the preview shows the pointed cell, can be built there and offers its build action.
ScriptedPlayer::Rule ShowsBuildAt(
    const std::shared_ptr<std::shared_ptr<game::SceneObjectPlace>>& cell,
    const std::shared_ptr<std::string>& detail, const std::string& what) {
  return WithinFrames(kBuildStepFrames, "the build action at the pointed cell",
                      [cell, detail, what](const SpUserWrapper&) -> BuildStepRule {
                        const std::shared_ptr<game::SceneObjectPlace> place = ShownPlace();
                        const ShownMember can = ReadMember(kGroundWindow, BuildMember("CanBuild"));
                        const ShownMember rect = ReadMember(kGroundWindow, BuildMember("GridRect"));
                        if (auto unshown = UnshownMember({&can, &rect})) return *unshown;
                        const std::optional<std::string> build =
                            ActionRow(game::BuildViewModel::BuildActionType::Build);
                        const ShownMember active =
                            build ? ReadMember(kGroundWindow, *build + ".CanBeSelected")
                                  : ShownMember{};
                        // The covered cells follow at the refresh after the place.
                        if (!place || place->X() != (*cell)->X() || place->Y() != (*cell)->Y() ||
                            rect.value->rfind(PlaceText(*place) + "-", 0) != 0 ||
                            *can.value != "true" || !active.value || *active.value != "true") {
                          return std::nullopt;
                        }
                        *detail = what + ": " + PlaceText(*place) + ", covering " + *rect.value;
                        return "";
                      });
}

// Presses the shown action of that type once it shows itself possible; a problem that may pass
// while none shows it.
Gesture PressAction(game::BuildViewModel::BuildActionType action) {
  const std::optional<std::string> row = ActionRow(action);
  const std::string name(game::BuildViewModel::ToString(action));
  if (!row) return {"no " + name + " action shown", true};
  const ShownMember can = ReadMember(kGroundWindow, *row + ".CanBeSelected");
  if (!can.value || *can.value != "true") return {"the " + name + " action is not possible", true};
  return PressMember(kGroundWindow, *row + ".OnClick");
}

void AddFloorSteps(std::vector<ScriptedPlayer::Step>& steps) {
  // The wooden floor's cell tapped: the floor becomes the build target, and the ground's build
  // view model shows its preview.
  ScriptedPlayer::Step tap = GestureStep(
      "tap the wooden floor's cell",
      [] { return TapBuildable(kBuildStepCatalogue, kBuildStepFloor); },
      [](const SpUserWrapper& user) -> BuildStepRule {
        const game::ISpSceneWrapperReadonly* scene = BuildStepScene(user);
        const auto type = scene ? scene->GetBuildTargetType() : nullptr;
        if (!type || type->Id != kBuildStepFloor) return std::nullopt;
        // The preview's skin has no text: the target's id and the wall flag tell the preview.
        const ShownMember id = ReadMember(kGroundWindow, BuildMember("Id"));
        const ShownMember wall = ReadMember(kGroundWindow, BuildMember("IsWall"));
        if (auto unshown = UnshownMember({&id, &wall})) return *unshown;
        const std::optional<int32_t> targetId = scene->BuildTargetId();
        if (!targetId || *id.value != std::to_string(*targetId) || *wall.value != "false") {
          return std::nullopt;
        }
        return "";
      });
  steps.push_back(std::move(tap));

  // The view binds the hero's place and points the preview at a free cell beside the standing
  // floors: the build view model shows the place, the cells it covers and the build action.
  auto cell = std::make_shared<std::shared_ptr<game::SceneObjectPlace>>();
  auto pointed = std::make_shared<std::string>();
  ScriptedPlayer::Step point =
      GestureStep("point at a free cell beside the floor", PointAt(cell, FreeCellBesideTheFloors),
                  ShowsBuildAt(cell, pointed, "point at a free cell beside the floor"));
  point.detail = pointed;
  steps.push_back(std::move(point));

  // The build action pressed: the server builds the floor, and the model shows it at the cell.
  auto floors = std::make_shared<size_t>(0);
  auto built = std::make_shared<std::string>();
  ScriptedPlayer::Step build = AnsweredGestureStep(
      "build the floor",
      [floors]() -> Gesture {
        const auto standing = ReadPlayer(
            [](const SpUserWrapper& user) { return StandingOfType(user, kBuildStepFloor).size(); });
        if (!standing) return {"the model is busy", true};
        *floors = *standing;
        return PressAction(game::BuildViewModel::BuildActionType::Build);
      },
      [floors, cell, built](const SpUserWrapper& user) -> BuildStepRule {
        const auto standing = StandingOfType(user, kBuildStepFloor);
        if (standing.size() <= *floors) return std::nullopt;
        for (const auto& floor : standing) {
          if (floor->Place->X() == (*cell)->X() && floor->Place->Y() == (*cell)->Y()) {
            *built = "build the floor: " + std::to_string(standing.size()) + " floors";
            return "";
          }
        }
        return "the new floor stands elsewhere than the pointed cell";
      });
  build.detail = built;
  steps.push_back(std::move(build));
}

void AddCampfireSteps(std::vector<ScriptedPlayer::Step>& steps) {
  // Why no campfire is placed, which every later step of the campfire gives as its skip.
  auto unplaced = std::make_shared<std::optional<std::string>>();
  const auto skipped = [unplaced](const SpUserWrapper&) { return *unplaced; };
  ScriptedPlayer::Step tab = GestureStep(
      "open the furniture tab",
      [] { return PressMember(kHudWindow, "BuildHudViewModel.OnFurnitureClick"); },
      [](const SpUserWrapper&) -> BuildStepRule {
        return CatalogueCellIn(kBuildStepFurniture, kBuildStepCampfire) ? BuildStepRule("")
                                                                        : std::nullopt;
      });
  tab.skip = [unplaced](const SpUserWrapper& user) -> std::optional<std::string> {
    if (CampfiresToPlace(user) < 1) *unplaced = "no furniture to place";
    return *unplaced;
  };
  steps.push_back(std::move(tab));

  ScriptedPlayer::Step tap = GestureStep(
      "tap the campfire", [] { return TapBuildable(kBuildStepFurniture, kBuildStepCampfire); },
      [](const SpUserWrapper& user) -> BuildStepRule {
        const game::ISpSceneWrapperReadonly* scene = BuildStepScene(user);
        const auto type = scene ? scene->GetBuildTargetType() : nullptr;
        if (!type || type->Id != kBuildStepCampfire || !scene->IsItemBuildTarget()) {
          return std::nullopt;
        }
        return MemberShows(kGroundWindow, BuildMember("IsEditingMode"), "false")(user);
      });
  tap.skip = skipped;
  steps.push_back(std::move(tap));

  auto cell = std::make_shared<std::shared_ptr<game::SceneObjectPlace>>();
  auto pointed = std::make_shared<std::string>();
  ScriptedPlayer::Step point =
      GestureStep("point at a free cell for the campfire", PointAt(cell, FreeCellForTheCampfire),
                  ShowsBuildAt(cell, pointed, "point at a free cell for the campfire"));
  point.skip = skipped;
  point.detail = pointed;
  steps.push_back(std::move(point));

  // The build action places the item: the campfire stands at the cell, out of the storage.
  auto held = std::make_shared<int32_t>(0);
  auto campfireId = std::make_shared<int32_t>(0);
  ScriptedPlayer::Step place = AnsweredGestureStep(
      "place the campfire",
      [held]() -> Gesture {
        const std::optional<int32_t> units = ReadPlayer(CampfiresToPlace);
        if (!units) return {"the model is busy", true};
        *held = *units;
        return PressAction(game::BuildViewModel::BuildActionType::Build);
      },
      [held, cell, campfireId](const SpUserWrapper& user) -> BuildStepRule {
        const auto campfire = CampfireAt(user, **cell);
        if (!campfire || CampfiresToPlace(user) != *held - 1) return std::nullopt;
        *campfireId = campfire->Id;
        return "";
      });
  place.skip = skipped;
  steps.push_back(std::move(place));

  // The standing campfire tapped in build mode: it becomes the target, offering its move and
  // collection.
  ScriptedPlayer::Step select = GestureStep(
      "tap the placed campfire",
      [campfireId]() -> Gesture {
        return PressMember(kGroundWindow, SceneObjectPath("Furniture", *campfireId, "OnClick"));
      },
      WithinFrames(kBuildStepFrames, "the placed campfire as the target",
                   [campfireId](const SpUserWrapper& user) -> BuildStepRule {
                     const game::ISpSceneWrapperReadonly* scene = BuildStepScene(user);
                     if (!scene || scene->BuildTargetId() != *campfireId) return std::nullopt;
                     const ShownMember editing =
                         ReadMember(kGroundWindow, BuildMember("IsEditingMode"));
                     if (auto unshown = BuildStepUnshown(editing)) return *unshown;
                     if (*editing.value != "true" ||
                         !ActionRow(game::BuildViewModel::BuildActionType::Move) ||
                         !ActionRow(game::BuildViewModel::BuildActionType::Collect)) {
                       return std::nullopt;
                     }
                     return "";
                   }));
  select.skip = skipped;
  steps.push_back(std::move(select));

  ScriptedPlayer::Step move = GestureStep(
      "press move", [] { return PressAction(game::BuildViewModel::BuildActionType::Move); },
      WithinFrames(kBuildStepFrames, "the campfire in placement",
                   [](const SpUserWrapper& user) -> BuildStepRule {
                     const ShownMember editing =
                         ReadMember(kGroundWindow, BuildMember("IsEditingMode"));
                     if (auto unshown = BuildStepUnshown(editing)) return *unshown;
                     if (*editing.value != "false" ||
                         !ActionRow(game::BuildViewModel::BuildActionType::Build)) {
                       return std::nullopt;
                     }
                     (void)user;
                     return "";
                   }));
  move.skip = skipped;
  steps.push_back(std::move(move));

  auto moveCell = std::make_shared<std::shared_ptr<game::SceneObjectPlace>>();
  auto movedTo = std::make_shared<std::string>();
  ScriptedPlayer::Step pointMove =
      GestureStep("point at another free cell", PointAt(moveCell, FreeCellForTheCampfire),
                  ShowsBuildAt(moveCell, movedTo, "point at another free cell"));
  pointMove.skip = skipped;
  pointMove.detail = movedTo;
  steps.push_back(std::move(pointMove));

  ScriptedPlayer::Step moved = AnsweredGestureStep(
      "move the campfire", [] { return PressAction(game::BuildViewModel::BuildActionType::Build); },
      [moveCell, campfireId](const SpUserWrapper& user) -> BuildStepRule {
        const auto campfire = CampfireAt(user, **moveCell);
        if (!campfire) return std::nullopt;
        if (campfire->Id != *campfireId) return "another campfire stands at the cell";
        return "";
      });
  moved.skip = skipped;
  steps.push_back(std::move(moved));

  // Collected back into the furniture storage, so that the next run places it again.
  auto stored = std::make_shared<int32_t>(0);
  ScriptedPlayer::Step collect = AnsweredGestureStep(
      "collect the campfire",
      [stored]() -> Gesture {
        const std::optional<int32_t> units = ReadPlayer(CampfiresToPlace);
        if (!units) return {"the model is busy", true};
        *stored = *units;
        return PressAction(game::BuildViewModel::BuildActionType::Collect);
      },
      [stored, campfireId](const SpUserWrapper& user) -> BuildStepRule {
        const game::ISpSceneWrapperReadonly* scene = BuildStepScene(user);
        if (!scene || scene->Object(*campfireId) || CampfiresToPlace(user) != *stored + 1) {
          return std::nullopt;
        }
        return "";
      });
  collect.skip = skipped;
  steps.push_back(std::move(collect));
}

}  // namespace

void AddBuildModeSteps(std::vector<ScriptedPlayer::Step>& steps) {
  auto entered = std::make_shared<std::string>();
  ScriptedPlayer::Step enter = GestureStep(
      "enter build mode", [] { return PressMember(kHudWindow, "OnConstruct"); },
      [entered](const SpUserWrapper& user) -> BuildStepRule {
        if (BuildModeOn(user) != true) return std::nullopt;
        const ShownMember mode = ReadMember(kHudWindow, "Mode");
        if (std::optional<BuildStepRule> unshown = BuildStepUnshown(mode)) return *unshown;
        if (*mode.value != std::to_string(static_cast<int32_t>(game::HudMode::Build))) {
          return std::nullopt;
        }
        const int32_t items = ShownRows(kHudWindow, kBuildStepCatalogue);
        if (items < 1) return std::nullopt;
        *entered = "enter build mode: " + std::to_string(items) + " catalogue cells";
        return "";
      });
  enter.skip = [](const SpUserWrapper& user) -> std::optional<std::string> {
    const game::ISpScenesWrapperReadonly* scenes = user.Scenes();
    if (!scenes || !scenes->IsSectorCurrent()) return "the player is not in its own sector";
    return std::nullopt;
  };
  enter.detail = entered;
  steps.push_back(std::move(enter));
  // The campfire first: its cell asks the pockets and backpack for its build price, which the
  // floor's takes from.
  AddCampfireSteps(steps);
  steps.push_back(GestureStep(
      "open the buildings tab",
      [] { return PressMember(kHudWindow, "BuildHudViewModel.OnBuildingClick"); },
      [](const SpUserWrapper&) -> BuildStepRule {
        return CatalogueCellIn(kBuildStepCatalogue, kBuildStepFloor) ? BuildStepRule("")
                                                                     : std::nullopt;
      }));
  AddFloorSteps(steps);
  steps.push_back(GestureStep(
      "leave build mode", [] { return PressMember(kHudWindow, "BuildHudViewModel.OnCloseClick"); },
      [](const SpUserWrapper& user) -> BuildStepRule {
        if (BuildModeOn(user) != false) return std::nullopt;
        return MemberShows(kHudWindow, "Mode",
                           std::to_string(static_cast<int32_t>(game::HudMode::Main)))(user);
      }));
}

}  // namespace apps
