// The admin scenario's steps on the inventory and scene tools the admin form opens.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/headless_client/admin_scenario_steps.h"
#include "apps/headless_client/scripted_steps.h"
#include "core/app/app.h"
#include "core/view_models/navigation/window_request.h"
#include "core/view_models/navigation/window_service.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_type_id.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/admin/admin_scenes_view_model.h"
#include "game/view_models/modules/admin/navigation/admin_form_navigation.h"

namespace apps {
namespace {

using AdminToolRule = std::optional<std::string>;

// Window names are handed to the lookups as plain strings, so the compiler does not notice a
// changed letter; a name that no longer matches its window leaves the steps on it waiting.
constexpr const char* kAdminInventoryForm = "AdminInvenoryForm";
constexpr const char* kAdminPreviewForm = "InventoryItemsPreviewForm";
constexpr const char* kAdminObjectsForm = "SceneObjectsForm";
// What the inventory search finds, typed as a developer would, in lower case.
constexpr const char* kAdminSearch = "stone";
// Tied to the search word above: the search step holds when the one row left carries this type's
// name, so the word and the type have to change together.
constexpr game::InventoryItemTypeId kAdminSearchItem = game::InventoryItemTypeId::Stone;
// The object the scene fill adds, and its cell: free in the new player's sector.
constexpr game::SceneObjectTypeId kAdminFillType = game::SceneObjectTypeId::Campfire;
// The cell is used twice, typed into the fill panel and compared with each object's place when the
// result is counted, so both uses follow these two constants.
constexpr int32_t kAdminFillX = 6;
constexpr int32_t kAdminFillY = 36;
constexpr const char* kAdminScenesForm = "AdminScenesForm";
constexpr const char* kAdminSwitchForm = "SwitchSceneForm";
// The PvE type the scenes form switches to.
constexpr game::SceneTypeId kAdminPveScene = game::SceneTypeId::PineForestF1;

// The objects of the fill's type at its cell in the player's current scene.
int32_t AdminFilledObjects(const game::SpUserWrapper& user) {
  // Each link may be missing, for instance while no scene is current. The count is then 0, which
  // the fill step's rule takes as nothing added yet.
  const game::ISpScenesWrapperReadonly* scenes = user.Scenes();
  const game::ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr;
  const game::Scene::Objects* objects = scene ? scene->Objects() : nullptr;
  if (!objects) return 0;
  int32_t count = 0;
  for (const auto& [id, object] : *objects) {
    // The null checks come before the coordinates are read, so an entry without an object or
    // without a place is passed over. An object counts when its type and both coordinates match,
    // here a Campfire at (6, 36).
    if (object && object->TypeId == kAdminFillType && object->Place &&
        static_cast<int32_t>(object->Place->X()) == kAdminFillX &&
        static_cast<int32_t>(object->Place->Y()) == kAdminFillY) {
      ++count;
    }
  }
  return count;
}

// Whether the single-form service holds the window of that name (the switch screen, a console
// window without a view model).
bool AdminSingleFormOpen(const std::string& window) {
  const auto forms = core::App::Get<core::ISingleFormService>();
  if (!forms) return false;
  for (const auto& request : forms->Chain()) {
    // An entry whose Id is unset is passed over even if its name matches.
    if (request && request->Id() && request->Name() == window) return true;
  }
  return false;
}

// A step that holds once the window's string member shows a text other than `not` (none: any
// text), the text worded on its line after `name`.
ScriptedPlayer::Rule AdminShowsText(const std::string& window, const std::string& path,
                                    const std::shared_ptr<std::string>& detail,
                                    const std::string& name,
                                    const std::optional<std::string>& not_) {
  // Captured by value: the rule runs long after this call has returned, so it needs its own copies
  // of the strings. The copy of `detail` still points to the text the caller gave to the step.
  return [=](const game::SpUserWrapper&) -> AdminToolRule {
    const std::optional<std::string> text = AdminShownText(window, path);
    // With `not_` empty the last comparison is false for a text that is present, so whatever
    // non-empty text appears will do. With `not_` set to "Player", the rule waits while "Player"
    // is shown and holds on another name.
    if (!text || text->empty() || text == not_) return std::nullopt;
    *detail = name + ": \"" + *text + "\"";
    return "";
  };
}

}  // namespace

// Expects the admin form to be open, since the first step presses one of its buttons. The steps
// run after this function has returned, so what they pass to one another lives in shared pointers
// and not in locals.
std::vector<ScriptedPlayer::Step> AdminInventorySteps() {
  std::vector<ScriptedPlayer::Step> steps;
  steps.push_back(GestureStep(
      "open the admin inventory", [] { return PressAdminButton("Add inventory items"); },
      [](const game::SpUserWrapper&) -> AdminToolRule {
        // A rule answers nullopt to keep waiting and an empty string once the step holds; a text,
        // as in the buying step, tells what went wrong. At least one row is required here because
        // the later steps work on Items[0].
        return ShownRows(kAdminInventoryForm, "Items") > 0 ? AdminToolRule("") : std::nullopt;
      }));
  auto found = std::make_shared<std::string>();
  ScriptedPlayer::Step search = WriteStep(
      "type a search", kAdminInventoryForm, "SearchFilter",
      std::optional<std::string>(kAdminSearch),
      [found](const game::SpUserWrapper&) -> AdminToolRule {
        const int32_t rows = ShownRows(kAdminInventoryForm, "Items");
        const std::optional<std::string> first =
            AdminShownText(kAdminInventoryForm, "Items[0].Name");
        // Waiting for exactly one row keeps the step from holding on the unfiltered list. A
        // missing name compares unequal to the expected one, so `first` has a value in the lines
        // below.
        if (rows != 1 || first != game::ToString(kAdminSearchItem)) return std::nullopt;
        *found = "type a search: \"" + std::string(kAdminSearch) + "\" finds \"" + *first + "\"";
        return "";
      });
  // The step and its rule share this string: the rule fills it on holding, and the step's line
  // shows it.
  search.detail = found;
  steps.push_back(std::move(search));
  // The count starts at 1, so one press gives 2 and the next gives 3. Waiting for each value
  // before the next press ties every press to its own effect.
  steps.push_back(PressStep("raise the count to 2", kAdminInventoryForm, "Items[0].Increment",
                            MemberShows(kAdminInventoryForm, "Items[0].Count", "2")));
  steps.push_back(PressStep("raise the count to 3", kAdminInventoryForm, "Items[0].Increment",
                            MemberShows(kAdminInventoryForm, "Items[0].Count", "3")));
  // Three more in the pockets and the bag, and the count back at 1 once the request is done.
  auto carried = std::make_shared<std::optional<int32_t>>();
  auto bought = std::make_shared<std::string>();
  ScriptedPlayer::Step buy = GestureStep(
      "buy three",
      [carried]() -> Gesture {
        // The units are read before the press, since a later reading could already include the
        // purchase and the expected difference of 3 would be wrong.
        const std::optional<int32_t> units = ReadPlayer(
            [](const game::SpUserWrapper& user) { return UnitsCarried(user, kAdminSearchItem); });
        // The `true` goes with a problem that may pass, such as a busy model or a window that is
        // not open yet.
        if (!units) return {"the model is busy", true};
        *carried = *units;
        return PressMember(kAdminInventoryForm, "Items[0].Buy");
      },
      [carried, bought](const game::SpUserWrapper& user) -> AdminToolRule {
        const int32_t units = UnitsCarried(user, kAdminSearchItem);
        const ShownMember count = ReadMember(kAdminInventoryForm, "Items[0].Count");
        // Both effects must be there. Starting from 5 units, 7 carried keeps waiting, and so does
        // 8 while the form still shows 3; 8 with the count at "1" holds.
        if (units < **carried + 3 || count.value != "1") return std::nullopt;
        // More than three is reported as a problem instead of being waited out: from 5 units, 9
        // carried gives "4 more, not 3".
        if (units != **carried + 3) {
          return "the player carries " + std::to_string(units - **carried) + " more, not 3";
        }
        *bought = "buy three: " + std::to_string(**carried) + " to " + std::to_string(units) +
                  " carried, the count back at 1";
        return "";
      });
  buy.detail = bought;
  steps.push_back(std::move(buy));
  steps.push_back(PressStep("close the admin inventory", kAdminInventoryForm, "Close",
                            WindowClosed(kAdminInventoryForm)));
  return steps;
}

std::vector<ScriptedPlayer::Step> AdminItemPreviewSteps() {
  std::vector<ScriptedPlayer::Step> steps;
  steps.push_back(GestureStep(
      "open the item preview", [] { return PressAdminButton("Open test inventory items form"); },
      [](const game::SpUserWrapper&) -> AdminToolRule {
        // An empty list is not enough, as the item put on later is Items[0].
        return ShownRows(kAdminPreviewForm, "Items") > 0 ? AdminToolRule("") : std::nullopt;
      }));
  auto filtered = std::make_shared<std::string>();
  ScriptedPlayer::Step filter = PressStep(
      "filter by a slot", kAdminPreviewForm, "EquipmentFilters.FilterBySlotType[0].Select",
      [filtered](const game::SpUserWrapper&) -> AdminToolRule {
        const ShownMember selected =
            ReadMember(kAdminPreviewForm, "EquipmentFilters.FilterBySlotType[0].IsSelected");
        const int32_t rows = ShownRows(kAdminPreviewForm, "Items");
        // The slot must show as selected and its filtered list must have a row left, because the
        // next step presses the first item of that list.
        if (selected.value != "true" || rows <= 0) return std::nullopt;
        *filtered = "filter by a slot: \"" +
                    AdminShownText(kAdminPreviewForm, "EquipmentFilters.FilterBySlotType[0].Name")
                        .value_or("") +
                    "\", " + std::to_string(rows) + " items";
        return "";
      });
  filter.detail = filtered;
  steps.push_back(std::move(filter));
  auto worn = std::make_shared<std::string>();
  // The item goes into the slot panel's slot of its kind (and onto the figure where it shows).
  ScriptedPlayer::Step putOn = PressStep(
      "put an item on", kAdminPreviewForm, "Items[0].OnSelectItem",
      [worn](const game::SpUserWrapper&) -> AdminToolRule {
        // These names serve as member names under EquipmentInfo and as the wording of the step's
        // line. An item that lands in a slot not listed here would leave the step waiting.
        static constexpr const char* kSlots[] = {"Hands", "Weapon", "Belt", "Backpack",
                                                 "Head",  "Body",   "Legs", "Feet"};
        const ShownMember item = ReadMember(kAdminPreviewForm, "Items[0].TypeId");
        // Type 0 is turned away first; otherwise it would match a slot that also shows 0 and the
        // step would hold with nothing put on.
        if (!item.value || *item.value == "0") return std::nullopt;
        for (const char* slot : kSlots) {
          const ShownMember shown =
              ReadMember(kAdminPreviewForm, std::string("EquipmentInfo.") + slot + ".TypeId");
          if (shown.value != item.value) continue;
          *worn =
              "put an item on: " + AdminShownText(kAdminPreviewForm, "Items[0].Name").value_or("") +
              " in the " + slot + " slot";
          return "";
        }
        return std::nullopt;
      });
  putOn.detail = worn;
  steps.push_back(std::move(putOn));
  steps.push_back(PressStep("close the item preview", kAdminPreviewForm, "Close",
                            WindowClosed(kAdminPreviewForm)));
  return steps;
}

std::vector<ScriptedPlayer::Step> AdminSceneObjectsSteps() {
  std::vector<ScriptedPlayer::Step> steps;
  auto opened = std::make_shared<std::string>();
  ScriptedPlayer::Step open = GestureStep(
      "open the scene objects", [] { return PressAdminButton("Open form Scene Object Types"); },
      AdminShowsText(kAdminObjectsForm, "Name", opened, "open the scene objects", std::nullopt));
  open.detail = opened;
  steps.push_back(std::move(open));
  auto back = std::make_shared<std::string>();
  // The rule compares with the fixed name "Player", not with the name noted by the opening step,
  // so it relies on the browser opening on that type.
  ScriptedPlayer::Step previous =
      PressStep("step back", kAdminObjectsForm, "OnPreviousClick",
                AdminShowsText(kAdminObjectsForm, "Name", back, "step back", "Player"));
  previous.detail = back;
  steps.push_back(std::move(previous));
  // MemberShows expects a string member in quotes, unlike the bare "2" and "3" of the inventory's
  // counts. AdminShownText gives the text without them.
  steps.push_back(WriteStep("type a type's name", kAdminObjectsForm, "InputTypeId",
                            std::optional<std::string>("player"),
                            MemberShows(kAdminObjectsForm, "InputTypeId", "\"player\"")));
  // Brings the browser back to "Player", the starting point that the forward step's rule needs:
  // without it, the name left by the step back would already satisfy that rule.
  steps.push_back(PressStep("search for it", kAdminObjectsForm, "OnSearchClick",
                            MemberShows(kAdminObjectsForm, "Name", "\"Player\"")));
  auto forward = std::make_shared<std::string>();
  ScriptedPlayer::Step next =
      PressStep("step forward", kAdminObjectsForm, "OnNextClick",
                AdminShowsText(kAdminObjectsForm, "Name", forward, "step forward", "Player"));
  next.detail = forward;
  steps.push_back(std::move(next));
  steps.push_back(PressStep("close the scene objects", kAdminObjectsForm, "Close",
                            WindowClosed(kAdminObjectsForm)));
  return steps;
}

std::vector<ScriptedPlayer::Step> AdminSceneFillSteps() {
  std::vector<ScriptedPlayer::Step> steps;
  // Builds the write and its check from one value, so 36 typed has to show as "36" before the next
  // field is filled.
  const auto typed = [](const char* name, const char* path, int32_t value) {
    return WriteStep(name, kAdminForm, path, value,
                     MemberShows(kAdminForm, path, std::to_string(value)));
  };
  steps.push_back(typed("type the fill's object", "SceneFillViewModel.TypeId",
                        static_cast<int32_t>(kAdminFillType)));
  steps.push_back(typed("type the fill's column", "SceneFillViewModel.XPos", kAdminFillX));
  steps.push_back(typed("type the fill's row", "SceneFillViewModel.YPos", kAdminFillY));
  auto before = std::make_shared<std::optional<int32_t>>();
  auto added = std::make_shared<std::string>();
  ScriptedPlayer::Step fill = GestureStep(
      "fill the scene",
      [before]() -> Gesture {
        // The same function counts before and after the press, so an object already standing on
        // the cell is part of the baseline and does not pass for the added one.
        const std::optional<int32_t> count = ReadPlayer(AdminFilledObjects);
        if (!count) return {"the model is busy", true};
        *before = *count;
        return PressMember(kAdminForm, "SceneFillViewModel.AddSceneObject");
      },
      [before, added](const game::SpUserWrapper& user) -> AdminToolRule {
        const int32_t count = AdminFilledObjects(user);
        // Any rise holds, for example 0 to 1; unlike the purchase, the exact difference is not
        // checked.
        if (count <= **before) return std::nullopt;
        *added = "fill the scene: " + game::ToString(kAdminFillType) + " at (" +
                 std::to_string(kAdminFillX) + ", " + std::to_string(kAdminFillY) + "), " +
                 std::to_string(count) + " there";
        return "";
      });
  fill.detail = added;
  steps.push_back(std::move(fill));
  return steps;
}

std::vector<ScriptedPlayer::Step> AdminScenesSteps() {
  std::vector<ScriptedPlayer::Step> steps;
  steps.push_back(PressStep(
      "open the scenes", kAdminForm, "GoToScene", [](const game::SpUserWrapper&) -> AdminToolRule {
        return ShownRows(kAdminScenesForm, "Items") > 0 ? AdminToolRule("") : std::nullopt;
      }));
  // The row of the PvE type, found by its type as a developer reads the list.
  auto chosen = std::make_shared<std::string>();
  // Remembers that the switch screen was seen. It may have closed by the time the new scene is
  // current: one check sees the screen with the old scene, a later one the new scene without the
  // screen, and the step still holds.
  auto switched = std::make_shared<bool>(false);
  ScriptedPlayer::Step go = GestureStep(
      "switch to a PvE scene",
      [chosen]() -> Gesture {
        const int32_t rows = ShownRows(kAdminScenesForm, "Items");
        if (rows <= 0) return {"the window AdminScenesForm is not open", true};
        // Members are read as text, so the type's number is turned into text once for comparing
        // with the rows.
        const std::string wanted = std::to_string(static_cast<int32_t>(kAdminPveScene));
        for (int32_t i = 0; i < rows; ++i) {
          const std::string row = "Items[" + std::to_string(i) + "]";
          if (ReadMember(kAdminScenesForm, row + ".TypeId").value != wanted) continue;
          *chosen = AdminShownText(kAdminScenesForm, row + ".TypeName").value_or("");
          return PressMember(kAdminScenesForm, row + ".GoToScene");
        }
        // No `true` here: the list is open and was read to its end, so the missing type is a final
        // problem.
        return {"AdminScenesForm lists no scene of type " + wanted};
      },
      [chosen, switched](const game::SpUserWrapper& user) -> AdminToolRule {
        // The switch screen opens once the server took the switch.
        if (AdminSingleFormOpen(kAdminSwitchForm)) *switched = true;
        const game::ISpScenesWrapperReadonly* scenes = user.Scenes();
        const game::ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr;
        // The scene's type alone does not suffice; the switch screen must have been seen too, in
        // this check or an earlier one.
        if (!*switched || !scene || scene->TypeId() != kAdminPveScene) return std::nullopt;
        return "";
      });
  go.detail = std::make_shared<std::string>();
  // This reference points into the vector, so it has to be used before the next push_back, which
  // may move the elements.
  ScriptedPlayer::Step& added = steps.emplace_back(std::move(go));
  // Worded once the row is known: the type's name and the switch screen passed.
  added.check = [check = added.check, chosen,
                 line = added.detail](const game::SpUserWrapper& user) -> AdminToolRule {
    // `check` is a copy taken before the member is overwritten, so this calls the first rule and
    // not the wrapper itself. Its answer is passed on unchanged.
    AdminToolRule held = check(user);
    if (held && held->empty()) {
      *line = "switch to a PvE scene: " + *chosen + " through the switch screen, in the model";
    }
    return held;
  };
  // The switch's banner, shown once the banners queued before it have closed.
  steps.push_back(GestureStep(
      "see the new world's banner", [] { return Gesture{}; },
      [](const game::SpUserWrapper&) -> AdminToolRule {
        // Nothing is pressed in this step; it waits for the popup. The welcome text is looked for
        // inside the message, so other words around it do not matter.
        const ShownMember message = ReadMember("TopNotificationPopup", "Message");
        if (!message.value ||
            message.value->find(game::AdminSceneItemViewModel::kWelcomeText) == std::string::npos) {
          return std::nullopt;
        }
        return "";
      }));
  // Opened through its navigation, so that steps pressing the admin form's buttons can follow this
  // part.
  steps.push_back(OpenWindowStep("open the admin form in the new scene", kAdminForm,
                                 [] { std::make_shared<game::AdminFormNavigation>()->Open(); }));
  return steps;
}

}  // namespace apps
