/*
 * Plays a scripted session against the game model (item moves, a chest, two rides, a map load) and
 * then checks that the model agrees with the server's whole state. The player's data is serialised
 * to JSON, parsed back into a tree and reduced to a digest: named sections of canonical text, with
 * values that drift by the clock left out. Steps that move or use items read a new tree when they
 * start, since earlier steps have changed the slots. Once the steps are done, the finish routine
 * takes a digest, asks for a refresh, takes a second digest and compares the two, so the first
 * must be taken before the request.
 */
#include "apps/headless_client/model_scenario.h"

#include "apps/headless_client/scripted_steps.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>
#include <utility>

#include "core/app/app.h"
#include "core/models/guards/guard_service.h"
#include "game/models/common/vec2_int_ref.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/hero/commands/change_name_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/apply_item_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/move_item_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/put_items_cmd.h"
#include "game/models/gameplay/modules/inventory/inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/map/commands/get_map_blocks_cmd.h"
#include "game/models/gameplay/modules/map/commands/move_in_scene_cmd.h"
#include "game/models/gameplay/modules/map/commands/move_out_scene_cmd.h"
#include "game/models/gameplay/modules/map/commands/move_to_scene_cmd.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/static_pve_scene_data.h"
#include "game/models/gameplay/modules/transports/commands/charge_transport_cmd.h"
#include "game/models/gameplay/preliminary/preliminary_actions_wrapper.h"
#include "game/models/gameplay/preliminary/user_preliminary_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "json/value.h"

namespace apps {

namespace {

// The storage types and item types the scenario looks for, as the server's tables give them.
constexpr int32_t kScenarioPockets = 1;
// Storage types are compared with a storage's "y" member. The storage's own id differs from its
// type and is looked up from the current data when a step starts.
constexpr int32_t kScenarioEquipment = 2;
constexpr int32_t kScenarioBackpackBag = 250300;
// Item types, compared with the "t" member of an item.
constexpr int32_t kScenarioCheese = 50001;
constexpr int32_t kScenarioAxe = 11;
// A slot index inside the equipment storage, not a storage type.
constexpr int32_t kScenarioWeaponSlot = 6;
// Units the first step moves out of Pockets[0]. The second step reads the item type from that same
// slot, so the stack there has to be larger than this for the pair to work.
constexpr int32_t kScenarioSplitCount = 17;
constexpr int32_t kScenarioChestStorage = 250000;
// The sector's cell on the world map, and the rectangle of blocks loaded around it.
constexpr int32_t kScenarioSectorCell = 100;
constexpr int32_t kScenarioBlocksReach = 20;

using Members = json::Value::Object;

// Gives nullptr for a missing key and for a value that is not an object, so lookups can be chained
// over null or odd data with one pointer test per level. The pointer leads into `value` and is
// good only while that tree lives unchanged. With duplicate keys the first one wins.
const json::Value* MemberOf(const json::Value& value, std::string_view key) {
  if (value.GetKind() != json::Value::Kind::Object) return nullptr;
  for (const auto& [name, member] : value.AsObject()) {
    if (name == key) return &member;
  }
  return nullptr;
}

// A number's text with six decimals; any other text as it is.
std::string RoundedText(const std::string& text) {
  // Integers have none of these characters and keep their exact digits, so long ids never pass
  // through a double.
  if (text.find_first_of(".eE") == std::string::npos) return text;
  char* end = nullptr;
  const double number = std::strtod(text.c_str(), &end);
  // The whole text must parse as one finite number. "0.30000000000000004" and "0.3" both become
  // "0.300000", while "1.2.3" stops after "1.2" and a word such as "free" parses nothing, so both
  // stay as they are.
  if (end != text.c_str() + text.size() || !std::isfinite(number)) return text;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.6f", number);
  return buffer;
}

// A slot is an object with exactly the two members "i", its index, and "m", the key of the item it
// holds. A third member makes it an ordinary object, and the list around it then keeps its given
// order.
bool IsSlot(const json::Value& value) {
  if (value.GetKind() != json::Value::Kind::Object || value.AsObject().size() != 2) return false;
  return MemberOf(value, "i") && MemberOf(value, "m");
}

// The value with its objects' members in key order, its slot lists in index order and its
// doubles rounded: two models that hold the same things give the same text.
std::string CanonicalText(const json::Value& value) {
  switch (value.GetKind()) {
    case json::Value::Kind::Null:
      return "null";
    case json::Value::Kind::Bool:
      return value.AsBool() ? "true" : "false";
    case json::Value::Kind::Text:
      return "\"" + RoundedText(value.AsText()) + "\"";
    case json::Value::Kind::Array: {
      std::vector<std::string> items;
      // One entry that is not a slot turns index sorting off for the whole array, because the
      // order of other lists may carry meaning. An empty array counts as a slot list and still
      // gives "[]".
      const bool slots = std::all_of(value.AsArray().begin(), value.AsArray().end(), IsSlot);
      std::vector<std::pair<long long, std::string>> indexed;
      for (const json::Value& item : value.AsArray()) {
        std::string text = CanonicalText(item);
        if (slots) {
          // Sorted as a number, not as text, so index 10 comes after index 9.
          indexed.emplace_back(std::atoll(MemberOf(item, "i")->AsText().c_str()), std::move(text));
        } else {
          items.push_back(std::move(text));
        }
      }
      if (slots) {
        std::stable_sort(indexed.begin(), indexed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [index, text] : indexed) items.push_back(std::move(text));
      }
      std::string text = "[";
      // The text starts as the single character "[", so a size above 1 means an item is already
      // there and a comma is due.
      for (const std::string& item : items) text += (text.size() > 1 ? "," : "") + item;
      return text + "]";
    }
    case json::Value::Kind::Object: {
      std::vector<std::pair<std::string, std::string>> members;
      for (const auto& [name, member] : value.AsObject()) {
        // Null members are dropped, which makes a member that is null equal to one that is absent.
        // Nulls inside arrays stay, since removing them would shift the entries after them.
        if (!member.IsNull()) members.emplace_back(name, CanonicalText(member));
      }
      std::stable_sort(members.begin(), members.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
      std::string text = "{";
      for (const auto& [name, member] : members) {
        text += (text.size() > 1 ? "," : "") + ("\"" + name + "\":") + member;
      }
      return text + "}";
    }
  }
  return "null";
}

// The members of `value` named in `keys`, as one object.
json::Value Picked(const json::Value* value, std::initializer_list<std::string_view> keys) {
  Members picked;
  // An absent source gives an empty object, whose canonical text is "{}". WholeStateFinish relies
  // on that text to recognise a section that was absent.
  if (!value) return json::Value(picked);
  for (std::string_view key : keys) {
    if (const json::Value* member = MemberOf(*value, key)) {
      picked.emplace_back(std::string(key), *member);
    }
  }
  return json::Value(picked);
}

// Every item container of the player: its own, the transports', each scene's.
json::Value Containers(const json::Value& data) {
  // Each container is named by its owner, so an item that moves between the player and a scene
  // shows up as a difference in both entries.
  Members containers;
  if (const json::Value* inventory = MemberOf(data, "in")) {
    if (const json::Value* own = MemberOf(*inventory, "p")) containers.emplace_back("player", *own);
  }
  if (const json::Value* transports = MemberOf(data, "tr")) {
    if (const json::Value* own = MemberOf(*transports, "i")) {
      containers.emplace_back("transports", *own);
    }
  }
  if (const json::Value* scenes = MemberOf(data, "sd")) {
    const auto addScene = [&containers](const json::Value& scene) {
      const json::Value* id = MemberOf(scene, "i");
      const json::Value* container = MemberOf(scene, "ic");
      // A scene without an id or a container adds no entry. The id goes into the name, as in
      // "scene 7", which keeps containers of different scenes apart.
      if (id && container && !container->IsNull()) {
        containers.emplace_back("scene " + id->AsText(), *container);
      }
    };
    for (std::string_view key : {"so", "ws", "pv"}) {
      if (const json::Value* scene = MemberOf(*scenes, key); scene && !scene->IsNull()) {
        addScene(*scene);
      }
    }
    if (const json::Value* pve = MemberOf(*scenes, "sp");
        pve && pve->GetKind() == json::Value::Kind::Array) {
      for (const json::Value& scene : pve->AsArray()) addScene(scene);
    }
  }
  return json::Value(containers);
}

json::Value TransportsWithoutEnergy(const json::Value* transports) {
  // This is a list of what to keep: a member that is not named here or in the inner list does not
  // take part in the comparison.
  json::Value picked = Picked(transports, {"n", "c", "t"});
  for (auto& [name, member] : picked.AsObject()) {
    if (name != "t" || member.GetKind() != json::Value::Kind::Array) continue;
    for (json::Value& transport : member.AsArray()) {
      transport = Picked(&transport, {"i", "t", "s", "a", "o", "m"});
    }
  }
  return picked;
}

// The effects with every member but the tick times, which a regeneration moves on every tick.
json::Value EffectsWithoutTicks(const json::Value* effects) {
  json::Value picked = Picked(effects, {"n", "e"});
  for (auto& [name, member] : picked.AsObject()) {
    if (name != "e" || member.GetKind() != json::Value::Kind::Array) continue;
    for (json::Value& effect : member.AsArray()) {
      if (effect.GetKind() != json::Value::Kind::Object) continue;
      Members kept;
      for (auto& [key, value] : effect.AsObject()) {
        // Here it is a list of what to drop, so a member added to the effects later is compared
        // without a change here. The moves out of `effect` touch only the picked copy, not the
        // caller's tree.
        if (key != "c") kept.emplace_back(key, std::move(value));
      }
      effect = json::Value(std::move(kept));
    }
  }
  return picked;
}

// The player's data as its wire form, parsed; none while the model is busy.
std::optional<json::Value> PlayerDataTree() {
  std::optional<std::string> text =
      ReadPlayer([](const game::SpUserWrapper& user) { return json::ToJsonStr(*user.Data()); });
  if (!text) return std::nullopt;
  // Only the text leaves the ReadPlayer callback, so the tree is a snapshot of its own: it stays
  // valid after the read and does not follow later changes in the model.
  return json::Parse(*text);
}

// An item's slot: its storage id and index.
struct ItemPlace {
  int32_t storageId = 0;
  int32_t index = 0;
};

// Numbers are held as text in this tree. An absent value, another kind or text without leading
// digits gives 0, which the callers here use as "none" for ids and item types.
int32_t NumberOf(const json::Value* value) {
  return value && value->GetKind() == json::Value::Kind::Text ? std::atoi(value->AsText().c_str())
                                                              : 0;
}

// The player's storage of `storageType`; 0 when it holds none.
int32_t StorageOfType(const json::Value& data, int32_t storageType) {
  const json::Value* inventory = MemberOf(data, "in");
  const json::Value* container = inventory ? MemberOf(*inventory, "p") : nullptr;
  const json::Value* storages = container ? MemberOf(*container, "g") : nullptr;
  if (!storages || storages->GetKind() != json::Value::Kind::Object) return 0;
  // The storages are an object keyed by id. The first one whose "y" matches wins, and its "i" is
  // the id the commands need.
  for (const auto& [id, storage] : storages->AsObject()) {
    if (NumberOf(MemberOf(storage, "y")) == storageType) return NumberOf(MemberOf(storage, "i"));
  }
  return 0;
}

// Finds the storage by its id written in decimal, the key it has under "g". The result points into
// `data`, so the tree must outlive it.
const json::Value* PlayerStorage(const json::Value& data, int32_t storageId) {
  const json::Value* inventory = MemberOf(data, "in");
  const json::Value* container = inventory ? MemberOf(*inventory, "p") : nullptr;
  const json::Value* storages = container ? MemberOf(*container, "g") : nullptr;
  return storages ? MemberOf(*storages, std::to_string(storageId)) : nullptr;
}

// The home sector's container id and its storage of `storageType`; zeros when it has none.
std::pair<int32_t, int32_t> SectorStorageOfType(const json::Value& data, int32_t storageType) {
  const json::Value* scenes = MemberOf(data, "sd");
  const json::Value* sector = scenes ? MemberOf(*scenes, "so") : nullptr;
  const json::Value* container = sector ? MemberOf(*sector, "ic") : nullptr;
  const json::Value* storages = container ? MemberOf(*container, "g") : nullptr;
  if (!storages || storages->GetKind() != json::Value::Kind::Object) return {0, 0};
  for (const auto& [id, storage] : storages->AsObject()) {
    if (NumberOf(MemberOf(storage, "y")) == storageType) {
      // The sector's items are addressed by two ids: the container's, which the commands take
      // where the player's own is 1, and the storage's inside that container.
      return {NumberOf(MemberOf(*container, "i")), NumberOf(MemberOf(storage, "i"))};
    }
  }
  return {0, 0};
}

// The counterpart of PlayerStorage for the home sector, going through the sector's container
// instead of the player's. The same lifetime rule holds for the result.
const json::Value* SectorStorage(const json::Value& data, int32_t storageId) {
  const json::Value* scenes = MemberOf(data, "sd");
  const json::Value* sector = scenes ? MemberOf(*scenes, "so") : nullptr;
  const json::Value* container = sector ? MemberOf(*sector, "ic") : nullptr;
  const json::Value* storages = container ? MemberOf(*container, "g") : nullptr;
  return storages ? MemberOf(*storages, std::to_string(storageId)) : nullptr;
}

// The item type in slot `index` of the storage, 0 for an empty slot.
int32_t TypeAt(const json::Value& storage, int32_t index) {
  const json::Value* slots = MemberOf(storage, "t");
  const json::Value* items = MemberOf(storage, "s");
  if (!slots || !items || slots->GetKind() != json::Value::Kind::Array) return 0;
  for (const json::Value& slot : slots->AsArray()) {
    // The lookup takes two hops: the slot list gives the item's key, and the item gives its type.
    // For index 4, a slot with "i" 4 and "m" 12 leads to member "12" of the items, and the "t"
    // found there is returned.
    if (NumberOf(MemberOf(slot, "i")) != index) continue;
    const json::Value* item = MemberOf(*items, MemberOf(slot, "m")->AsText());
    // A slot whose item is not among the storage's items reads as empty.
    return item ? NumberOf(MemberOf(*item, "t")) : 0;
  }
  return 0;
}

// The first index from 0 whose slot is empty.
int32_t FirstFreeIndex(const json::Value& storage) {
  // The loop ends because the slot list is finite: an index beyond the listed ones reads as type
  // 0. With 0, 1 and 3 taken the result is 2. The answer comes from the listed slots alone, not
  // from how many the storage can have.
  for (int32_t index = 0;; ++index) {
    if (TypeAt(storage, index) == 0) return index;
  }
}

// Searches the storages in the order given and, inside each, from the lowest index up, so a caller
// sets the preference by the order of its list. `skipIndexOf` leaves out that index in each
// storage; the default of -1 matches no slot.
std::optional<ItemPlace> FindItem(const json::Value& data, std::initializer_list<int32_t> storages,
                                  int32_t typeId, int32_t skipIndexOf = -1) {
  for (int32_t storageId : storages) {
    const json::Value* storage = PlayerStorage(data, storageId);
    const json::Value* slots = storage ? MemberOf(*storage, "t") : nullptr;
    if (!slots || slots->GetKind() != json::Value::Kind::Array) continue;
    std::vector<int32_t> indexes;
    for (const json::Value& slot : slots->AsArray())
      indexes.push_back(NumberOf(MemberOf(slot, "i")));
    // The slot list need not be in index order, so the indexes are sorted to make the lowest
    // matching slot the one found.
    std::sort(indexes.begin(), indexes.end());
    for (int32_t index : indexes) {
      if (index != skipIndexOf && TypeAt(*storage, index) == typeId) {
        return ItemPlace{storageId, index};
      }
    }
  }
  return std::nullopt;
}

}  // namespace

// Sections are compared by position, both name and text, so the two digests must be built in the
// same order. The result is the name of the first section that differs, or an empty string when
// they are equal.
std::string ModelDigest::FirstDifference(const ModelDigest& other) const {
  for (size_t i = 0; i < sections.size(); ++i) {
    if (i >= other.sections.size() || sections[i] != other.sections[i]) return sections[i].first;
  }
  // Getting here means all sections of this digest matched. What can still differ is a longer
  // `other`, whose first extra section is then named.
  return other.sections.size() > sections.size() ? other.sections[sections.size()].first : "";
}

namespace {

// A value's canonical text, cut short past 160 characters; "(none)" for an absent one.
std::string ShownValue(const json::Value* value) {
  if (!value) return "(none)";
  constexpr size_t kShownChars = 160;
  std::string text = CanonicalText(*value);
  if (text.size() > kShownChars) text = text.substr(0, kShownChars) + "...";
  return text;
}

// Where the model held `a` at `path` and the whole state `b`.
std::string BothValues(const std::string& path, const json::Value* a, const json::Value* b) {
  return path + ": the model held " + ShownValue(a) + ", the whole state holds " + ShownValue(b);
}

// The first path below `path` where `a` and `b` differ, with both values; empty when equal.
std::string FirstDifferingPath(const json::Value& a, const json::Value& b,
                               const std::string& path) {
  // Equal subtrees end the descent at once, so the recursion goes down only where something
  // differs.
  if (a == b) return "";
  if (a.GetKind() != b.GetKind()) return BothValues(path, &a, &b);
  if (a.GetKind() == json::Value::Kind::Object) {
    for (const auto& [name, member] : a.AsObject()) {
      const json::Value* other = MemberOf(b, name);
      if (!other) return BothValues(path + "." + name, &member, nullptr);
      std::string found = FirstDifferingPath(member, *other, path + "." + name);
      if (!found.empty()) return found;
    }
    // Members of `a` were all found in `b` and equal, so what is left to look for is a member that
    // `b` alone has.
    for (const auto& [name, member] : b.AsObject()) {
      if (!MemberOf(a, name)) return BothValues(path + "." + name, nullptr, &member);
    }
    // Reached when the objects compare unequal although no single member does; both are then shown
    // whole.
    return BothValues(path, &a, &b);
  }
  if (a.GetKind() == json::Value::Kind::Array) {
    const json::Value::Array& left = a.AsArray();
    const json::Value::Array& right = b.AsArray();
    for (size_t i = 0; i < left.size() && i < right.size(); ++i) {
      std::string found =
          FirstDifferingPath(left[i], right[i], path + "[" + std::to_string(i) + "]");
      if (!found.empty()) return found;
    }
    // All entries both arrays have are equal here, so the difference lies in the length. An entry
    // inserted in the middle is reported earlier, at the first index it shifts.
    return path + ": the model held " + std::to_string(left.size()) +
           " entries, the whole state holds " + std::to_string(right.size());
  }
  return BothValues(path, &a, &b);
}

}  // namespace

// Narrows the section FirstDifference names down to a path with both values, for example
// "containers.player.g" followed by what each side held. This digest is taken as the model's and
// `other` as the whole state's, so swapping the two swaps the wording.
std::string ModelDigest::DifferenceDetail(const ModelDigest& other) const {
  const std::string name = FirstDifference(other);
  if (name.empty()) return "";
  const auto textOf = [&name](const ModelDigest& digest) -> std::optional<std::string> {
    for (const auto& [section, text] : digest.sections) {
      if (section == name) return text;
    }
    return std::nullopt;
  };
  const std::optional<std::string> before = textOf(*this);
  const std::optional<std::string> after = textOf(other);
  // "gone" means this digest has the section and the other does not; "new" is the reverse.
  if (!before || !after) return name + ": the section is " + (before ? "gone" : "new");
  // The canonical texts are parsed, not the original data, so the detail cannot point at something
  // the digest ignores, such as a null member or a digit beyond the sixth decimal.
  return FirstDifferingPath(json::Parse(*before), json::Parse(*after), name);
}

namespace {

// The player's crafting orders keyed by id, without the seconds the running iteration has
// spent, which move on with the clock between any two reads. The counts and states move only
// when an iteration ends, which a check waits clear of.
json::Value OrdersWithoutProcessedSeconds(const json::Value* crafting) {
  Members orders;
  const json::Value* list = crafting ? MemberOf(*crafting, "o") : nullptr;
  if (!list || list->GetKind() != json::Value::Kind::Array) return json::Value(orders);
  for (const json::Value& order : list->AsArray()) {
    const json::Value* id = MemberOf(order, "i");
    if (!id || id->GetKind() != json::Value::Kind::Text) continue;
    // Keying by id turns the list into an object, and CanonicalText sorts an object's members.
    // Orders listed in another sequence therefore still compare equal, and a difference path names
    // the order by its id.
    orders.emplace_back(id->AsText(),
                        Picked(&order, {"r", "s", "t", "c", "x", "u", "b", "l", "a", "y"}));
  }
  return json::Value(orders);
}

// The home sector's objects keyed by id: type, place, the bench's recipe and order, the running
// upgrade, the recycler and trader parts. Mobs and heroes are left out: their places move with
// the scene's simulation, not with the player's commands.
json::Value HomeSectorObjects(const json::Value& data) {
  Members objects;
  const json::Value* scenes = MemberOf(data, "sd");
  const json::Value* sector = scenes ? MemberOf(*scenes, "so") : nullptr;
  const json::Value* list = sector ? MemberOf(*sector, "so") : nullptr;
  if (!list) return json::Value(objects);
  // Shared by both shapes the object list can have, an array or an object. The id is taken from
  // the entry's own "i" in either case, so both shapes give the same result.
  const auto add = [&objects](const json::Value& object) {
    const json::Value* id = MemberOf(object, "i");
    if (!id || id->GetKind() != json::Value::Kind::Text) return;
    const json::Value* mob = MemberOf(object, "m");
    const json::Value* hero = MemberOf(object, "x");
    // A member that is present but null does not make the object a mob or a hero.
    if ((mob && !mob->IsNull()) || (hero && !hero->IsNull())) return;
    json::Value kept = Picked(&object, {"t", "p", "d"});
    json::Value building = Picked(MemberOf(object, "b"), {"b", "n"});
    // The part is added only when something was picked, so an object without it and one whose part
    // holds none of the picked members give the same text.
    if (!building.AsObject().empty()) kept.AsObject().emplace_back("b", std::move(building));
    json::Value upgrade = Picked(MemberOf(object, "sa"), {"u"});
    if (!upgrade.AsObject().empty()) kept.AsObject().emplace_back("sa", std::move(upgrade));
    objects.emplace_back(id->AsText(), std::move(kept));
  };
  if (list->GetKind() == json::Value::Kind::Array) {
    for (const json::Value& object : list->AsArray()) add(object);
  } else if (list->GetKind() == json::Value::Kind::Object) {
    for (const auto& [key, object] : list->AsObject()) add(object);
  }
  return json::Value(objects);
}

}  // namespace

// Reduces a data tree to the sections two states are compared by. The section order is fixed, as
// FirstDifference compares by position, and a part missing from the data still gets its section,
// usually as "{}". To put a new member under the check, add its key to the matching Picked list;
// values that move with the clock must stay out, or two reads in a row would differ.
ModelDigest PlayerDataDigest(const json::Value& data) {
  ModelDigest digest;
  const json::Value* crafting = MemberOf(data, "cr");
  digest.sections.emplace_back("containers", CanonicalText(Containers(data)));
  json::Value hero =
      Picked(MemberOf(data, "ac"), {"n", "g", "a", "k", "h", "o", "t", "q", "xp", "lv"});
  if (const json::Value* heroData = MemberOf(data, "ac")) {
    // Of this part only "id" is compared, under the name "dead" that then appears in a difference
    // path. Its other members are left out.
    if (const json::Value* battle = MemberOf(*heroData, "b")) {
      hero.AsObject().emplace_back("dead", Picked(battle, {"id"}));
    }
  }
  digest.sections.emplace_back("hero", CanonicalText(hero));
  digest.sections.emplace_back(
      "map", CanonicalText(Picked(MemberOf(data, "md"), {"m", "s", "t", "ss", "so", "sm", "sp"})));
  digest.sections.emplace_back("transports",
                               CanonicalText(TransportsWithoutEnergy(MemberOf(data, "tr"))));
  digest.sections.emplace_back("skills", CanonicalText(Picked(&data, {"sk"})));
  digest.sections.emplace_back("effects", CanonicalText(EffectsWithoutTicks(MemberOf(data, "ef"))));
  digest.sections.emplace_back("opened forms", CanonicalText(Picked(&data, {"of"})));
  digest.sections.emplace_back("crafting orders",
                               CanonicalText(OrdersWithoutProcessedSeconds(crafting)));
  digest.sections.emplace_back("open recipes", CanonicalText(Picked(crafting, {"c"})));
  digest.sections.emplace_back("learnt blueprints", CanonicalText(Picked(crafting, {"b"})));
  digest.sections.emplace_back("currencies", CanonicalText(Picked(MemberOf(data, "cc"), {"r"})));
  digest.sections.emplace_back("home sector objects", CanonicalText(HomeSectorObjects(data)));
  return digest;
}

// Gives no digest when the player's data could not be read. WholeStateFinish answers that by
// staying in the Running state and trying again on a later call.
std::optional<ModelDigest> CurrentModelDigest() {
  std::optional<json::Value> data = PlayerDataTree();
  if (!data) return std::nullopt;
  return PlayerDataDigest(*data);
}

// Compares chosen top-level members in full, with none of the exclusions PlayerDataDigest makes,
// so it suits parts that do not change on their own. The sections follow the order of `keys`; a
// missing key gives "null", the same as a member that is null.
std::optional<ModelDigest> PlayerPartsDigest(const std::vector<std::string>& keys) {
  std::optional<json::Value> data = PlayerDataTree();
  if (!data) return std::nullopt;
  ModelDigest digest;
  for (const std::string& key : keys) {
    const json::Value* part = MemberOf(*data, key);
    digest.sections.emplace_back(key, part ? CanonicalText(*part) : std::string("null"));
  }
  return digest;
}

namespace {

// The value without the seconds its online goals keep counting: the "s" and "c" of every "o"
// object.
json::Value WithoutOnlineSeconds(const json::Value& value) {
  switch (value.GetKind()) {
    case json::Value::Kind::Array: {
      json::Value::Array items;
      for (const json::Value& item : value.AsArray()) items.push_back(WithoutOnlineSeconds(item));
      return json::Value(items);
    }
    case json::Value::Kind::Object: {
      Members members;
      for (const auto& [name, member] : value.AsObject()) {
        // The member is cleaned before its name is looked at, so "o" objects nested in one another
        // are handled too. For example, an "o" with "s" 40, "c" 2 and "g" 60 keeps only "g"; an
        // "o" that is an array or text stays whole.
        json::Value kept = WithoutOnlineSeconds(member);
        if (name == "o" && kept.GetKind() == json::Value::Kind::Object) {
          Members online;
          for (const auto& [key, part] : kept.AsObject()) {
            if (key != "s" && key != "c") online.emplace_back(key, part);
          }
          kept = json::Value(online);
        }
        members.emplace_back(name, std::move(kept));
      }
      return json::Value(members);
    }
    default:
      return value;
  }
}

}  // namespace

// One section per quest part, each cleaned of the values that change without a command from the
// player. A part the data lacks gives "{}", the text that `absentComesWithIt` in WholeStateFinish
// looks for.
std::optional<ModelDigest> QuestsModelDigest() {
  std::optional<json::Value> data = PlayerDataTree();
  if (!data) return std::nullopt;
  ModelDigest digest;
  for (const char* section : {"ch", "dq", "fc", "aq", "wz"}) {
    // A single key is picked, so the object has one member at most, and front() below is that
    // part.
    json::Value picked = WithoutOnlineSeconds(Picked(&*data, {section}));
    // The server's own counters, which move on only with its whole state: the faction quests'
    // revision and the adventure quests' next id.
    const std::string_view serverOwn = std::string_view(section) == "fc"   ? "r"
                                       : std::string_view(section) == "aq" ? "n"
                                                                           : "";
    if (!serverOwn.empty() && !picked.AsObject().empty()) {
      json::Value& part = picked.AsObject().front().second;
      if (part.GetKind() == json::Value::Kind::Object) {
        auto& members = part.AsObject();
        members.erase(
            std::remove_if(members.begin(), members.end(),
                           [serverOwn](const auto& member) { return member.first == serverOwn; }),
            members.end());
      }
    }
    digest.sections.emplace_back(section, CanonicalText(picked));
  }
  return digest;
}

// Builds a routine that is called again and again and moves through phases: wait until no action
// is unsent, take the first digest and ask for a refresh, wait for the refresh, then compare.
// `refreshAsked` never goes back to false, so each run needs a routine of its own.
ScriptedPlayer::Finish WholeStateFinish(WholeStateCheck check) {
  struct WholeState {
    std::optional<ModelDigest> before;
    bool refreshAsked = false;
  };
  // Held through a shared pointer so that copies of the returned lambda work on one state.
  // MakeModelScenario passes its finish on by copy.
  auto whole = std::make_shared<WholeState>();
  return [whole, check = std::move(check)](ScriptedPlayer& player) {
    // Before the request, actions not yet sent would make the model run ahead of the server, and
    // the comparison would report them as differences. Once the refresh is asked this condition no
    // longer holds the check back.
    std::optional<PlayerActions> actions = ReadPlayer(PlayerActionsOf);
    if (!actions || (!whole->refreshAsked && actions->unsent))
      return ScriptedPlayer::Outcome::Running;
    // Looks for a lost step before the first digest is taken. After a rewind the script has steps
    // to play again, so the check waits and starts over later.
    if (check.rewind && !whole->refreshAsked && player.RewindToLostStep()) {
      return ScriptedPlayer::Outcome::Running;
    }
    auto autoRefresh = core::App::Get<game::IAutoRefresh>();
    if (!whole->refreshAsked) {
      // Must come before the flag is set: the refresh may replace the model's data, and there
      // would be nothing left to compare with. If the digest or the refresh service is missing,
      // nothing is asked, and the digest is taken anew on the next call.
      whole->before = check.digest();
      if (!whole->before || !autoRefresh) return ScriptedPlayer::Outcome::Running;
      player.Output().Status(check.asking);
      autoRefresh->SetForceRefreshRequired(true);
      whole->refreshAsked = true;
      return ScriptedPlayer::Outcome::Running;
    }
    // While the flag is still up the refresh counts as pending, and a digest read now could show
    // the old state compared with itself.
    if (autoRefresh->ForceRefreshRequired()) return ScriptedPlayer::Outcome::Running;
    std::optional<ModelDigest> after = check.digest();
    if (!after) return ScriptedPlayer::Outcome::Running;
    if (check.absentComesWithIt) {
      for (size_t i = 0; i < after->sections.size() && i < whole->before->sections.size(); ++i) {
        // A section that was empty before the refresh is blanked afterwards as well, so data that
        // arrives only with the whole state is not a difference. A section that had content and
        // comes back empty is still reported.
        if (whole->before->sections[i].second == "{}") after->sections[i].second = "{}";
      }
    }
    const std::string differing = whole->before->FirstDifference(*after);
    if (!differing.empty()) {
      // The output gets the path and both values, while the failure itself carries only the
      // section's name and so stays short.
      player.Output().Status(check.differs + whole->before->DifferenceDetail(*after));
      return player.Fail(check.differs + differing);
    }
    player.Output().Status(check.reached);
    return ScriptedPlayer::Outcome::Reached;
  };
}

// Builds the script in the order it is played. Later steps depend on earlier ones: the second
// undoes the first one's split, the chest is filled before a stack is taken back, and the rides
// start from the home sector and end there.
ScriptedPlayer MakeModelScenario(ConsoleOutput& output) {
  std::vector<ScriptedPlayer::Step> steps;
  // Each step reads the addresses it needs from the model when it starts.
  struct Move {
    int32_t fromStorage, fromIndex, toStorage, toIndex;
    // Without a count the command's Count is not called, and the label shows no "x" part.
    std::optional<int32_t> count;
  };
  // "Pockets[0] -> Backpack[11] x17": the storages by their kind.
  auto slotName = [](const json::Value& data, int32_t storageId, int32_t index) {
    // A storage that is none of the three known kinds is shown by its number.
    std::string kind = std::to_string(storageId);
    if (storageId == StorageOfType(data, kScenarioPockets)) kind = "Pockets";
    if (storageId == StorageOfType(data, kScenarioBackpackBag)) kind = "Backpack";
    if (storageId == StorageOfType(data, kScenarioEquipment)) kind = "Equipment";
    return kind + "[" + std::to_string(index) + "]";
  };
  auto moveStep = [slotName](const std::function<std::optional<Move>(const json::Value&)>& plan,
                             const std::shared_ptr<std::string>& label) {
    // Runs when the step starts, long after this function has returned, so all it uses is captured
    // by value. It gives nullptr when the data could not be read, and a finished, unsuccessful
    // Pending when it was read but the plan finds no move to make.
    return [plan, label, slotName]() -> std::shared_ptr<ScriptedPlayer::Pending> {
      std::optional<json::Value> data = PlayerDataTree();
      if (!data) return nullptr;
      std::optional<Move> move = plan(*data);
      if (!move) return FinishedPending(false);
      *label = "move " + slotName(*data, move->fromStorage, move->fromIndex) + " -> " +
               slotName(*data, move->toStorage, move->toIndex) +
               (move->count ? " x" + std::to_string(*move->count) : std::string());
      auto cmd = std::make_shared<game::MoveItemCmd>();
      // 1 is the container id of the player's own inventory; storages and indexes are counted
      // inside it.
      cmd->From(1, move->fromStorage, move->fromIndex).To(1, move->toStorage, move->toIndex);
      if (move->count) cmd->Count(*move->count);
      return StartedCommand(cmd);
    };
  };

  // The step and its start function share this string. The step's fixed text cannot name the
  // slots, which are known only once the plan has run, so the start function writes them here.
  auto label1 = std::make_shared<std::string>();
  steps.push_back(
      {"move Pockets[0] -> Backpack[free] x17", nullptr,
       moveStep(
           [](const json::Value& data) -> std::optional<Move> {
             const int32_t pockets = StorageOfType(data, kScenarioPockets);
             const int32_t bag = StorageOfType(data, kScenarioBackpackBag);
             const json::Value* bagStorage = PlayerStorage(data, bag);
             if (!pockets || !bagStorage) return std::nullopt;
             // With backpack slots 0 to 10 taken, the free index is 11 and the label reads "move
             // Pockets[0] -> Backpack[11] x17".
             return Move{pockets, 0, bag, FirstFreeIndex(*bagStorage), kScenarioSplitCount};
           },
           label1),
       nullptr, label1});
  auto label2 = std::make_shared<std::string>();
  steps.push_back({"move Backpack[split] -> Pockets[0]", nullptr,
                   moveStep(
                       [](const json::Value& data) -> std::optional<Move> {
                         const int32_t pockets = StorageOfType(data, kScenarioPockets);
                         const int32_t bag = StorageOfType(data, kScenarioBackpackBag);
                         const json::Value* pocketStorage = PlayerStorage(data, pockets);
                         if (!pocketStorage) return std::nullopt;
                         // The split stack: the last stack of the pocket's first type in the bag.
                         std::optional<ItemPlace> split;
                         // Relies on the first step having left part of the stack in Pockets[0],
                         // as its type is what the backpack is searched for.
                         const int32_t type = TypeAt(*pocketStorage, 0);
                         // Covers indexes 0 to 63 and keeps overwriting the match, so the highest
                         // index wins. With the type in slots 2 and 11, slot 11 is moved back.
                         for (int32_t index = 0; index < 64; ++index) {
                           const json::Value* bagStorage = PlayerStorage(data, bag);
                           if (bagStorage && TypeAt(*bagStorage, index) == type)
                             split = ItemPlace{bag, index};
                         }
                         if (!split) return std::nullopt;
                         return Move{bag, split->index, pockets, 0, std::nullopt};
                       },
                       label2),
                   nullptr, label2});
  auto label3 = std::make_shared<std::string>();
  steps.push_back({"move Backpack[0] <-> Backpack[1]", nullptr,
                   moveStep(
                       [](const json::Value& data) -> std::optional<Move> {
                         const int32_t bag = StorageOfType(data, kScenarioBackpackBag);
                         if (!bag) return std::nullopt;
                         return Move{bag, 0, bag, 1, std::nullopt};
                       },
                       label3),
                   nullptr, label3});
  auto label4 = std::make_shared<std::string>();
  steps.push_back({"move Backpack[axe] -> Equipment[6]", nullptr,
                   moveStep(
                       [](const json::Value& data) -> std::optional<Move> {
                         const int32_t bag = StorageOfType(data, kScenarioBackpackBag);
                         const int32_t equipment = StorageOfType(data, kScenarioEquipment);
                         std::optional<ItemPlace> axe = FindItem(data, {bag}, kScenarioAxe);
                         if (!axe || !equipment) return std::nullopt;
                         return Move{bag, axe->index, equipment, kScenarioWeaponSlot, std::nullopt};
                       },
                       label4),
                   nullptr, label4});
  steps.push_back(
      {"eat a cheese", nullptr,
       []() -> std::shared_ptr<ScriptedPlayer::Pending> {
         std::optional<json::Value> data = PlayerDataTree();
         if (!data) return nullptr;
         const int32_t pockets = StorageOfType(*data, kScenarioPockets);
         const int32_t bag = StorageOfType(*data, kScenarioBackpackBag);
         // The pockets are searched first, so a cheese in the backpack is eaten only when they
         // hold none.
         std::optional<ItemPlace> cheese = FindItem(*data, {pockets, bag}, kScenarioCheese);
         if (!cheese) return FinishedPending(false);
         return StartedCommand(
             std::make_shared<game::ApplyItemCmd>(1, cheese->storageId, cheese->index, 1));
       },
       nullptr, nullptr});
  // The chest stands a few cells from the player's start: the player steps beside it.
  auto besideChest = [] { return game::SceneObjectPlace::Create(16, 10); };
  steps.push_back(
      {"put the backpack's stacks into the chest", nullptr,
       [besideChest]() -> std::shared_ptr<ScriptedPlayer::Pending> {
         std::optional<json::Value> data = PlayerDataTree();
         if (!data) return nullptr;
         const int32_t bag = StorageOfType(*data, kScenarioBackpackBag);
         const auto [container, chest] = SectorStorageOfType(*data, kScenarioChestStorage);
         // The structured bindings are copied by init-captures, since a C++17 lambda cannot
         // capture them directly. The outer optional is empty when the player could not be read;
         // the inner pointer is null when the read worked but a container or storage was not
         // found.
         std::optional<std::shared_ptr<game::PutItemsCmd>> put =
             ReadPlayer([&, container = container, chest = chest](
                            const game::SpUserWrapper& user) -> std::shared_ptr<game::PutItemsCmd> {
               const game::IInventoriesWrapperReadonly* inventories = user.Inventories();
               const game::IInventoryWrapperReadonly* own =
                   inventories ? inventories->One(1) : nullptr;
               const game::IInventoryWrapperReadonly* sector =
                   inventories ? inventories->One(container) : nullptr;
               if (!own || !sector) return nullptr;
               const auto from = own->Storage(bag);
               const auto to = sector->Storage(chest);
               if (!from || !to) return nullptr;
               // Built inside the callback because From and To take the inventory wrappers and
               // storages themselves, which are reached through the `user` being read, unlike
               // MoveItemCmd, which takes plain ids.
               auto cmd = std::make_shared<game::PutItemsCmd>();
               cmd->SetPlayerPlace(besideChest()).From(*own, {from.get()}).To(*sector, {to.get()});
               return cmd;
             });
         if (!put || !*put) return nullptr;
         return StartedCommand(*put);
       },
       nullptr, nullptr});
  auto takeBackLabel = std::make_shared<std::string>();
  steps.push_back(
      {"take a stack back from the chest", nullptr,
       [besideChest, takeBackLabel]() -> std::shared_ptr<ScriptedPlayer::Pending> {
         std::optional<json::Value> data = PlayerDataTree();
         if (!data) return nullptr;
         const int32_t bag = StorageOfType(*data, kScenarioBackpackBag);
         const auto [container, chest] = SectorStorageOfType(*data, kScenarioChestStorage);
         const json::Value* chestStorage = SectorStorage(*data, chest);
         const json::Value* bagStorage = PlayerStorage(*data, bag);
         // A missing storage gives nullptr, as when the data cannot be read, whereas a chest that
         // is there but holds nothing ends the step as unsuccessful further down.
         if (!chestStorage || !bagStorage) return nullptr;
         // The last stack the chest holds, into the backpack's first free slot.
         int32_t last = -1;
         // Looks at indexes 0 to 63. With stacks in slots 0, 1 and 4, `last` ends as 4; it stays
         // -1 when none of them holds an item.
         for (int32_t index = 0; index < 64; ++index) {
           if (TypeAt(*chestStorage, index) != 0) last = index;
         }
         if (last < 0) return FinishedPending(false);
         const int32_t free = FirstFreeIndex(*bagStorage);
         *takeBackLabel =
             "move Chest[" + std::to_string(last) + "] -> Backpack[" + std::to_string(free) + "]";
         auto cmd = std::make_shared<game::MoveItemCmd>();
         // The two sides lie in different containers: the source is in the sector's, by the id
         // read above, and the target in the player's own, 1. The player's place beside the chest
         // is sent along, as it was when the stacks were put in.
         cmd->From(container, chest, last).To(1, bag, free).SetPlayerPlace(besideChest());
         return StartedCommand(cmd);
       },
       nullptr, takeBackLabel});
  // This step and the rename use fixed arguments, so they read nothing from the model before they
  // start.
  steps.push_back({"charge the horse", nullptr,
                   [] { return StartedCommand(std::make_shared<game::ChargeTransportCmd>(1)); },
                   nullptr, nullptr});
  steps.push_back({"rename the hero", nullptr,
                   [] { return StartedCommand(std::make_shared<game::ChangeNameCmd>("Rider")); },
                   nullptr, nullptr});

  // Two trips of the same shape: leave a scene, ride, enter the next one. The second brings the
  // player back to the sector, so the final comparison is made with the player at home.
  steps.push_back(LeaveSceneStep("leave the sector"));
  steps.push_back(RideStep("ride to the location", false));
  steps.push_back(EnterSceneStep("enter the location"));
  steps.push_back(LeaveSceneStep("leave the location"));
  steps.push_back(RideStep("ride home", true));
  steps.push_back(EnterSceneStep("enter the sector"));
  steps.push_back(LoadMapBlocksStep(kScenarioSectorCell, kScenarioBlocksReach));

  // The last steps' preliminary actions are taken (or dropped) before the whole state is asked;
  // the run reaches its target when the model's digest is the same after that refresh.
  WholeStateCheck check;
  check.digest = CurrentModelDigest;
  check.asking = "model asks for the whole state";
  check.reached = "model synced with the server's state";
  check.differs = "the model differs from the server's state in its ";
  // Lets the finish send the player back to a lost step before it asks for the refresh, so a
  // dropped action is played again instead of being reported as a difference.
  check.rewind = true;
  auto finish = WholeStateFinish(std::move(check));
  ScriptedPlayer player(output, "model", std::move(steps), finish);
  player.RewindDroppedActions();
  return player;
}

}  // namespace apps
