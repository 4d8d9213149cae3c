/*
 * Builds the list of steps with which a scripted player works the inventory, chest, strongbox and
 * workshop windows, then hands the list to a `ScriptedPlayer`. A step acts through a form's view
 * model and holds once both the player's model and the form, where the step reads one, show the
 * effect. The helpers at the top read the model, turning a slot into an `InventorySlotItem` and a
 * found stack into an `InventoryPick`, whose cell path the gestures use. Steps pass what they
 * picked to later checks and skip rules through shared pointers, so their order matters. The run
 * ends by comparing model digests around a refresh of the whole state.
 */
#include "apps/headless_client/inventory_scenario.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "apps/headless_client/model_scenario.h"
#include "apps/headless_client/scripted_steps.h"
#include "apps/headless_client/scripted_windows.h"
#include "core/app/app.h"
#include "game/models/common/sound_event_id.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/inventory/main_activity_form_navigation.h"
#include "game/view_models/inventory/main_chest_form_navigation.h"
#include "platform/engine/audio_engine.h"

namespace apps {
namespace {

using game::SpUserWrapper;
using InventoryRule = std::optional<std::string>;

// These names select the window whose view model a step reads, writes or presses. The member paths
// used with them start at that view model.
constexpr const char* kInventoryForm = "MainActivityForm";
constexpr const char* kInventoryChestForm = "ChestForm";
constexpr const char* kInventorySplitPopup = "SplitItemPopup";
// Read as a number before and after the cap is put on; the wear step holds only when it has risen.
constexpr const char* kInventoryDefence = "UserEquipment.EquipmentInfo.Defense";
// The served item types the steps look for: the cap, the foods, the blueprint and the treasure
// map.
constexpr int32_t kInventoryCap = 150001;
constexpr int32_t kInventoryCheese = 50001;
constexpr int32_t kInventorySoup = 50002;
constexpr int32_t kInventoryBlueprint = 450001;
constexpr int32_t kInventoryTreasureMap = 450002;
// The camp chest's type, and where the player stands beside it.
constexpr int32_t kInventoryChestType = 400003;
constexpr double kInventoryBesideChestX = 16;
constexpr double kInventoryBesideChestY = 10;
// The locked strongbox's type, and where the player stands beside it.
constexpr int32_t kInventoryStrongboxType = 100008;
constexpr double kInventoryBesideStrongboxX = 16;
constexpr double kInventoryBesideStrongboxY = 12;
// The split popup's count: what a person sets its slider to.
constexpr int32_t kInventorySplitCount = 3;
// The main activity form's tabs: inventory, mount, craft and repair.
constexpr int32_t kInventoryFormTabs = 4;
// The camp chest's two names: each run writes the other one.
constexpr const char* kInventoryChestName = "Camp chest";
// Any current name other than this one is replaced by this one, so a chest with an unknown name
// also ends up with one of the two.
constexpr const char* kInventoryChestRename = "Scripted chest";
// The delete confirmation's text, and its first button, which deletes.
constexpr const char* kInventoryDeleteText = "The whole stack is lost for good.";

// One slot of a storage: its index, and the item it holds.
struct InventorySlotItem {
  // Stays -1 for the workshop's item, which is found by slot kind and has no index the steps could
  // use.
  int32_t index = -1;
  int32_t typeId = 0;
  int32_t count = 0;
  int32_t itemId = 0;
};

// Goes from the slot with this index to its item id, and from there to the storage's item map. A
// missing slot, an id absent from the map and a null item all give none, so callers can't tell an
// empty slot from one that has no entry.
std::optional<InventorySlotItem> InventoryItemAt(
    const game::InventoryStorageWrapperReadonly& storage, int32_t index) {
  // The list is searched for a matching `Index` because a slot's position in it is not taken to be
  // its index.
  for (const auto& slot : storage.Storage()->Slots) {
    if (!slot || slot->Index != index) continue;
    const auto item = storage.Storage()->Items.find(slot->ItemId);
    if (item == storage.Storage()->Items.end() || !item->second) return std::nullopt;
    return InventorySlotItem{index, static_cast<int32_t>(item->second->TypeId),
                             item->second->Count(), item->second->Id};
  }
  return std::nullopt;
}

// The number of the storage's slots; 0 without a storage.
int32_t InventorySize(const std::shared_ptr<const game::InventoryStorageWrapperReadonly>& storage) {
  // The size comes from the storage's type and not from its slot list. An index without an entry
  // in that list is therefore still visited by the loops below, and it counts as empty.
  return storage ? storage->Type().Size() : 0;
}

// The first slot whose item matches; none when no slot does.
std::optional<InventorySlotItem> InventoryFind(
    const std::shared_ptr<const game::InventoryStorageWrapperReadonly>& storage,
    const std::function<bool(const InventorySlotItem&)>& matches) {
  // A null storage has size 0, so the loop does not run and the storage is never dereferenced.
  // Callers may pass the result of a failed lookup straight in.
  const int32_t size = InventorySize(storage);
  for (int32_t i = 0; i < size; ++i) {
    std::optional<InventorySlotItem> item = InventoryItemAt(*storage, i);
    // Indexes are tried in rising order, so the match with the lowest index wins whatever order
    // the slot list has.
    if (item && matches(*item)) return item;
  }
  return std::nullopt;
}

// Gives the lowest index without an item, or none when the storage is full or null. With items at
// 0, 1 and 3 of a storage of size 5, the answer is 2.
std::optional<int32_t> InventoryFirstFree(
    const std::shared_ptr<const game::InventoryStorageWrapperReadonly>& storage) {
  const int32_t size = InventorySize(storage);
  for (int32_t i = 0; i < size; ++i) {
    if (!InventoryItemAt(*storage, i)) return i;
  }
  return std::nullopt;
}

// Where a stack of the player's pockets or backpack is: the panel's cell list and the storage.
struct InventoryPick {
  // False means the pockets. Together with the item's index it names both the model slot and the
  // cell shown for it.
  bool inBackpack = false;
  InventorySlotItem item;
  std::optional<int32_t> to;  // a target slot, when the step has one
};

// Builds the member path of the cell for a pick: index 4 in the backpack gives
// "Inventory.BackpackItems[4]". This relies on cell and slot indexes being the same, which the
// opening step checks through `InventoryCellsAgree`. The path starts at the form's `Inventory`
// member, so it serves the main form and the chest form alike.
std::string InventoryCell(const InventoryPick& pick) {
  return std::string(pick.inBackpack ? "Inventory.BackpackItems[" : "Inventory.PocketItems[") +
         std::to_string(pick.item.index) + "]";
}

// Gives null when the player has no inventory. `InventoryFind`, `InventoryFirstFree` and
// `InventorySize` accept that null and treat it as a storage without slots.
std::shared_ptr<const game::InventoryStorageWrapperReadonly> InventoryStorageOf(
    const SpUserWrapper& user, bool backpack) {
  const game::IInventoryWrapperReadonly* inventory = user.Inventory();
  if (!inventory) return nullptr;
  return backpack ? inventory->Backpack() : inventory->Pockets();
}

// The first stack of the pockets, then of the backpack, that matches.
std::optional<InventoryPick> InventoryCarried(
    const SpUserWrapper& user, const std::function<bool(const InventorySlotItem&)>& matches) {
  // The pockets come first, so a matching stack there is preferred over one in the backpack, even
  // one with a lower index.
  for (const bool backpack : {false, true}) {
    if (std::optional<InventorySlotItem> item =
            InventoryFind(InventoryStorageOf(user, backpack), matches)) {
      return InventoryPick{backpack, *item, std::nullopt};
    }
  }
  return std::nullopt;
}

// Whether the slot of the pick holds `count` units of its type (0: it is empty).
bool InventoryHolds(const SpUserWrapper& user, bool backpack, int32_t index, int32_t typeId,
                    int32_t count) {
  const auto storage = InventoryStorageOf(user, backpack);
  // A missing storage answers false even for a count of 0, so that it is not mistaken for a slot
  // that has been emptied.
  if (!storage) return false;
  const std::optional<InventorySlotItem> item = InventoryItemAt(*storage, index);
  // With a count of 0 the type is ignored, which is why callers that ask for an empty slot pass 0
  // for both.
  if (count == 0) return !item;
  return item && item->typeId == typeId && item->count == count;
}

// Whether a cell shows what its slot holds: empty or not, and the type when filled.
InventoryRule InventoryCellsAgree(const SpUserWrapper& user, const std::string& window,
                                  const std::string& list, bool backpack, int32_t cells) {
  const auto storage = InventoryStorageOf(user, backpack);
  if (!storage) return "the player has no " + list;
  // The comparison stops at the shorter of the cell list and the storage. Cells shown beyond the
  // storage's size are not looked at.
  for (int32_t i = 0; i < cells && i < InventorySize(storage); ++i) {
    const std::string cell = list + "[" + std::to_string(i) + "]";
    const ShownMember empty = ReadMember(window, cell + ".IsEmpty");
    const ShownMember type = ReadMember(window, cell + ".ItemTypeId.TypeId");
    // A member that can't be read yet gives none, meaning wait. Any other read problem is returned
    // as text and becomes the step's failure.
    if (!empty.problem.empty()) return empty.later ? InventoryRule() : empty.problem;
    if (!type.problem.empty()) return type.later ? InventoryRule() : type.problem;
    const std::optional<InventorySlotItem> item = InventoryItemAt(*storage, i);
    // A cell that disagrees with its slot gives none and not an error, because the view may still
    // be catching up with the model. Values are compared as the dump prints them, so a filled slot
    // must read "false" here.
    if (*empty.value != (item ? "false" : "true")) return std::nullopt;
    if (item && *type.value != std::to_string(item->typeId)) return std::nullopt;
  }
  return "";
}

// The walk and the form's navigation both take the place from here, so the form is opened for the
// same spot the player was sent to.
std::shared_ptr<game::SceneObjectPlace> InventoryBesideChest() {
  return game::SceneObjectPlace::Create(kInventoryBesideChestX, kInventoryBesideChestY);
}

// The first object of the type in the current scene and its id; null and 0 without one.
std::pair<const game::SceneObject*, int32_t> InventoryObjectOf(const SpUserWrapper& user,
                                                               int32_t typeId) {
  // Scenes, current scene and object map are tested one after another, since any of them may be
  // null. The returned object pointer is borrowed from the scene and should not be kept from one
  // step to the next, so steps store the id instead.
  const game::ISpScenesWrapperReadonly* scenes = user.Scenes();
  const game::ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr;
  const auto* objects = scene ? scene->Objects() : nullptr;
  if (!objects) return {nullptr, 0};
  // "First" follows the map's own iteration order and says nothing about distance from the player.
  for (const auto& [id, object] : *objects) {
    if (object && static_cast<int32_t>(object->TypeId) == typeId) {
      return {object.get(), static_cast<int32_t>(id)};
    }
  }
  return {nullptr, 0};
}

// The object is looked up again on each call, so a check sees the chest as the model holds it at
// that moment.
const game::SceneObject* InventoryCampChest(const SpUserWrapper& user) {
  return InventoryObjectOf(user, kInventoryChestType).first;
}

// Gives 0 without a camp chest in the scene, which the step that opens the chest takes as its
// reason to skip.
int32_t InventoryCampChestId(const SpUserWrapper& user) {
  return InventoryObjectOf(user, kInventoryChestType).second;
}

// The storage of the current scene's first object of the type; null without one.
std::shared_ptr<const game::InventoryStorageWrapperReadonly> InventoryObjectStorage(
    const SpUserWrapper& user, int32_t typeId) {
  const game::SceneObject* object = InventoryObjectOf(user, typeId).first;
  const game::ISpScenesWrapperReadonly* scenes = user.Scenes();
  const game::ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr;
  // The scene's inventory finds a storage by the object itself, so both the object and the scene's
  // inventory must be there before the call.
  if (!object || !scene || !scene->Inventory()) return nullptr;
  return scene->Inventory()->Storage(object);
}

// Null without a camp chest, which the counting and searching helpers read as a storage with
// nothing in it.
std::shared_ptr<const game::InventoryStorageWrapperReadonly> InventoryChestStorage(
    const SpUserWrapper& user) {
  return InventoryObjectStorage(user, kInventoryChestType);
}

// The stacks in the storage's slots of the kind; 0 without a storage.
int32_t InventoryStacksIn(
    const std::shared_ptr<const game::InventoryStorageWrapperReadonly>& storage,
    game::SlotTypeId slotType) {
  if (!storage) return 0;
  int32_t stacks = 0;
  // The range can hold null entries for empty slots, so they are tested before counting. Stacks
  // are counted and not units: one stack of 5 adds 1.
  for (const auto& item : storage->Items().At(slotType)) {
    if (item) ++stacks;
  }
  return stacks;
}

// The stacks the player carries in the pockets and the backpack.
int32_t InventoryStacksCarried(const SpUserWrapper& user) {
  // Only regular slots are counted here. A missing storage adds 0, so the sum also works for a
  // player without a backpack.
  return InventoryStacksIn(InventoryStorageOf(user, false), game::SlotTypeId::Regular) +
         InventoryStacksIn(InventoryStorageOf(user, true), game::SlotTypeId::Regular);
}

// Whether the strongbox of the scene is open; none without one.
std::optional<bool> InventoryStrongboxOpened(const SpUserWrapper& user) {
  const game::SceneObject* box = InventoryObjectOf(user, kInventoryStrongboxType).first;
  // A missing box and missing treasure data both give none. That keeps "nothing to open" apart
  // from "still closed", and the strongbox steps give a different skip reason for each.
  if (!box || !box->TreasureInfo) return std::nullopt;
  return box->TreasureInfo->IsOpened;
}

// Each link down to the chest's data is tested, and a missing one gives an empty name.
std::string InventoryChestNameOf(const SpUserWrapper& user) {
  const game::SceneObject* chest = InventoryCampChest(user);
  return chest && chest->BuildingInfo && chest->BuildingInfo->ChestInfo
             ? chest->BuildingInfo->ChestInfo->Name
             : std::string();
}

// A gesture whose cells the model names when it starts: `pick` reads them (none: the model is
// busy, or nothing to act on, which `act` hears as a null pick), `act` pushes it.
ScriptedPlayer::Step InventoryGesture(
    std::string name, const std::shared_ptr<std::optional<InventoryPick>>& picked,
    std::function<std::optional<InventoryPick>(const SpUserWrapper&)> pick,
    std::function<Gesture(const InventoryPick&)> act,
    std::function<InventoryRule(const SpUserWrapper&, const InventoryPick&)> check) {
  // The gesture and the check run at different times, so they share the pick through `picked`.
  // Later steps read the same pointer to learn whether anything was picked, which makes it the
  // link between a selection and the button press after it.
  return GestureStep(
      std::move(name),
      [picked, pick = std::move(pick), act = std::move(act)]() -> Gesture {
        // The outer optional is none while the model can't be read, which is worth another try.
        // The inner one is none when the model was read but held nothing suitable, and the gesture
        // then ends without the flag for trying later. `act` runs only with a real pick, after it
        // has been stored.
        std::optional<std::optional<InventoryPick>> found = ReadPlayer(pick);
        if (!found) return {"the model is busy", true};
        if (!*found) return {"nothing to act on"};
        *picked = **found;
        return act(**found);
      },
      [picked, check = std::move(check)](const SpUserWrapper& user) -> InventoryRule {
        // Guards the dereference below in case the check runs without a stored pick.
        if (!*picked) return "nothing was picked";
        return check(user, **picked);
      });
}

// What a skip rule answers when no carried stack matches.
ScriptedPlayer::Rule InventoryNeeds(std::function<bool(const InventorySlotItem&)> matches,
                                    std::string why) {
  // The rule owns its copies of the matcher and the text, because it is called long after this
  // function has returned. In a skip rule none means the step runs and a text is the reason to
  // skip it, whereas in a check none means wait.
  return [matches = std::move(matches),
          why = std::move(why)](const SpUserWrapper& user) -> std::optional<std::string> {
    // The stacks are searched when the rule is asked and not when the step list is built, so
    // changes made by earlier steps count.
    if (InventoryCarried(user, matches)) return std::nullopt;
    return why;
  };
}

// Used both to pick the food and to decide the skip, so the two can't disagree about what counts
// as food.
bool InventoryIsFood(const InventorySlotItem& item) {
  return item.typeId == kInventoryCheese || item.typeId == kInventorySoup;
}

// The calls the host's audio engine has recorded; 0 without a host.
size_t InventoryAudioCalls() {
  // The cast gives null both when there is no engine and when the engine is of another kind.
  // Either way there are no recorded calls to count.
  auto* engine =
      dynamic_cast<platform::engine::LinuxAudioEngine*>(platform::engine::CurrentAudioEngine());
  return engine ? engine->Calls().size() : 0;
}

// The engine's answer to the first post of the sound event among the calls recorded from `from`
// on ("Success"); none while none was posted.
std::optional<std::string> InventorySoundPosted(size_t from, std::string_view eventName) {
  auto* engine =
      dynamic_cast<platform::engine::LinuxAudioEngine*>(platform::engine::CurrentAudioEngine());
  if (!engine) return std::nullopt;
  const auto& calls = engine->Calls();
  // `from` is the number of calls recorded before the gesture, so it is also the index of the
  // first new one. With 12 calls recorded earlier the search starts at index 12, and an older post
  // of the same sound is not mistaken for this one.
  for (size_t i = from; i < calls.size(); ++i) {
    if (calls[i].op == "PostEvent" && calls[i].name == eventName) {
      // The result is passed on as text whatever it is. The wear step waits for a post to appear
      // and prints this text in its detail.
      return std::string(platform::engine::ToString(calls[i].result));
    }
  }
  return std::nullopt;
}

// A member's number as the dump shows it; none while it cannot be read as one.
std::optional<double> InventoryNumber(const std::string& window, const std::string& path) {
  const ShownMember shown = ReadMember(window, path);
  if (!shown.value) return std::nullopt;
  try {
    // `std::stod` throws when the text does not begin with a number or the number is out of range.
    // Both exceptions derive from `std::exception` and become none, so callers treat such a text
    // like a value that is not shown yet.
    return std::stod(*shown.value);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// An item used from the pockets or backpack by its button: selected (the button reading
// `buttonText`), then pressed; the item leaves the slot. Skipped with `why` when none is carried.
void AddInventoryUse(std::vector<ScriptedPlayer::Step>& steps, int32_t typeId,
                     const std::string& what, const std::string& buttonText,
                     const std::string& why) {
  // The same matcher picks the stack and decides the skip, and it is captured by value because the
  // steps outlive this call.
  const auto matches = [typeId](const InventorySlotItem& item) { return item.typeId == typeId; };
  // Filled by the select step and read by the use step's check and skip rule.
  auto used = std::make_shared<std::optional<InventoryPick>>();
  ScriptedPlayer::Step select = InventoryGesture(
      "select the " + what, used,
      [matches](const SpUserWrapper& user) { return InventoryCarried(user, matches); },
      [](const InventoryPick& pick) { return TapCell(kInventoryForm, InventoryCell(pick)); },
      [buttonText](const SpUserWrapper&, const InventoryPick&) -> InventoryRule {
        const ShownMember text = ReadMember(kInventoryForm, "Inventory.UseButtonText");
        const ShownMember can = ReadMember(kInventoryForm, "Inventory.CanApplyItem");
        if (!text.problem.empty()) return text.problem;
        if (!can.problem.empty()) return can.problem;
        // Strings are printed in quotes, so the expected text is wrapped in them: `Learn` is
        // compared as "\"Learn\"". The button must also be enabled, or the press in the next step
        // would come too early.
        return *text.value == "\"" + buttonText + "\"" && *can.value == "true" ? InventoryRule("")
                                                                               : std::nullopt;
      });
  select.skip = InventoryNeeds(matches, why);
  steps.push_back(std::move(select));
  ScriptedPlayer::Step use =
      AnsweredPressStep("use the " + what, kInventoryForm, "Inventory.OnApplyClick",
                        [used](const SpUserWrapper& user) -> InventoryRule {
                          if (!*used) return "nothing was selected";
                          const InventoryPick& item = **used;
                          // The step waits while the slot still holds the same type with the same
                          // count. A stack of 3 that falls to 2 counts as used, just like a single
                          // item that leaves its slot empty.
                          if (InventoryHolds(user, item.inBackpack, item.item.index,
                                             item.item.typeId, item.item.count)) {
                            return std::nullopt;
                          }
                          return "";
                        });
  // Asks whether the select step picked something and not whether the item is carried now. When
  // the selection was skipped the pick is still empty, and the press is skipped with the same
  // reason.
  use.skip = [used, why](const SpUserWrapper&) -> std::optional<std::string> {
    if (*used) return std::nullopt;
    return why;
  };
  steps.push_back(std::move(use));
}

// A stack to divide, selected: its cell shows the selection and the divide button is enabled.
InventoryRule InventoryDivisible(const SpUserWrapper&, const InventoryPick& pick) {
  // Both conditions are needed before the divide button is pressed: the selection must be on this
  // very cell, and the form must allow the division. The pair and the larger stack share this
  // check.
  const ShownMember selected = ReadMember(kInventoryForm, InventoryCell(pick) + ".IsSelected");
  const ShownMember divide = ReadMember(kInventoryForm, "Inventory.CanDivideItem");
  if (!selected.problem.empty()) return selected.problem;
  if (!divide.problem.empty()) return divide.problem;
  return *selected.value == "true" && *divide.value == "true" ? InventoryRule("") : std::nullopt;
}

// A stack of more than 3 divided through the split popup: selected, the divide button pressed,
// the popup's slider set and its divide button pressed; the part lands in a free slot.
void AddInventorySplit(std::vector<ScriptedPlayer::Step>& steps) {
  // Strictly more than the split count, so that something stays in the source slot: a stack of 4
  // leaves 1 behind and parts off 3.
  const auto isLarge = [](const InventorySlotItem& item) {
    return item.count > kInventorySplitCount;
  };
  auto large = std::make_shared<std::optional<InventoryPick>>();
  ScriptedPlayer::Step select = InventoryGesture(
      "select a stack of more than 3", large,
      [isLarge](const SpUserWrapper& user) { return InventoryCarried(user, isLarge); },
      [](const InventoryPick& pick) { return TapCell(kInventoryForm, InventoryCell(pick)); },
      InventoryDivisible);
  select.skip = InventoryNeeds(isLarge, "no stack of more than 3");
  steps.push_back(std::move(select));
  // One rule serves the three steps after the selection. It reads the stored pick, because
  // searching the stacks again after the division could give another answer than the selection
  // got.
  const auto noLarge = [large](const SpUserWrapper&) -> std::optional<std::string> {
    if (*large) return std::nullopt;
    return "no stack of more than 3";
  };
  // Holds as soon as the popup has a view model, since the next step writes to that view model.
  ScriptedPlayer::Step popup =
      PressStep("divide it in the split popup", kInventoryForm, "Inventory.OnDivideClick",
                [](const SpUserWrapper&) -> InventoryRule {
                  return WindowViewModel(kInventorySplitPopup) ? InventoryRule("") : std::nullopt;
                });
  popup.skip = noLarge;
  steps.push_back(std::move(popup));
  // The written value is confirmed through another member, `BeStackCount`, so the divide button is
  // not pressed before the popup has worked out the new count.
  ScriptedPlayer::Step slide = WriteStep(
      "set the split count", kInventorySplitPopup, "SplitCount", kInventorySplitCount,
      MemberShows(kInventorySplitPopup, "BeStackCount", std::to_string(kInventorySplitCount)));
  slide.skip = noLarge;
  steps.push_back(std::move(slide));
  ScriptedPlayer::Step split =
      PressStep("press the popup's divide", kInventorySplitPopup, "OnDevideClick",
                [large](const SpUserWrapper& user) -> InventoryRule {
                  if (!*large) return "nothing was selected";
                  const InventoryPick& from = **large;
                  // The source slot must keep its type with 3 units fewer: a stack of 5 has to
                  // read 2. Until it does, the step waits.
                  if (!InventoryHolds(user, from.inBackpack, from.item.index, from.item.typeId,
                                      from.item.count - kInventorySplitCount)) {
                    return std::nullopt;
                  }
                  // The part's slot is not known beforehand, so it is searched for among the
                  // carried stacks by type and by a count of exactly 3.
                  const bool parted = InventoryCarried(user, [&](const InventorySlotItem& item) {
                                        return item.typeId == from.item.typeId &&
                                               item.count == kInventorySplitCount;
                                      }).has_value();
                  // The popup must be gone as well, because the steps that follow press buttons on
                  // the form beneath it.
                  if (!parted || WindowViewModel(kInventorySplitPopup)) return std::nullopt;
                  return "";
                });
  split.skip = noLarge;
  steps.push_back(std::move(split));
}

// Closes the chest form by its Close unless a take-all closed it already.
ScriptedPlayer::Step InventoryCloseChestStep() {
  // Used after both take-alls. The form may or may not still be open by then, and the step ends
  // with it closed in either case.
  return GestureStep(
      "close the chest form",
      []() -> Gesture {
        // An empty gesture reports no problem, so with the form already gone there is nothing to
        // press and the check can hold at once.
        if (!WindowViewModel(kInventoryChestForm)) return {};
        return PressMember(kInventoryChestForm, "Close");
      },
      WindowClosed(kInventoryChestForm));
}

// Put all from the pockets and backpack into the open chest, then take all back: the chest's
// regular slots empty, and the form closes on its own (else by its Close).
void AddInventoryPutAndTakeAll(std::vector<ScriptedPlayer::Step>& steps) {
  struct InventoryBefore {
    // Stacks carried before the put, which the check compares with the number carried afterwards.
    int32_t stacks = 0;
    // Starts from the player's revision before the press, so that the check can tell when the
    // server's answer has arrived.
    ServerAnswer answer;
  };
  auto carried = std::make_shared<InventoryBefore>();
  steps.push_back(GestureStep(
      "put all into the chest",
      [carried]() -> Gesture {
        const ShownMember can = ReadMember(kInventoryChestForm, "Inventory.CanPutAll");
        // A member that can't be read passes on its own problem and its own flag for trying later,
        // so the gesture is repeated only where waiting can help.
        if (!can.value) return {can.problem, can.later};
        if (*can.value != "true") return {"put all is not enabled yet", true};
        // Count and revision are taken in one read, so both describe the same state of the model.
        // With two reads a merge could fall between them.
        std::optional<InventoryBefore> before = ReadPlayer([](const SpUserWrapper& user) {
          return InventoryBefore{InventoryStacksCarried(user), {user.Revision(), false}};
        });
        if (!before) return {"the model is busy", true};
        *carried = *before;
        return PressMember(kInventoryChestForm, "Inventory.OnPutAllClick");
      },
      [carried](const SpUserWrapper& user) -> InventoryRule {
        // The server's answer is settled first: none means it is still awaited and a text is a
        // failure. Both are returned unchanged before the stacks are compared.
        InventoryRule answered = ServerAnswered(carried->answer, user);
        if (!answered || !answered->empty()) return answered;
        // Fewer stacks than before is enough. Going from 9 to 2 holds too, so the step does not
        // depend on the chest having room for everything.
        return InventoryStacksCarried(user) < carried->stacks ? InventoryRule("") : std::nullopt;
      }));
  // A take-all that empties the chest's regular slots closes the form once the server took it.
  steps.push_back(AnsweredPressStep(
      "take all from the chest", kInventoryChestForm, "ChestTab.OnTakeClick",
      [](const SpUserWrapper& user) -> InventoryRule {
        // Only regular slots have to be empty, and the count is also 0 when the storage can't be
        // found.
        if (InventoryStacksIn(InventoryChestStorage(user), game::SlotTypeId::Regular) > 0) {
          return std::nullopt;
        }
        // The emptied chest is not enough: the window must have closed too, so that the closing
        // step after it finds a settled state.
        return WindowViewModel(kInventoryChestForm) ? InventoryRule() : InventoryRule("");
      }));
  steps.push_back(InventoryCloseChestStep());
}

// The locked strongbox: walked to, opened at its storage, its keys put into its keyholes by put
// all, opened by its button, its loot taken by take all. Only while it is locked.
void AddInventoryStrongbox(std::vector<ScriptedPlayer::Step>& steps) {
  // A skip rule, so its result reads the other way round from its name: none means the box is
  // there and still locked, and a text says why its steps are left out.
  const auto locked = [](const SpUserWrapper& user) -> std::optional<std::string> {
    const std::optional<bool> opened = InventoryStrongboxOpened(user);
    if (!opened) return "no strongbox in the scene";
    if (*opened) return "the treasure is open";
    return std::nullopt;
  };
  // Shared by the walk and the navigation, as with the camp chest, so both use one place.
  const auto besideStrongbox = [] {
    return game::SceneObjectPlace::Create(kInventoryBesideStrongboxX, kInventoryBesideStrongboxY);
  };
  ScriptedPlayer::Step walk = WalkStep("walk to the strongbox", besideStrongbox);
  walk.skip = locked;
  steps.push_back(std::move(walk));
  // Still 0 while the steps are being built, because the scene is known only during the run. The
  // open step's skip rule fills it in before the form is opened.
  auto boxId = std::make_shared<int32_t>(0);
  ScriptedPlayer::Step open = OpenWindowStep(
      "open the strongbox", kInventoryChestForm,
      [boxId, besideStrongbox] {
        std::make_shared<game::MainChestFormNavigation>(*boxId, besideStrongbox(),
                                                        game::ChestTabs::ChestStorage)
            ->Open();
      },
      [](const SpUserWrapper&) -> InventoryRule {
        const ShownMember isLocked = ReadMember(kInventoryChestForm, "ChestTab.IsLockedChest");
        const ShownMember needed =
            ReadMember(kInventoryChestForm, "ChestTab.LockedChest.KeysNeededCount");
        // The lock state and the number of keys are read separately, and each can ask for a wait
        // or report its own problem before the values are compared.
        if (!isLocked.value) return isLocked.later ? InventoryRule() : isLocked.problem;
        if (!needed.value) return needed.later ? InventoryRule() : needed.problem;
        // The step expects a strongbox with exactly two keyholes: the number asked for and the
        // list of key slots must both say 2. Another number keeps the step waiting.
        if (*isLocked.value != "true" || *needed.value != "2") return std::nullopt;
        return ShownRows(kInventoryChestForm, "ChestTab.LockedChest.KeysSlots") == 2
                   ? InventoryRule("")
                   : std::nullopt;
      });
  // Whether this run opened the form over the locked strongbox: the steps after its opening
  // follow it.
  auto opening = std::make_shared<bool>(false);
  // This skip rule also does work: when the box is locked it stores the object's id for the
  // navigation and marks the opening for the later steps. It therefore has to run before the
  // step's own action.
  open.skip = [boxId, opening, locked](const SpUserWrapper& user) -> std::optional<std::string> {
    if (std::optional<std::string> why = locked(user)) return why;
    *boxId = InventoryObjectOf(user, kInventoryStrongboxType).second;
    *opening = true;
    return std::nullopt;
  };
  // The later steps can't ask `locked` again. Once the keys have opened the box that rule would
  // answer "the treasure is open", and the loot would be skipped. The flag remembers that the box
  // was locked when this run came to it.
  const auto notOpening = [opening](const SpUserWrapper&) -> std::optional<std::string> {
    if (*opening) return std::nullopt;
    return "the treasure is open";
  };
  steps.push_back(std::move(open));
  ScriptedPlayer::Step keys = AnsweredPressStep(
      "put the keys into the keyholes", kInventoryChestForm, "Inventory.OnPutAllClick",
      [](const SpUserWrapper& user) -> InventoryRule {
        const auto box = InventoryObjectStorage(user, kInventoryStrongboxType);
        // Keys count once they lie in the storage's keyhole slots. The check wants at least one
        // there and leaves the question of enough keys to the form's `IsEnough`.
        if (InventoryStacksIn(box, game::SlotTypeId::Keyhole) == 0) return std::nullopt;
        const ShownMember enough = ReadMember(kInventoryChestForm, "ChestTab.LockedChest.IsEnough");
        if (!enough.problem.empty()) return enough.problem;
        return *enough.value == "true" ? InventoryRule("") : std::nullopt;
      });
  keys.skip = notOpening;
  steps.push_back(std::move(keys));
  ScriptedPlayer::Step unlock = AnsweredPressStep(
      "open it with the keys", kInventoryChestForm, "ChestTab.LockedChest.OpenChest",
      [](const SpUserWrapper& user) -> InventoryRule {
        // Comparing with an optional true makes a missing box and a closed one both wait. The form
        // must then also stop showing the lock, since the loot step presses a button of the
        // unlocked view.
        if (InventoryStrongboxOpened(user) != std::optional<bool>(true)) return std::nullopt;
        const ShownMember isLocked = ReadMember(kInventoryChestForm, "ChestTab.IsLockedChest");
        if (!isLocked.problem.empty()) return isLocked.problem;
        return *isLocked.value == "false" ? InventoryRule("") : std::nullopt;
      });
  unlock.skip = notOpening;
  steps.push_back(std::move(unlock));
  // The loot comes with the server's answer to the opening: the take waits for it.
  auto lootAnswer = std::make_shared<ServerAnswer>();
  ScriptedPlayer::Step loot = GestureStep(
      "take its loot",
      [lootAnswer]() -> Gesture {
        // Reads the number of loot stacks together with the revision, so the answer being waited
        // for is counted from the state in which the loot was seen.
        std::optional<std::pair<int32_t, int64_t>> loot = ReadPlayer([](const SpUserWrapper& user) {
          return std::make_pair(
              InventoryStacksIn(InventoryObjectStorage(user, kInventoryStrongboxType),
                                game::SlotTypeId::Regular),
              user.Revision());
        });
        // A busy model and an empty box are both reasons to try again. Pressing too early would
        // meet an empty storage, and the check's test for no stacks left would then prove nothing.
        if (!loot || loot->first == 0) return {"no loot yet", true};
        *lootAnswer = ServerAnswer{loot->second, false};
        return PressMember(kInventoryChestForm, "ChestTab.OnTakeClick");
      },
      [lootAnswer](const SpUserWrapper& user) -> InventoryRule {
        // As with the put-all, the server's answer must be in before the storage is judged. After
        // that the regular slots must be empty and the form closed.
        InventoryRule answered = ServerAnswered(*lootAnswer, user);
        if (!answered || !answered->empty()) return answered;
        const auto box = InventoryObjectStorage(user, kInventoryStrongboxType);
        if (InventoryStacksIn(box, game::SlotTypeId::Regular) > 0) return std::nullopt;
        return WindowViewModel(kInventoryChestForm) ? InventoryRule() : InventoryRule("");
      });
  loot.skip = notOpening;
  steps.push_back(std::move(loot));
  // The common closing step gets its own name, to be told apart from the camp chest's, and the
  // strongbox's skip rule.
  ScriptedPlayer::Step close = InventoryCloseChestStep();
  close.name = "close the strongbox";
  close.skip = notOpening;
  steps.push_back(std::move(close));
}

// The equipment panel's cells, by member name.
constexpr std::array<const char*, 8> kInventoryEquipmentCells = {
    "Hands", "Weapon", "Belt", "Backpack", "Head", "Body", "Legs", "Feet"};
// The prefix of the workshop's member paths; the steps add endings such as ".RepairItem.IsEmpty"
// to it.
constexpr const char* kInventoryWorkshop = "Repair.WorkshopInfo";

// Whether the slot holds an item worn below its type's maximum durability.
bool InventoryWornAt(const game::InventoryStorageWrapperReadonly& storage, int32_t index) {
  const auto statics = core::App::Get<game::IStaticDataService>();
  const auto item = storage.Items().OneAt(index);
  // Without the static data the maximum durability is unknown, so the item is treated as not worn,
  // just like an empty slot.
  if (!statics || !item) return false;
  const std::optional<double> percent = item->DurabilityPercent(*statics);
  // An item without a durability gives no percentage and is never worn. At 80 percent an item is
  // worn, at exactly 100 it is not.
  return percent && *percent < 100;
}

// The first worn item of the storage; none without one.
std::optional<InventorySlotItem> InventoryWornIn(
    const std::shared_ptr<const game::InventoryStorageWrapperReadonly>& storage) {
  const int32_t size = InventorySize(storage);
  for (int32_t i = 0; i < size; ++i) {
    // The wear is tested on the storage's own item, which has the durability. The plain slot
    // record is built afterwards for the one that matches.
    if (InventoryWornAt(*storage, i)) return InventoryItemAt(*storage, i);
  }
  return std::nullopt;
}

// The first worn item of the pockets, then of the backpack.
std::optional<InventoryPick> InventoryWornCarried(const SpUserWrapper& user) {
  // The same order as `InventoryCarried`, so a worn item in the pockets goes into the workshop
  // before one in the backpack.
  for (const bool backpack : {false, true}) {
    if (std::optional<InventorySlotItem> item =
            InventoryWornIn(InventoryStorageOf(user, backpack))) {
      return InventoryPick{backpack, *item, std::nullopt};
    }
  }
  return std::nullopt;
}

// Null without an inventory. The three readers below turn that into none or 0.
std::shared_ptr<const game::InventoryStorageWrapperReadonly> InventoryWorkshopOf(
    const SpUserWrapper& user) {
  return user.Inventory() ? user.Inventory()->Workshop() : nullptr;
}

// The item waiting in the workshop's item slot (its first regular slot); none when it is empty.
std::optional<InventorySlotItem> InventoryWorkshopItem(const SpUserWrapper& user) {
  const auto workshop = InventoryWorkshopOf(user);
  if (!workshop) return std::nullopt;
  // The workshop's slots are told apart by kind: the item to repair is in the regular one and the
  // finished item in the repair one.
  const auto item = workshop->Items().OneAt(game::SlotTypeId::Regular);
  if (!item) return std::nullopt;
  return InventorySlotItem{-1, static_cast<int32_t>(item->TypeId), item->Count(), item->Id};
}

// The repaired item in the workshop's result slot: its type and durability; none when it is
// empty.
std::optional<std::pair<int32_t, int32_t>> InventoryWorkshopResult(const SpUserWrapper& user) {
  const auto workshop = InventoryWorkshopOf(user);
  const auto item = workshop ? workshop->Items().OneAt(game::SlotTypeId::Repair) : nullptr;
  if (!item) return std::nullopt;
  // A result without a durability counts as 0. That is not above the durability noted before the
  // repair, so the repair step does not hold on it.
  const int32_t durability =
      item->EquipmentInfo && item->EquipmentInfo->Durability ? *item->EquipmentInfo->Durability : 0;
  return std::make_pair(static_cast<int32_t>(item->TypeId), durability);
}

// The durability of the item in the workshop's item slot; 0 without one or without wear.
int32_t InventoryWorkshopDurability(const SpUserWrapper& user) {
  // Reads the regular slot, before the repair starts. The value is the base that the toolbox's
  // offer and the finished item must both exceed.
  const auto workshop = InventoryWorkshopOf(user);
  const auto item = workshop ? workshop->Items().OneAt(game::SlotTypeId::Regular) : nullptr;
  return item && item->EquipmentInfo && item->EquipmentInfo->Durability
             ? *item->EquipmentInfo->Durability
             : 0;
}

// Whether the pockets or the backpack hold an item of the type. The server numbers an item anew
// wherever it puts it, so the steps follow an item by its type.
bool InventoryCarriesType(const SpUserWrapper& user, int32_t typeId) {
  // Matches by type alone, in the pockets and then the backpack, so any carried stack of the type
  // answers true.
  return InventoryCarried(user,
                          [typeId](const InventorySlotItem& item) { return item.typeId == typeId; })
      .has_value();
}

// The workshop of the repair tab: a worn piece the hero wears taken off on the inventory tab when
// the workshop's item slot is empty and nothing worn is carried (the equipment panel hands its
// gestures to the inventory tab and is not shown beside the workshop); the repair tab opened; a
// worn item put into the empty item slot by a double tap on its cell; the repair by the toolbox
// while it has power, else with crystals; the view's animation ended; the repaired item taken back
// by a double tap on the result cell.
void AddInventoryRepair(std::vector<ScriptedPlayer::Step>& steps) {
  // Skips both the taking off and the putting in when an item is already waiting in the workshop,
  // for example one left there by an earlier run. The repair then works on that item.
  const auto workshopFilled = [](const SpUserWrapper& user) -> std::optional<std::string> {
    if (InventoryWorkshopItem(user)) return "the workshop holds an item";
    return std::nullopt;
  };
  auto takenOff = std::make_shared<std::optional<InventorySlotItem>>();
  ScriptedPlayer::Step takeOff = GestureStep(
      "take a worn piece off for the workshop",
      [takenOff]() -> Gesture {
        std::optional<std::optional<InventorySlotItem>> worn =
            ReadPlayer([](const SpUserWrapper& user) {
              // A player without an inventory gives a null equipment storage, in which no worn
              // item is found.
              return InventoryWornIn(user.Inventory() ? user.Inventory()->Equipment() : nullptr);
            });
        if (!worn) return {"the model is busy", true};
        // Reached when neither the workshop, the pockets, the backpack nor the equipment offers a
        // worn item. It carries no flag for trying later.
        if (!*worn) return {"nothing worn is worn"};
        *takenOff = *worn;
        // The equipment storage gives an index, while the panel names its cells by body part. The
        // loop therefore looks for the cell that shows the worn item's type instead of converting
        // one into the other.
        for (const char* cell : kInventoryEquipmentCells) {
          const std::string path = std::string("UserEquipment.EquipmentInfo.") + cell;
          const ShownMember type = ReadMember(kInventoryForm, path + ".ItemTypeId.TypeId");
          if (!type.value) {
            // A cell that will be readable later stops the search, since it could be the right
            // one. A cell that simply has no type to show is passed over.
            if (type.later) return {type.problem, true};
            continue;
          }
          if (*type.value == std::to_string((*worn)->typeId))
            return DoubleTapCell(kInventoryForm, path);
        }
        // The model has the item but the panel does not show it yet, so the gesture is tried
        // again.
        return {"no equipment cell shows the worn " + std::to_string((*worn)->typeId), true};
      },
      [takenOff](const SpUserWrapper& user) -> InventoryRule {
        if (!*takenOff) return "nothing was taken off";
        // The piece is looked for by type and not by id, because the server gives it a new number
        // when it moves.
        return InventoryCarriesType(user, (*takenOff)->typeId) ? InventoryRule("") : std::nullopt;
      });
  // Checked in this order: a filled workshop needs nothing more, and neither does a worn item that
  // is already carried. Only when both are missing does the hero take something off.
  takeOff.skip = [workshopFilled](const SpUserWrapper& user) -> std::optional<std::string> {
    if (std::optional<std::string> why = workshopFilled(user)) return why;
    if (InventoryWornCarried(user)) return "a worn item is carried";
    return std::nullopt;
  };
  steps.push_back(std::move(takeOff));

  // The repair tab is the last of the row.
  steps.push_back(GestureStep(
      "open the repair tab",
      [] {
        const int32_t tabs = ShownRows(kInventoryForm, "Tabs");
        // Without this test an empty tab list would give the index -1. With 4 tabs shown, the one
        // pressed is `Tabs[3]`.
        if (tabs < 1) return Gesture{"no tabs shown yet", true};
        return PressMember(kInventoryForm, "Tabs[" + std::to_string(tabs - 1) + "].OnTabClick");
      },
      [](const SpUserWrapper& user) -> InventoryRule {
        const ShownMember tab = ReadMember(kInventoryForm, "SelectedTabIndex");
        if (!tab.value) return tab.later ? InventoryRule() : tab.problem;
        // The tab was pressed by its place in the row but is checked against the enum, so the step
        // waits unless the last tab really is the repair tab.
        if (*tab.value !=
            std::to_string(static_cast<int32_t>(game::MainActivityFormTabs::RepairTab))) {
          return std::nullopt;
        }
        const std::string workshop = kInventoryWorkshop;
        const ShownMember item = ReadMember(kInventoryForm, workshop + ".RepairItem.IsEmpty");
        const ShownMember toolbox = ReadMember(kInventoryForm, workshop + ".RepairSet.IsEmpty");
        const ShownMember result = ReadMember(kInventoryForm, workshop + ".ResultItem.IsEmpty");
        // Deals with the three cells at once: if one can't be read, the result already says
        // whether to wait or to fail. Past this point the values can be dereferenced.
        if (std::optional<std::optional<std::string>> unshown =
                UnshownMember({&item, &toolbox, &result})) {
          return *unshown;
        }
        // The form must agree with the model about the item slot, whether the workshop was empty
        // or already filled when the tab opened.
        const bool holds = InventoryWorkshopItem(user).has_value();
        if (*item.value != (holds ? "false" : "true")) return std::nullopt;
        // The tab counts as ready with exactly three rows of repair skills.
        return ShownRows(kInventoryForm, workshop + ".RepairSkills") == 3 ? InventoryRule("")
                                                                          : std::nullopt;
      }));

  auto put = std::make_shared<std::optional<InventoryPick>>();
  ScriptedPlayer::Step putIn = InventoryGesture(
      "put a worn item into the workshop by a double tap", put, InventoryWornCarried,
      [](const InventoryPick& pick) { return DoubleTapCell(kInventoryForm, InventoryCell(pick)); },
      [](const SpUserWrapper& user, const InventoryPick& pick) -> InventoryRule {
        // The model is checked before the form. The item in the workshop must have the type that
        // was picked, and its cell must then show as filled.
        const std::optional<InventorySlotItem> item = InventoryWorkshopItem(user);
        if (!item || item->typeId != pick.item.typeId) return std::nullopt;
        const ShownMember shown =
            ReadMember(kInventoryForm, std::string(kInventoryWorkshop) + ".RepairItem.IsEmpty");
        if (!shown.value) return shown.later ? InventoryRule() : shown.problem;
        return *shown.value == "false" ? InventoryRule("") : std::nullopt;
      });
  // The same rule as for the taking off: with an item already in the slot, a double tap on another
  // one is not wanted.
  putIn.skip = workshopFilled;
  steps.push_back(std::move(putIn));

  // The item in the slot: its type and durability before, and the words of the repair.
  struct InventoryRepair {
    int32_t typeId = 0;
    int32_t durability = 0;
  };
  // Written just before the button is pressed. The checks of the repair and of the taking back
  // both read it, because the item leaves the regular slot meanwhile.
  auto repair = std::make_shared<InventoryRepair>();
  auto repairWords = std::make_shared<std::string>();
  ScriptedPlayer::Step start = AnsweredGestureStep(
      "repair it",
      [repair, repairWords]() -> Gesture {
        // Inside the read, a workshop without an item gives an inner none, which is kept apart
        // from a busy model.
        std::optional<std::optional<InventoryRepair>> before =
            ReadPlayer([](const SpUserWrapper& user) -> std::optional<InventoryRepair> {
              const std::optional<InventorySlotItem> item = InventoryWorkshopItem(user);
              if (!item) return std::nullopt;
              return InventoryRepair{item->typeId, InventoryWorkshopDurability(user)};
            });
        if (!before) return {"the model is busy", true};
        if (!*before) return {"the workshop holds no item"};
        const std::string workshop = kInventoryWorkshop;
        const ShownMember supposed = ReadMember(kInventoryForm, workshop + ".SupposedDurability");
        const ShownMember price = ReadMember(kInventoryForm, workshop + ".RepairPrice");
        const ShownMember free =
            ReadMember(kInventoryForm, workshop + ".IsRepairForToolboxAvailable");
        const ShownMember paid =
            ReadMember(kInventoryForm, workshop + ".IsRepairForMoneyAvailable");
        // All four values are needed, for the choice or for the step's text, so the first
        // unreadable one ends the gesture with its own problem and flag.
        for (const ShownMember* shown : {&supposed, &price, &free, &paid}) {
          if (!shown->value) return {shown->problem, shown->later};
        }
        // The toolbox's repair shows the durability it gives; the paid one only its price.
        const bool withToolbox = *free.value == "true";
        // Neither button being enabled is treated as a passing state, as the form may still be
        // working out its offers.
        if (!withToolbox && *paid.value != "true") return {"neither repair is available", true};
        const std::optional<double> shown = InventoryNumber(
            kInventoryForm, workshop + (withToolbox ? ".SupposedDurability" : ".RepairPrice"));
        // Tells a finished offer from one not worked out yet. With durability 40, a toolbox offer
        // still showing 40 waits and one showing 75 goes ahead. For the paid repair a price of 0
        // waits and anything above it goes ahead.
        if (!shown || *shown <= (withToolbox ? (*before)->durability : 0)) {
          return {"the repair is not worked out yet", true};
        }
        *repair = **before;
        *repairWords = "repair it: durability " + std::to_string((*before)->durability) + " to " +
                       *supposed.value + ", price " + *price.value +
                       (withToolbox ? ", by the toolbox" : ", with crystals");
        return PressMember(kInventoryForm,
                           workshop + (withToolbox ? ".OnFreeRepairClick" : ".OnPaidRepairClick"));
      },
      [repair](const SpUserWrapper& user) -> InventoryRule {
        const std::optional<std::pair<int32_t, int32_t>> result = InventoryWorkshopResult(user);
        // The result must have the same type and a higher durability than before: from 40, a
        // result of 75 holds, while 40 or an empty slot keeps the step waiting.
        if (!result || result->first != repair->typeId || result->second <= repair->durability) {
          return std::nullopt;
        }
        const ShownMember shown =
            ReadMember(kInventoryForm, std::string(kInventoryWorkshop) + ".ResultItem.IsEmpty");
        if (!shown.value) return shown.later ? InventoryRule() : shown.problem;
        return *shown.value == "false" ? InventoryRule("") : std::nullopt;
      });
  // The detail is a shared string, still empty now and filled when the gesture runs, so it can
  // carry numbers that are not known while the list is built.
  start.detail = repairWords;
  steps.push_back(std::move(start));
  // The scenario calls the member that reports the end of the animation itself, and goes on once
  // the form no longer shows a repair in progress. The result is taken after that.
  steps.push_back(
      PressStep("end the repair's animation", kInventoryForm,
                std::string(kInventoryWorkshop) + ".OnRepairComplete",
                MemberShows(kInventoryForm, std::string(kInventoryWorkshop) + ".IsRepairInProgress",
                            "false")));
  steps.push_back(DoubleTapStep(
      "take the repaired item back by a double tap", kInventoryForm,
      std::string(kInventoryWorkshop) + ".ResultItem",
      [repair](const SpUserWrapper& user) -> InventoryRule {
        // The result slot must be empty and the type carried again. An empty slot alone would not
        // show that the item reached the player.
        if (InventoryWorkshopResult(user) || !InventoryCarriesType(user, repair->typeId)) {
          return std::nullopt;
        }
        const ShownMember shown =
            ReadMember(kInventoryForm, std::string(kInventoryWorkshop) + ".ResultItem.IsEmpty");
        if (!shown.value) return shown.later ? InventoryRule() : shown.problem;
        return *shown.value == "true" ? InventoryRule("") : std::nullopt;
      }));
}

}  // namespace

// Builds the steps in the order in which they run. What they share lives in shared pointers
// captured by the lambdas, because the steps go on using it after this function has returned.
// Since later steps build on the windows, picks and items left by earlier ones, moving a step
// means checking what it reads.
ScriptedPlayer MakeInventoryScenario(ConsoleOutput& output) {
  std::vector<ScriptedPlayer::Step> steps;
  // Popups are cleared and the whole state is taken before the first window opens, so the steps
  // start from a known screen and model.
  steps.push_back(CloseStartPopupsStep());
  steps.push_back(TakeWholeStateStep());
  // The delete confirmation is answered with its delete button, as a person confirms it.
  steps.push_back(AnswerStep({"AlertPopup", kInventoryDeleteText, "#1", 3}));

  auto opened = std::make_shared<std::string>();
  ScriptedPlayer::Step open = OpenWindowStep(
      "open the main activity form", kInventoryForm,
      [] {
        std::make_shared<game::MainActivityFormNavigation>(game::MainActivityFormTabs::InventoryTab,
                                                           std::nullopt)
            ->Open();
      },
      [opened](const SpUserWrapper& user) -> InventoryRule {
        const ShownMember tab = ReadMember(kInventoryForm, "SelectedTabIndex");
        if (!tab.value) return tab.later ? InventoryRule() : tab.problem;
        if (*tab.value != "0") return std::nullopt;
        const int32_t pockets = ShownRows(kInventoryForm, "Inventory.PocketItems");
        const int32_t backpack = ShownRows(kInventoryForm, "Inventory.BackpackItems");
        // The number of slots in the backpack storage, in spite of the variable's name. It limits
        // the comparison of cells further down.
        const int32_t worn = InventorySize(InventoryStorageOf(user, true));
        // The pockets must show exactly as many cells as they have slots, while the backpack may
        // show more. For a backpack of 20 slots, 24 cells are accepted and 18 are waited on.
        if (pockets != InventorySize(InventoryStorageOf(user, false)) || backpack < worn) {
          return std::nullopt;
        }
        const int32_t tabs = ShownRows(kInventoryForm, "Tabs");
        // A wrong number of tabs fails the step at once and is not waited on, since the cells have
        // been listed by this point.
        if (tabs != kInventoryFormTabs) {
          return "the form lists " + std::to_string(tabs) + " tabs, not inventory, mount, craft " +
                 "and repair";
        }
        // Pockets and backpack are compared in turn, and a wait or a failure in the first is
        // returned before the second is looked at. The cell paths used by the steps below depend
        // on this agreement.
        InventoryRule agree =
            InventoryCellsAgree(user, kInventoryForm, "Inventory.PocketItems", false, pockets);
        if (!agree || !agree->empty()) return agree;
        agree = InventoryCellsAgree(user, kInventoryForm, "Inventory.BackpackItems", true, worn);
        if (!agree || !agree->empty()) return agree;
        *opened = "open the main activity form: " + std::to_string(tabs) + " tabs, " +
                  std::to_string(pockets) + " pocket cells, " + std::to_string(backpack) +
                  " backpack cells";
        return "";
      });
  // Shared text that the check fills in with the numbers of tabs and cells once the step holds.
  open.detail = opened;
  steps.push_back(std::move(open));

  auto moved = std::make_shared<std::optional<InventoryPick>>();
  steps.push_back(InventoryGesture(
      "drag the first pocket stack into the backpack", moved,
      [](const SpUserWrapper& user) -> std::optional<InventoryPick> {
        const auto pockets = InventoryStorageOf(user, false);
        std::optional<InventorySlotItem> first =
            InventoryFind(pockets, [](const InventorySlotItem&) { return true; });
        std::optional<int32_t> free = InventoryFirstFree(InventoryStorageOf(user, true));
        // Both ends of the drag are fixed before it starts. With empty pockets or a full backpack
        // there is no pick, and the gesture answers that there is nothing to act on.
        if (!first || !free) return std::nullopt;
        return InventoryPick{false, *first, free};
      },
      [](const InventoryPick& pick) {
        // The target can be dereferenced here because the pick function above never returns a pick
        // without one.
        return DropCell(kInventoryForm, InventoryCell(pick),
                        "Inventory.BackpackItems[" + std::to_string(*pick.to) + "]");
      },
      [](const SpUserWrapper& user, const InventoryPick& pick) -> InventoryRule {
        // The target slot must hold the same type and the full count, so a stack of 5 that arrives
        // as 3 is still waited on.
        if (!InventoryHolds(user, true, *pick.to, pick.item.typeId, pick.item.count)) {
          return std::nullopt;
        }
        // Once the full stack has arrived the source slot must be empty. If it isn't, units would
        // exist twice, so this is a failure and not a wait.
        if (!InventoryHolds(user, false, pick.item.index, 0, 0)) return "a part stayed behind";
        const ShownMember shown = ReadMember(
            kInventoryForm, "Inventory.BackpackItems[" + std::to_string(*pick.to) + "].IsEmpty");
        // A cell that can't be read and a cell still shown as empty are handled alike: the step
        // waits until the form shows the moved stack.
        if (shown.value != std::optional<std::string>("false")) return std::nullopt;
        return "";
      }));

  const auto isCap = [](const InventorySlotItem& item) { return item.typeId == kInventoryCap; };
  auto worn = std::make_shared<std::optional<InventoryPick>>();
  // The hero's defence before the cap, as the equipment panel shows it, and the audio calls made
  // before the gesture.
  auto defence = std::make_shared<double>(0);
  // The number of audio calls before the gesture, from which the search for the slot's sound
  // starts.
  auto soundsBefore = std::make_shared<size_t>(0);
  auto wearWords = std::make_shared<std::string>();
  ScriptedPlayer::Step wear = InventoryGesture(
      "wear the cap by a double tap", worn,
      [isCap](const SpUserWrapper& user) { return InventoryCarried(user, isCap); },
      [defence, soundsBefore](const InventoryPick& pick) -> Gesture {
        // The defence has to be read before the double tap. Afterwards there would be nothing to
        // compare the higher value with.
        const std::optional<double> before = InventoryNumber(kInventoryForm, kInventoryDefence);
        if (!before) return {"no defence shown yet", true};
        *defence = *before;
        *soundsBefore = InventoryAudioCalls();
        return DoubleTapCell(kInventoryForm, InventoryCell(pick));
      },
      [isCap, defence, soundsBefore, wearWords](const SpUserWrapper& user,
                                                const InventoryPick&) -> InventoryRule {
        const auto equipment = user.Inventory() ? user.Inventory()->Equipment() : nullptr;
        // The model is asked first whether the cap is in the equipment. The head cell, the defence
        // and the sound are looked at only after that.
        if (!InventoryFind(equipment, isCap)) return std::nullopt;
        const ShownMember head =
            ReadMember(kInventoryForm, "UserEquipment.EquipmentInfo.Head.IsEmpty");
        if (!head.problem.empty()) return head.later ? InventoryRule() : head.problem;
        const std::optional<double> after = InventoryNumber(kInventoryForm, kInventoryDefence);
        // The defence must really rise: an equal value means the panel has not taken the cap into
        // account yet.
        if (!after || *after <= *defence) return std::nullopt;
        if (*head.value != "false") return std::nullopt;
        // The slot's sound reaches the audio engine once the move is through.
        const std::string_view sound =
            game::SoundEventIdExtensions::EventName(game::SoundEventId::SlotEquippedHead);
        const std::optional<std::string> posted = InventorySoundPosted(*soundsBefore, sound);
        // The move can be through before the sound has been posted, so its absence is waited on.
        if (!posted) return std::nullopt;
        *wearWords =
            "wear the cap by a double tap: the sound " + std::string(sound) + " posted, " + *posted;
        return "";
      });
  wear.skip = InventoryNeeds(isCap, "no cap to wear");
  wear.detail = wearWords;
  steps.push_back(std::move(wear));
  ScriptedPlayer::Step takeOff = DoubleTapStep(
      "take the cap off by a double tap on the head cell", kInventoryForm,
      "UserEquipment.EquipmentInfo.Head", [isCap](const SpUserWrapper& user) -> InventoryRule {
        const auto equipment = user.Inventory() ? user.Inventory()->Equipment() : nullptr;
        // Both sides of the move are needed: gone from the equipment and present in the pockets or
        // backpack. In between, the cap could be in neither.
        if (InventoryFind(equipment, isCap) || !InventoryCarried(user, isCap)) return std::nullopt;
        const ShownMember head =
            ReadMember(kInventoryForm, "UserEquipment.EquipmentInfo.Head.IsEmpty");
        if (!head.problem.empty()) return head.later ? InventoryRule() : head.problem;
        return *head.value == "true" ? InventoryRule("") : std::nullopt;
      });
  // Looks at the equipment and not at the wear step's pick, so a cap the hero already wore is
  // taken off too.
  takeOff.skip = [isCap](const SpUserWrapper& user) -> std::optional<std::string> {
    const auto equipment = user.Inventory() ? user.Inventory()->Equipment() : nullptr;
    if (InventoryFind(equipment, isCap)) return std::nullopt;
    return "no cap worn";
  };
  steps.push_back(std::move(takeOff));

  // A stack of two: selected, then divided into the first free regular slot.
  const auto isPair = [](const InventorySlotItem& item) { return item.count == 2; };
  auto pair = std::make_shared<std::optional<InventoryPick>>();
  ScriptedPlayer::Step select = InventoryGesture(
      "select a stack of 2", pair,
      [isPair](const SpUserWrapper& user) { return InventoryCarried(user, isPair); },
      [](const InventoryPick& pick) { return TapCell(kInventoryForm, InventoryCell(pick)); },
      InventoryDivisible);
  select.skip = InventoryNeeds(isPair, "no stack of 2");
  steps.push_back(std::move(select));
  // The part divided off: where it went, for the delete below.
  auto part = std::make_shared<std::optional<InventoryPick>>();
  ScriptedPlayer::Step divide = PressStep(
      "divide it", kInventoryForm, "Inventory.OnDivideClick",
      [pair, part](const SpUserWrapper& user) -> InventoryRule {
        if (!*pair) return "nothing was selected";
        const InventoryPick& from = **pair;
        // The source must have fallen from 2 to 1 before the other half is looked for.
        if (!InventoryHolds(user, from.inBackpack, from.item.index, from.item.typeId, 1)) {
          return std::nullopt;
        }
        // Searches for a single unit of the same type at another index. Without that last
        // condition the source slot, which now also holds 1, would be taken for the part.
        std::optional<InventoryPick> other =
            InventoryCarried(user, [&](const InventorySlotItem& item) {
              return item.typeId == from.item.typeId && item.count == 1 &&
                     !(item.index == from.item.index);
            });
        if (!other) return std::nullopt;
        *part = other;
        return "";
      });
  // Follows the selection's stored pick. The stack no longer has 2 units after the division, so
  // looking for a pair again would say nothing about this one.
  divide.skip = [pair](const SpUserWrapper&) -> std::optional<std::string> {
    if (*pair) return std::nullopt;
    return "no stack of 2";
  };
  steps.push_back(std::move(divide));
  // The larger split comes after the simple one, whose part has already been recorded for the
  // delete below.
  AddInventorySplit(steps);

  auto eaten = std::make_shared<std::optional<InventoryPick>>();
  ScriptedPlayer::Step selectFood = InventoryGesture(
      "select a food", eaten,
      [](const SpUserWrapper& user) { return InventoryCarried(user, InventoryIsFood); },
      [](const InventoryPick& pick) { return TapCell(kInventoryForm, InventoryCell(pick)); },
      [](const SpUserWrapper&, const InventoryPick&) -> InventoryRule {
        const ShownMember text = ReadMember(kInventoryForm, "Inventory.UseButtonText");
        if (!text.problem.empty()) return text.problem;
        // The selection counts once the button offers "Use", which shows that the form has taken
        // the food as its selected item.
        return *text.value == "\"Use\"" ? InventoryRule("") : std::nullopt;
      });
  selectFood.skip = InventoryNeeds(InventoryIsFood, "no food left");
  steps.push_back(std::move(selectFood));
  ScriptedPlayer::Step eat = PressStep("eat it", kInventoryForm, "Inventory.OnApplyClick",
                                       [eaten](const SpUserWrapper& user) -> InventoryRule {
                                         if (!*eaten) return "nothing was selected";
                                         const InventoryPick& food = **eaten;
                                         // Any change to the slot counts as eaten: a stack of 4
                                         // that falls to 3 as well as a last unit that leaves the
                                         // slot empty.
                                         if (InventoryHolds(user, food.inBackpack, food.item.index,
                                                            food.item.typeId, food.item.count)) {
                                           return std::nullopt;
                                         }
                                         return "";
                                       });
  eat.skip = [eaten](const SpUserWrapper&) -> std::optional<std::string> {
    if (*eaten) return std::nullopt;
    return "no food left";
  };
  steps.push_back(std::move(eat));
  // The two items differ in the text expected on the same button: the blueprint is learned, the
  // map is used.
  AddInventoryUse(steps, kInventoryBlueprint, "blueprint", "Learn", "no blueprint left");
  AddInventoryUse(steps, kInventoryTreasureMap, "treasure map", "Use", "no treasure map left");

  // The part divided off above: selected, deleted, the confirmation answered by the rule.
  auto deleted = std::make_shared<std::optional<InventoryPick>>();
  // The pick is the slot recorded at the division and is not searched for again. The model is
  // therefore not consulted here, only the stored value.
  ScriptedPlayer::Step selectPart = InventoryGesture(
      "select the divided part", deleted, [part](const SpUserWrapper&) { return *part; },
      [](const InventoryPick& pick) { return TapCell(kInventoryForm, InventoryCell(pick)); },
      [](const SpUserWrapper&, const InventoryPick&) -> InventoryRule {
        const ShownMember can = ReadMember(kInventoryForm, "Inventory.CanDeleteItem");
        if (!can.problem.empty()) return can.problem;
        return *can.value == "true" ? InventoryRule("") : std::nullopt;
      });
  selectPart.skip = [part](const SpUserWrapper&) -> std::optional<std::string> {
    if (*part) return std::nullopt;
    return "nothing was divided";
  };
  steps.push_back(std::move(selectPart));
  ScriptedPlayer::Step remove = AnsweredPressStep(
      "delete it, confirmed", kInventoryForm, "Inventory.OnDeleteClick",
      [deleted](const SpUserWrapper& user) -> InventoryRule {
        if (!*deleted) return "nothing was selected";
        const InventoryPick& gone = **deleted;
        // The slot must be empty in the model. The delete button must then be disabled too, which
        // shows that the form has dropped its selection.
        if (!InventoryHolds(user, gone.inBackpack, gone.item.index, 0, 0)) return std::nullopt;
        const ShownMember can = ReadMember(kInventoryForm, "Inventory.CanDeleteItem");
        if (!can.problem.empty()) return can.problem;
        return *can.value == "false" ? InventoryRule("") : std::nullopt;
      });
  remove.skip = [part](const SpUserWrapper&) -> std::optional<std::string> {
    if (*part) return std::nullopt;
    return "nothing was divided";
  };
  steps.push_back(std::move(remove));
  // The repair works on a tab of the same form, so it has to come before the form is closed.
  AddInventoryRepair(steps);
  steps.push_back(
      PressStep("close the form", kInventoryForm, "Close", WindowClosed(kInventoryForm)));

  // The camp chest: walked to, opened at its storage as the tap on it opens it.
  steps.push_back(WalkStep("walk to the camp chest", InventoryBesideChest));
  // Like the strongbox's id, this is filled in by the skip rule during the run and read when the
  // form is opened.
  auto chestId = std::make_shared<int32_t>(0);
  ScriptedPlayer::Step openChest = OpenWindowStep(
      "open the camp chest", kInventoryChestForm,
      [chestId] {
        std::make_shared<game::MainChestFormNavigation>(*chestId, InventoryBesideChest(),
                                                        game::ChestTabs::ChestStorage)
            ->Open();
      },
      [](const SpUserWrapper& user) -> InventoryRule {
        const ShownMember name =
            ReadMember(kInventoryChestForm, "ChestTab.Chest.ChestName.DefaultText");
        if (!name.problem.empty()) return name.later ? InventoryRule() : name.problem;
        // The form prints the name in quotes, so the model's name is wrapped in them before
        // comparing. A chest whose name is still loading keeps the step waiting.
        if (*name.value != "\"" + InventoryChestNameOf(user) + "\"") return std::nullopt;
        // At least two tabs are required, because the next steps press the last tab and the one
        // before it by counting back from the end.
        return ShownRows(kInventoryChestForm, "Tabs") >= 2 ? InventoryRule("") : std::nullopt;
      });
  // Has a side effect the action depends on: the id is stored here, just before the form is opened
  // with it. An id of 0 means no chest was found.
  openChest.skip = [chestId](const SpUserWrapper& user) -> std::optional<std::string> {
    *chestId = InventoryCampChestId(user);
    if (*chestId == 0) return "no camp chest in the scene";
    return std::nullopt;
  };
  steps.push_back(std::move(openChest));
  // The new name goes out once the player leaves the field: the tab switch away and back. The
  // step holds once the chest shows the name and the server's answer to it has merged (the
  // player's revision moved on), so that no later action is stamped before the name.
  struct InventoryRename {
    std::string name;
    ServerAnswer answer;
  };
  auto rename = std::make_shared<InventoryRename>();
  ScriptedPlayer::Step name = GestureStep(
      "rename the camp chest",
      [rename]() -> Gesture {
        // The old name and the revision come from one read before anything is written, so the
        // answer awaited later is the one that follows this rename.
        std::optional<InventoryRename> current = ReadPlayer([](const SpUserWrapper& user) {
          return InventoryRename{InventoryChestNameOf(user), {user.Revision(), false}};
        });
        if (!current) return {"the model is busy", true};
        // Chooses the name the chest does not have now: "Scripted chest" becomes "Camp chest" and
        // anything else becomes "Scripted chest". Writing the name it already had would satisfy
        // the check without any change.
        rename->name =
            current->name == kInventoryChestRename ? kInventoryChestName : kInventoryChestRename;
        rename->answer = current->answer;
        Gesture written = WriteMember(kInventoryChestForm, "ChestTab.Chest.ChestName.Name",
                                      std::optional<std::string>(rename->name));
        // When the write fails its problem is returned and the tab is not switched, so no
        // half-finished rename is sent.
        if (!written.problem.empty()) return written;
        // The inventory tab is the last of the row.
        const int32_t tabs = ShownRows(kInventoryChestForm, "Tabs");
        // With 3 tabs this presses `Tabs[2]`, and leaving the field is what sends the name.
        return PressMember(kInventoryChestForm,
                           "Tabs[" + std::to_string(tabs - 1) + "].OnTabClick");
      },
      [rename](const SpUserWrapper& user) -> InventoryRule {
        // The name in the model is compared first, and the server's answer then decides the
        // result: wait, fail or hold.
        if (InventoryChestNameOf(user) != rename->name) return std::nullopt;
        return ServerAnswered(rename->answer, user);
      });
  steps.push_back(std::move(name));
  // The storage tab stands before it.
  steps.push_back(GestureStep(
      "back to the storage tab",
      [] {
        const int32_t tabs = ShownRows(kInventoryChestForm, "Tabs");
        // Counts back from the end as the step before did: with 3 tabs it presses `Tabs[1]`. The
        // step holds once the selected index reads 1.
        return PressMember(kInventoryChestForm,
                           "Tabs[" + std::to_string(tabs - 2) + "].OnTabClick");
      },
      MemberShows(kInventoryChestForm, "SelectedTabIndex", "1")));

  auto stored = std::make_shared<std::optional<InventoryPick>>();
  steps.push_back(InventoryGesture(
      "drag a pocket stack into the chest", stored,
      [](const SpUserWrapper& user) -> std::optional<InventoryPick> {
        std::optional<InventorySlotItem> first = InventoryFind(
            InventoryStorageOf(user, false), [](const InventorySlotItem&) { return true; });
        // The target is a free slot of the chest this time, so an empty slot must exist before the
        // drag. A missing chest gives none in the same way as a full one.
        std::optional<int32_t> free = InventoryFirstFree(InventoryChestStorage(user));
        if (!first || !free) return std::nullopt;
        return InventoryPick{false, *first, free};
      },
      [](const InventoryPick& pick) {
        // The source path is built as for the main form, since the chest form shows the player's
        // storages under the same member names.
        return DropCell(kInventoryChestForm, InventoryCell(pick),
                        "ChestTab.Chest.ChestItems[" + std::to_string(*pick.to) + "]");
      },
      [](const SpUserWrapper& user, const InventoryPick& pick) -> InventoryRule {
        const auto chest = InventoryChestStorage(user);
        const std::optional<InventorySlotItem> item =
            chest ? InventoryItemAt(*chest, *pick.to) : std::nullopt;
        // Arrival is judged by the type in the chosen slot, which was free when the drag began.
        if (!item || item->typeId != pick.item.typeId) return std::nullopt;
        return "";
      }));
  ScriptedPlayer::Step takeBack = GestureStep(
      "take it back by a double tap",
      [stored]() -> Gesture {
        if (!*stored) return {"nothing was put"};
        // Uses the slot remembered from the drag, so the stack that was put in is the one taken
        // out, whatever else the chest holds.
        return DoubleTapCell(kInventoryChestForm,
                             "ChestTab.Chest.ChestItems[" + std::to_string(*(*stored)->to) + "]");
      },
      [stored](const SpUserWrapper& user) -> InventoryRule {
        const auto chest = InventoryChestStorage(user);
        // Holds once the chest's slot is empty again. A chest that can't be found keeps the step
        // waiting and is not read as an empty slot.
        if (!chest || InventoryItemAt(*chest, *(*stored)->to)) return std::nullopt;
        return "";
      });
  steps.push_back(std::move(takeBack));
  AddInventoryPutAndTakeAll(steps);
  // Comes after the take-all, so that what the put-all moved into the camp chest is back with the
  // player. The strongbox's keys are taken from what the player carries.
  AddInventoryStrongbox(steps);

  WholeStateCheck check;
  // The finish gets the digest function and not a value, because the digest is needed both before
  // and after the refresh.
  check.digest = CurrentModelDigest;
  check.asking = "inventory asks for the whole state";
  check.reached = "inventory reached";
  // Ends with a space because the name of the differing section follows it in the message.
  check.differs = "the model differs from the server's state in its ";
  // No rewind: a gesture acts on a form that a later step closed, so an action the server drops
  // fails the run at the whole state's comparison, naming the section.
  return ScriptedPlayer(output, "inventory", std::move(steps), WholeStateFinish(std::move(check)));
}

}  // namespace apps
