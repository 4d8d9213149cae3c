// The container wrappers: storage lookups and their cache, the container set's search order,
// storage creation and removal with undo, wear, the mining instrument, and the item and slot
// queries of one storage.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/game_settings/user_game_settings_data.h"
#include "game/models/gameplay/modules/inventory/collectors/item_destroyed_notification.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_container.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/item_route.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/storage_route.h"
#include "game/models/gameplay/modules/inventory/user_inventory_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/undo_state.h"
#include "json/json_main.h"
#include "support/inventory_bed.h"

namespace game {
namespace {

// The tests drive the wrappers over a small container record in which storage 1 is the pockets, 2
// the equipment and 3 a bag linked from the backpack item. Some go through the wrapper's own
// methods, others edit the record underneath and check that the next look-up notices. Undo is
// judged by comparing the container's JSON before and after, and refusals are turned into "code
// message" strings so that tables can compare them. Wrappers that an edit should retire are kept
// in shared pointers, so their disposal can still be asked about. Pending change events are
// drained before a step whose own events are counted.
constexpr auto kWood = static_cast<InventoryItemTypeId>(3);
constexpr auto kAxe = static_cast<InventoryItemTypeId>(8);
// The text of the change event as the bed records it. A merge is expected to give it once, and a
// creation followed by its undo twice.
constexpr const char* kContainerChanged = "InventoryWrapper.OnChanged(IGameplayModelReadonly)";

// "code message" of the LogicException the call throws.
std::string WrapperFailure(const std::function<void()>& call) {
  try {
    call();
  } catch (const core::LogicException& e) {
    return std::to_string(e.Code()) + " " + e.what();
  }
  // A call that returns normally yields this text, so a comparison with an expected refusal fails
  // readably. Exceptions of other types are not caught here and end the test.
  return "<no failure>";
}

// For checks that hand back their refusal instead of throwing it. The format matches
// WrapperFailure, so returned and thrown refusals can stand in one table.
std::string Described(const std::optional<core::LogicException>& error) {
  return error ? std::to_string(error->Code()) + " " + error->what() : "<none>";
}

// GoogleTest builds a new fixture object for each test, so a test may damage the bed's record
// freely without disturbing the next one.
class InventoryWrapperTest : public ::testing::Test, protected test::InventoryBed {};

TEST_F(InventoryWrapperTest, StoragesAreFoundByIdTypeObjectAndLinkAndCachedOnce) {
  SpInventoryWrapper& inventory = Inventory();
  const auto pockets = inventory.Storage(1);
  ASSERT_TRUE(pockets);
  EXPECT_EQ(inventory.Storage(1), pockets);  // the cached wrapper
  // The held look-up gives a raw pointer without ownership, so the caller must not keep it across
  // an edit that could drop the wrapper.
  EXPECT_EQ(inventory.HeldStorage(1), pockets.get());
  EXPECT_EQ(inventory.HeldStorage(99), nullptr);
  EXPECT_EQ(inventory.Pockets(), pockets);
  EXPECT_EQ(inventory.Equipment()->Id(), 2);
  EXPECT_EQ(inventory.Backpack()->Id(), 3);  // through the backpack's link
  EXPECT_EQ(inventory.Storage(StorageTypeId::Furniture), nullptr);
  EXPECT_EQ(inventory.Storage(99), nullptr);

  SceneObject chest;
  EXPECT_EQ(inventory.Storage(&chest), nullptr);  // no storage part
  chest.StorageInfo = std::make_shared<StorageObjectInfo>();
  chest.StorageInfo->StorageId = 3;
  EXPECT_EQ(inventory.Storage(&chest)->Id(), 3);
  // The cast picks the scene object overload. A null object is answered with null, like an object
  // without a storage part.
  EXPECT_EQ(inventory.Storage(static_cast<const SceneObject*>(nullptr)), nullptr);

  std::vector<int32_t> ids;
  for (const auto& storage : inventory.Storages()) ids.push_back(storage->Id());
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3}));
  // The sequence matters here as well as the membership: the plain list follows the record (1, 2,
  // 3), while the composite puts the bag before the equipment (1, 3, 2).
  const auto composite = inventory.PocketsWithBackpackAndEquipment();
  ids.clear();
  for (const auto& storage : composite->All()) ids.push_back(storage->Id());
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 3, 2}));

  // The required look-up names the object's type in its message, so the chest needs a type before
  // it is pointed at the unknown storage 99.
  chest.TypeId = static_cast<SceneObjectTypeId>(60002);
  chest.StorageInfo->StorageId = 99;
  EXPECT_EQ(WrapperFailure([&] { (void)inventory.RequiredStorage(99); }),
            "0 Storage with id '99' was not found.");
  EXPECT_EQ(WrapperFailure([&] { (void)inventory.RequiredStorage(StorageTypeId::Workshop); }),
            "0 Storage of type 'Workshop' was not found.");
  EXPECT_EQ(WrapperFailure([&] { (void)inventory.RequiredStorage(&chest); }),
            "0 Storage for object '" + ToString(chest.TypeId) + "' was not found.");
  // A null object has no type to name, so the message carries an empty name and the call still
  // ends in a LogicException.
  EXPECT_EQ(WrapperFailure(
                [&] { (void)inventory.RequiredStorage(static_cast<const SceneObject*>(nullptr)); }),
            "0 Storage for object '' was not found.");
}

TEST_F(InventoryWrapperTest, TheReadViewFindsTheSameStoragesAndCompositesAsTheWrapper) {
  SpInventoryWrapper& inventory = Inventory();
  // Calling through the read interface selects its own overloads. The pointer comparisons below
  // then show that both sides share one cache and do not build separate wrappers.
  const IInventoryWrapperReadonly& view = inventory;
  SceneObject chest;
  chest.TypeId = static_cast<SceneObjectTypeId>(60002);
  EXPECT_EQ(view.Storage(&chest), nullptr);  // no storage part
  chest.StorageInfo = std::make_shared<StorageObjectInfo>();
  chest.StorageInfo->StorageId = 3;
  EXPECT_EQ(view.Storage(&chest), inventory.Storage(3));  // the same cached wrapper
  EXPECT_EQ(view.RequiredStorage(&chest), inventory.Storage(3));

  // Both brackets are keyed by id, not by position: item 1 of storage 2 is the backpack, whose
  // link leads to storage 3.
  const auto backpack = Container().Storages[2]->Items[1];
  EXPECT_EQ(view.Storage(backpack.get()), inventory.Storage(3));
  EXPECT_EQ(view.Storage(static_cast<const InventoryItem*>(nullptr)), nullptr);
  EXPECT_EQ(view.Storage(Container().Storages[1]->Items[1].get()), nullptr);  // no link

  std::vector<int32_t> ids;
  for (const auto& storage : view.Storages()) ids.push_back(storage->Id());
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3}));
  const auto composite = view.PocketsWithBackpackAndEquipment();
  ids.clear();
  for (const auto& storage : composite->All()) ids.push_back(storage->Id());
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 3, 2}));
  EXPECT_EQ(composite->One(3), inventory.Storage(3));
  EXPECT_EQ(view.PocketsWithBackpack()->All().size(), 2u);

  chest.StorageInfo->StorageId = 99;
  EXPECT_EQ(WrapperFailure([&] { (void)view.RequiredStorage(&chest); }),
            "0 Storage for object '" + ToString(chest.TypeId) + "' was not found.");
  // The same unknown id that makes the required look-up throw gives null here.
  EXPECT_EQ(view.Storage(&chest), nullptr);
}

TEST_F(InventoryWrapperTest, WithoutALinkedBackpackTheCompositeHoldsThePocketsAlone) {
  // The backpack's link cleared: the Backpack slot holds an item without a storage.
  Container().Storages[2]->Items[1]->EquipmentInfo->BackpackInfo.reset();
  EXPECT_EQ(Inventory().Backpack(), nullptr);
  // An absent backpack is left out of the composite altogether, so code that walks All() meets no
  // null entry for it.
  ASSERT_EQ(Inventory().PocketsWithBackpack()->All().size(), 1u);
  EXPECT_EQ(Inventory().PocketsWithBackpack()->All()[0]->Id(), 1);
  // An empty Backpack slot.
  Container().Storages[2]->Slots.erase(Container().Storages[2]->Slots.begin());
  // Erasing the first slot leaves the item in the storage's item map. The backpack is looked for
  // through its slot, so the item's presence in the map does not count.
  EXPECT_EQ(Inventory().Backpack(), nullptr);
}

TEST_F(InventoryWrapperTest, TheWrapperFollowsAContainerReplacedUnderIt) {
  // Holding the old wrapper keeps its memory in use, so the later inequality cannot be upset by a
  // new wrapper landing at the same address.
  const auto before = Inventory().Storage(1);
  // A full update that takes the incoming container object.
  data->InventoryData->Inventory =
      json::FromJsonStr<std::shared_ptr<InventoryContainer>>(test::kInventoryBedContainer);
  // The held look-up follows the replacement as the shared one does.
  InventoryStorageWrapper* const held = Inventory().HeldStorage(1);
  EXPECT_TRUE(before->IsDisposed());
  const auto after = Inventory().Storage(1);
  ASSERT_TRUE(after);
  EXPECT_NE(after, before);
  EXPECT_EQ(held, after.get());
  // The new wrapper must stand on the record of the new container. A wrapper still tied to the old
  // record would read and change data the player no longer has.
  EXPECT_EQ(after->Storage(), data->InventoryData->Inventory->Storages[1]);
}

// The held look-up, which finds a kept wrapper without the cache's lock, answers as the shared
// one after each edit that changes the answer, and never answers a wrapper the cache let go.
TEST_F(InventoryWrapperTest, TheHeldLookupFollowsEveryEditThatChangesItsAnswer) {
  // Each case makes one edit after the wrapper for storage 1 has been cached. In all of them the
  // former wrapper must end up disposed, even where the storage itself is still there.
  const struct {
    const char* name;
    std::function<void(SpInventoryWrapper&)> edit;
    bool found;  // the container still holds a storage under id 1
  } cases[] = {
      {"the storage's record replaced in the same container",
       [&](SpInventoryWrapper&) {
         // The copy has equal content but is another object, so the look-up has to compare record
         // identity; comparing ids or values would miss this edit.
         Container().Storages[1] = std::make_shared<InventoryStorage>(*Container().Storages[1]);
       },
       true},
      {"the container replaced by a copy holding the same records",
       [&](SpInventoryWrapper&) {
         // Here the storage records stay the same objects and the container around them changes.
         // That alone is enough to retire the cached wrapper.
         data->InventoryData->Inventory = std::make_shared<InventoryContainer>(Container());
       },
       true},
      {"the storage removed from the record",
       [&](SpInventoryWrapper&) { Container().Storages.Remove(1); }, false},
      {"the storage's entry emptied",
       [&](SpInventoryWrapper&) { Container().Storages[1] = nullptr; }, false},
      {"the storage removed through the wrapper",
       [](SpInventoryWrapper& inventory) { (void)inventory.RemoveStorage(1); }, false},
      {"the wrapper forgotten",
       [](SpInventoryWrapper& inventory) { inventory.RemoveStorageWrapper(1); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from a newly parsed container, so that a removal made by one case does not
    // reach the next.
    data->InventoryData->Inventory =
        json::FromJsonStr<std::shared_ptr<InventoryContainer>>(test::kInventoryBedContainer);
    Rebuild();
    SpInventoryWrapper& inventory = Inventory();
    InventoryStorageWrapper* const before = inventory.HeldStorage(1);
    ASSERT_NE(before, nullptr);
    const auto kept = inventory.Storage(1);  // keeps the former wrapper alive to compare
    EXPECT_EQ(inventory.HeldStorage(1), before);
    c.edit(inventory);
    InventoryStorageWrapper* const after = inventory.HeldStorage(1);
    EXPECT_TRUE(kept->IsDisposed());
    if (!c.found) {
      EXPECT_EQ(after, nullptr);
      continue;
    }
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_EQ(after->Storage(), Container().Storages[1]);
    // Asking the shared look-up after the held one shows that both settle on one new wrapper,
    // whichever of them runs first after the edit.
    EXPECT_EQ(inventory.Storage(1).get(), after);
    EXPECT_EQ(inventory.HeldStorage(1), after);
    EXPECT_EQ(inventory.HeldStorage(2), inventory.Storage(2).get());
  }
}

// Storages made one after another, past the table's first size and past its bound, are found as
// the shared look-up finds them, and a removed one among them is not.
TEST_F(InventoryWrapperTest, TheHeldLookupAnswersManyStoragesAndIdsPastItsTable) {
  SpInventoryWrapper& inventory = Inventory();
  std::vector<int32_t> ids;
  // The counter starts at 4, so these forty storages take the ids 4 to 43.
  for (int i = 0; i < 40; ++i) ids.push_back(inventory.NewStorage(StorageTypeId::Pockets).Id());
  // A new storage takes its id from this counter, so setting it by hand produces an id far from
  // the others, and below a negative one.
  Container().NextStorageId = 5000;
  ids.push_back(inventory.NewStorage(StorageTypeId::Pockets).Id());
  Container().NextStorageId = -7;
  ids.push_back(inventory.NewStorage(StorageTypeId::Pockets).Id());
  EXPECT_EQ(ids.back(), -7);
  (void)inventory.RemoveStorage(ids[20]);
  for (const int32_t id : ids) {
    SCOPED_TRACE(id);
    EXPECT_EQ(inventory.HeldStorage(id), inventory.Storage(id).get());
    // The line above would also pass if both look-ups wrongly gave null. This one pins down that
    // null belongs to the removed storage alone, ids[20], which is id 24.
    EXPECT_EQ(inventory.HeldStorage(id) == nullptr, id == ids[20]);
  }
}

TEST_F(InventoryWrapperTest, AMergeDroppingAStorageDisposesItsWrapperThenRaisesTheChange) {
  // The wrapper has to be in the cache before the merge, or there would be nothing to dispose.
  const auto bag = Inventory().Storage(3);
  (void)TakeEvents();
  auto incoming =
      json::FromJsonStr<std::shared_ptr<InventoryContainer>>(test::kInventoryBedContainer);
  incoming->Storages.Remove(3);
  Container().Update(*player, *incoming);
  // No look-up stands between the merge and this check: the merge itself disposes the wrapper,
  // without waiting for the next query.
  EXPECT_TRUE(bag->IsDisposed());
  EXPECT_EQ(Inventory().Storage(3), nullptr);
  EXPECT_EQ(TakeEvents(), std::vector<std::string>{kContainerChanged});
}

// A held storage wrapper reads its type again once a merge changes the record's type id, and a
// type the static data lacks is named.
TEST_F(InventoryWrapperTest, AHeldStorageFollowsATypeChangedByAMergeAndNamesAMissingOne) {
  const auto bag = Inventory().Storage(3);
  ASSERT_EQ(bag->Type().Id, static_cast<StorageTypeId>(250001));
  EXPECT_EQ(bag->Slots().FreeIndex(SlotTypeId::Keyhole), std::nullopt);
  // Merges a full container that differs from the bed's in the type of storage 3. The container
  // object stays in place, which is why the wrapper survives, unlike when the whole container is
  // replaced.
  const auto mergeWithType = [&](int32_t type) {
    auto incoming =
        json::FromJsonStr<std::shared_ptr<InventoryContainer>>(test::kInventoryBedContainer);
    incoming->Storages[3]->TypeId = static_cast<StorageTypeId>(type);
    Container().Update(*player, *incoming);
  };
  mergeWithType(250000);
  ASSERT_EQ(Inventory().Storage(3), bag);
  EXPECT_FALSE(bag->IsDisposed());
  EXPECT_EQ(bag->Type().Id, static_cast<StorageTypeId>(250000));
  // The new type has Keyhole slots from index 4, where the old type had none. Regular gives 1
  // because the bag's wood already lies at index 0.
  EXPECT_EQ(bag->Slots().FreeIndex(SlotTypeId::Keyhole), 4);
  EXPECT_EQ(bag->Slots().FreeIndex(SlotTypeId::Regular), 1);

  mergeWithType(999);
  // The merge accepts an unknown type id. The failure comes when the type is next read, directly
  // or through a slot query that needs its ranges.
  EXPECT_EQ(WrapperFailure([&] { (void)bag->Type(); }), "0 Storage type '999' was not found.");
  EXPECT_EQ(WrapperFailure([&] { (void)bag->Slots().FreeIndex(SlotTypeId::Regular); }),
            "0 Storage type '999' was not found.");
  // A failed read leaves nothing behind: once a merge brings a known type, the same wrapper works
  // again.
  mergeWithType(250001);
  EXPECT_EQ(bag->Type().Id, static_cast<StorageTypeId>(250001));
}

TEST_F(InventoryWrapperTest, ContainersAreSearchedInTransportsThenPlayerThenScenes) {
  // The sector's container and the transports' carry the same id 5.
  data->SceneData = json::FromJsonStr<std::shared_ptr<UserSceneData>>(
      R"({"so":{"i":1,"t":700,"so":{},"ic":{"i":5,"n":2,"g":{"1":{"i":1,"y":250000,"x":1}}}}})");
  data->TransportData =
      json::FromJsonStr<std::shared_ptr<UserTransportData>>(R"({"t":[],"i":{"i":5,"n":1,"g":{}}})");
  Rebuild();
  SpInventoriesWrapper& inventories = *player->Inventories();
  EXPECT_EQ(inventories.One(5), player->Transports()->Inventory());
  EXPECT_EQ(inventories.One(1), player->Inventory());
  data->TransportData->Inventory->Id = 6;
  // With the transports' container renumbered to 6, id 5 now falls through to the sector's. Its
  // storage 1 of type 250000 tells it apart from the transports' container, which has no storages.
  EXPECT_EQ(inventories.One(5)->Storage(1)->Type().Id, static_cast<StorageTypeId>(250000));
  EXPECT_EQ(inventories.One(6), player->Transports()->Inventory());
  EXPECT_EQ(inventories.One(7), nullptr);
  EXPECT_EQ(WrapperFailure([&] { (void)inventories.Required(7); }),
            "0 Inventory with id '7' was not found.");
}

// The player's and the transports' wrappers read their part of the player's record at each
// call: a part replaced, or dropped, under them is what they answer.
TEST_F(InventoryWrapperTest, TheWrappersReadTheirPartOfThePlayersRecordAtEachCall) {
  data->TransportData =
      json::FromJsonStr<std::shared_ptr<UserTransportData>>(R"({"t":[],"i":{"i":5,"n":1,"g":{}}})");
  Rebuild();
  // The references are taken once and used through all the replacements below, so the answers must
  // come from the current record and not from one remembered at construction.
  InventoryWrapper& own = *player->Inventory();
  InventoryWrapper& transports = *player->Transports()->Inventory();
  EXPECT_EQ(own.Id(), 1);
  EXPECT_EQ(transports.Id(), 5);

  auto part = std::make_shared<UserInventoryData>();
  part->Inventory =
      json::FromJsonStr<std::shared_ptr<InventoryContainer>>(R"({"i":8,"n":1,"g":{}})");
  data->InventoryData = part;
  data->TransportData =
      json::FromJsonStr<std::shared_ptr<UserTransportData>>(R"({"t":[],"i":{"i":9,"n":1,"g":{}}})");
  EXPECT_EQ(own.Id(), 8);
  EXPECT_EQ(own.Inventory(), part->Inventory);
  // Compares addresses, not values: the wrapper hands out the pointer field inside the player's
  // record itself, so a later replacement shows through it.
  EXPECT_EQ(&own.CurrentInventory(), &part->Inventory);
  EXPECT_EQ(transports.Id(), 9);
  EXPECT_EQ(player->Inventories()->One(9), &transports);

  // Null is tried at two depths: the player's whole inventory part is dropped, while the
  // transports keep their part and lose the container in it.
  data->InventoryData.reset();
  data->TransportData->Inventory.reset();
  for (InventoryWrapper* wrapper : {&own, &transports}) {
    EXPECT_EQ(wrapper->Inventory(), nullptr);
    EXPECT_EQ(wrapper->Storage(1), nullptr);
    // Without a container the queries above answer null, but an id has no such answer, so reading
    // it throws.
    EXPECT_THROW((void)wrapper->Id(), base::InvalidOperationException);
  }
  // The search by id must pass over wrappers without a container, since asking them for their id
  // would throw.
  EXPECT_EQ(player->Inventories()->One(9), nullptr);
}

TEST_F(InventoryWrapperTest, ANewStorageAndItsUndoLeaveCounterMapAndCacheAsBefore) {
  // The JSON includes the id counter, so the comparison after the undo also catches a counter left
  // one too high.
  const std::string before = ContainerJson();
  (void)TakeEvents();
  UndoStatePtr<ISharedModel> undo = UndoState::EmptyShared();
  InventoryStorageWrapper& added = Inventory().NewStorage(StorageTypeId::Workshop, undo);
  EXPECT_EQ(added.Id(), 4);
  EXPECT_EQ(Container().NextStorageId, 5);
  EXPECT_EQ(Inventory().Storage(StorageTypeId::Workshop).get(), &added);
  EXPECT_TRUE(added.IsEmpty());
  // The undo drops the cache's hold on the wrapper. This shared pointer keeps it alive for the
  // disposal check, which the reference alone would not.
  const auto held = Inventory().Storage(4);
  undo->Undo(model);
  EXPECT_EQ(ContainerJson(), before);
  EXPECT_TRUE(held->IsDisposed());
  EXPECT_EQ(Inventory().Storage(4), nullptr);
  EXPECT_EQ(TakeEvents(), (std::vector<std::string>{kContainerChanged, kContainerChanged}));

  // A counter left behind by server data names a held storage: nothing changes.
  Container().NextStorageId = 2;
  // The refusal must come before any change: the counter stays at 2, the storage under that id is
  // kept and no event is raised.
  EXPECT_THROW((void)Inventory().NewStorage(StorageTypeId::Workshop),
               base::InvalidOperationException);
  EXPECT_EQ(Container().NextStorageId, 2);
  EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(InventoryWrapperTest, ARemovedStorageLeavesWithItsWrapperAndComesBackInItsPlace) {
  const std::string before = ContainerJson();
  const auto pockets = Inventory().Storage(1);
  // An unknown id is no error here. It gives a null undo state, so a caller must check the result
  // before using it.
  EXPECT_EQ(Inventory().RemoveStorage(42), nullptr);
  const auto undo = Inventory().RemoveStorage(1);
  ASSERT_TRUE(undo);
  EXPECT_TRUE(pockets->IsDisposed());
  EXPECT_EQ(Inventory().Pockets(), nullptr);
  // Removal does not hand the id back: the counter stays at 4.
  EXPECT_EQ(Container().NextStorageId, 4);
  undo->Undo(model);
  EXPECT_EQ(ContainerJson(), before);  // the storage order too
  EXPECT_EQ(Inventory().Pockets()->Storage(), Container().Storages[1]);
}

TEST_F(InventoryWrapperTest, WearBreaksItemsAndABrokenBackpackTakesItsContentAlong) {
  data->GameSettingsData = std::make_shared<UserGameSettingsData>();
  data->GameSettingsData->InGameNotificationsEnabled = true;
  Rebuild();
  const std::string before = ContainerJson();
  const auto pockets = Inventory().Pockets();
  const auto axe = pockets->Items().Required(3);

  // Durability 12, wear 5: 7, then 2, then -3 and broken.
  auto undo = Inventory().ReduceDurability(*pockets, axe);
  EXPECT_EQ(axe->EquipmentInfo->Durability, 7);
  // SaveTo gathers the later steps into the first undo state, so one Undo at the end reverts the
  // three wear steps and the broken backpack together.
  UndoState::SaveTo(Inventory().ReduceDurability(*pockets, axe), undo);
  EXPECT_EQ(player->Notifications()->Dequeue(), nullptr);
  UndoState::SaveTo(Inventory().ReduceDurability(*pockets, axe), undo);
  // The durability is not clamped at zero; the item keeps -3 after it has left the storage, where
  // the held pointer can still read it.
  EXPECT_EQ(axe->EquipmentInfo->Durability, -3);
  EXPECT_EQ(pockets->Items().One(3), nullptr);
  const auto destroyed = std::dynamic_pointer_cast<const ItemDestroyedNotification>(
      player->Notifications()->Dequeue());
  ASSERT_TRUE(destroyed);
  EXPECT_EQ(destroyed->ItemTypeId(), kAxe);
  EXPECT_EQ(player->Notifications()->Dequeue(), nullptr);

  // The backpack (durability 30) broken at once: its bag and the wood in it go too.
  const auto equipment = Inventory().Equipment();
  const auto backpack = equipment->Items().Required(1);
  // Lowered by hand so that a single wear step is enough to break the backpack. The undo goes back
  // to this 3, hence the correction to 30 before the JSON is compared.
  backpack->EquipmentInfo->Durability = 3;
  UndoState::SaveTo(Inventory().ReduceDurability(*equipment, backpack), undo);
  EXPECT_EQ(Container().Storages.ContainsKey(3), false);
  EXPECT_EQ(backpack->EquipmentInfo->BackpackInfo, nullptr);
  EXPECT_EQ(equipment->Items().One(1), nullptr);

  undo->Undo(model);
  backpack->EquipmentInfo->Durability = 30;  // set by the test, not by a wear step
  EXPECT_EQ(ContainerJson(), before);
  // The bag is reached through the backpack's link again, so this covers the link, the storage and
  // its 20 wood in one query.
  EXPECT_EQ(Inventory().Backpack()->Items().CountOf(kWood), 20);
}

TEST_F(InventoryWrapperTest, TheMiningInstrumentIsTheLeastWornMatchingOneFromEquipmentFirst) {
  SceneObject tree;
  tree.TypeId = static_cast<SceneObjectTypeId>(60001);
  SceneObject rock;
  rock.TypeId = static_cast<SceneObjectTypeId>(60002);
  // The axes are fetched by a call and not held, because the container is set anew for each case
  // and a kept pointer would change an item of the former one.
  auto pocketAxe = [&] { return Container().Storages[1]->Items[3]; };
  auto equippedAxe = [&] { return Container().Storages[2]->Items[2]; };
  struct Case {
    const char* name;
    std::function<void()> arrange;
    int32_t storage;  // of the chosen instrument; 0: none
    int32_t durability;
    std::string error;
  };
  // Place goes before durability: the equipped axe with 7 is taken although the one in the pockets
  // has 12.
  const Case cases[] = {
      {"the equipped axe wins over the pockets'", [] {}, 2, 7, "<none>"},
      {"none equipped: the pockets' axe", [&] { Container().Storages[2]->Items.Remove(2); }, 1, 12,
       "<none>"},
      {"an axe being crafted is skipped",
       [&] {
         // Any crafting record with a reservation takes the equipped axe out of the choice, and
         // the search goes on to the pockets.
         equippedAxe()->CraftingInfo =
             json::FromJsonStr<std::shared_ptr<CraftingObjectInfo>>(R"({"r":[{"o":1,"x":1}]})");
       },
       1, 12, "<none>"},
      {"durability 0 is chosen, then refused",
       [&] {
         Container().Storages[2]->Items.Remove(2);
         pocketAxe()->EquipmentInfo->Durability = 0;
       },
       1, 0,
       "3 Item " + ToString(kAxe) + " (3 ) has zero durability thereby cannot be used for mining."},
      {"a negative durability is broken as well",
       [&] {
         Container().Storages[2]->Items.Remove(2);
         pocketAxe()->EquipmentInfo->Durability = -3;
       },
       1, -3,
       "3 Item " + ToString(kAxe) + " (3 ) has zero durability thereby cannot be used for mining."},
      {"no instrument anywhere",
       [&] {
         Container().Storages[2]->Items.Remove(2);
         Container().Storages[1]->Items.Remove(3);
       },
       0, 0, "159 Player does not have instrument neither equipped nor in inventory."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetContainer(test::kInventoryBedContainer);
    c.arrange();
    std::shared_ptr<InventoryItem> item;
    std::shared_ptr<const InventoryStorageWrapperReadonly> storage;
    // A refusal for zero durability still fills both out parameters, so the caller can tell which
    // item was refused and where it lies. With no instrument at all the item stays null.
    EXPECT_EQ(Described(Inventory().ValidateMiningInstrument(tree, item, storage)), c.error);
    ASSERT_EQ(item != nullptr, c.storage != 0);
    if (!item) continue;
    EXPECT_EQ(storage->Id(), c.storage);
    EXPECT_EQ(item->EquipmentInfo->Durability, c.durability);
  }
  std::shared_ptr<InventoryItem> item;
  // The axe does not match the rock's type, and a null storage below simply holds no instrument;
  // both are plain false answers.
  EXPECT_FALSE(Inventory().TryGetInstrument(rock, Inventory().Pockets().get(), item));
  EXPECT_FALSE(Inventory().TryGetInstrument(tree, nullptr, item));
}

TEST_F(InventoryWrapperTest, SlotQueriesFindFreeIndexesInRangeOrderAndCheckWhatASlotAccepts) {
  UndoStatePtr<ISharedModel> undo;
  InventoryStorageWrapper& chest = Inventory().NewStorage(static_cast<StorageTypeId>(250000), undo);
  const IStaticDataService& service = *statics;
  for (int32_t index = 0; index < 4; ++index)
    (void)chest.Add(RequiredType(kWood, service)->New(1), index);
  // Wood fills 0 to 3 and the Keyhole slots start at 4, so the next Regular slot is 8. A type may
  // thus own several separate ranges, and the search goes on past the first.
  EXPECT_EQ(chest.Slots().FreeIndex(SlotTypeId::Regular), 8);
  EXPECT_EQ(chest.Slots().FreeIndex(SlotTypeId::Keyhole), 4);
  EXPECT_EQ(chest.Slots().FreeIndex(SlotTypeId::Weapon), std::nullopt);
  int32_t index = -1;
  EXPECT_FALSE(chest.Slots().TryGetFreeIndex(SlotTypeId::Weapon, index));
  // The failing call overwrites the -1 with 0, which is also a valid index, so callers must go by
  // the returned flag.
  EXPECT_EQ(index, 0);
  EXPECT_EQ(WrapperFailure([&] { (void)chest.Slots().RequiredFreeIndex(SlotTypeId::Weapon); }),
            "0 Free slot of type 'Weapon' was not found.");
  // Counts the occupied slots, which are the four just filled; the free Regular slot at 8 is not
  // among them.
  EXPECT_EQ(chest.Slots().Of(SlotTypeId::Regular).size(), 4u);
  EXPECT_EQ(chest.Slots().One(SlotTypeId::Regular, kWood)->Index, 0);

  const auto equipment = Inventory().Equipment();
  const auto key = static_cast<InventoryItemTypeId>(10);
  struct Case {
    std::shared_ptr<InventoryStorageWrapper> storage;
    InventoryItemTypeId item;
    int32_t index;
    std::string error;
  };
  // The equipment has ranges for the indexes 0 to 2, so 3 lies outside them. In the chest the key
  // goes into both Regular and Keyhole slots, while wood is refused at a Keyhole.
  const Case cases[] = {
      {equipment, kAxe, 1, "<none>"},
      {equipment, kWood, 1, "110 Cannot put " + ToString(kWood) + " to slot Weapon."},
      {equipment, kAxe, 0, "110 Cannot put " + ToString(kAxe) + " to slot Backpack."},
      {equipment, kAxe, 2, "114 Cannot put any items to slot Repair."},
      {equipment, kAxe, 3, "110 Range with index '3' was not found."},
      {Inventory().Storage(4), key, 0, "<none>"},
      {Inventory().Storage(4), key, 4, "<none>"},
      {Inventory().Storage(4), kWood, 4, "110 Cannot put " + ToString(kWood) + " to slot Keyhole."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.storage->Id()) + " at " + std::to_string(c.index));
    std::string got;
    try {
      // A refusal may be returned or thrown. Both ways are brought to the same text, so a table
      // row does not depend on which one the check uses.
      got = Described(c.storage->Slots().Validate(c.item, c.index));
    } catch (const core::LogicException& e) {
      got = std::to_string(e.Code()) + " " + e.what();
    }
    EXPECT_EQ(got, c.error);
  }
}

TEST_F(InventoryWrapperTest, ItemQueriesAnswerByIdTypeAndSlotWithTheRequiredMessages) {
  const auto pockets = Inventory().Pockets();
  const auto& items = pockets->Items();
  EXPECT_EQ(items.OneAt(1)->TypeId, static_cast<InventoryItemTypeId>(6));
  // Takes an item id and gives a slot index: item 3, the axe, lies at index 2. The two numbers
  // must not be mixed up.
  EXPECT_EQ(items.IndexOf(3), 2);
  EXPECT_EQ(items.CountOf(kWood), 45);
  EXPECT_EQ(items.Weapons().size(), 1u);
  EXPECT_TRUE(items.Exists(kAxe));
  EXPECT_EQ(Inventory().Equipment()->Items().Pieces(SlotTypeId::Backpack).size(), 1u);
  EXPECT_EQ(Inventory().Equipment()->Items().OneAt(SlotTypeId::Weapon)->Id, 2);
  // An item of the map in no slot has no index.
  Container().Storages[1]->Slots.pop_back();
  EXPECT_EQ(items.IndexOf(3), -1);
  EXPECT_EQ(items.OneAt(2), nullptr);
  EXPECT_EQ(WrapperFailure([&] { (void)items.Required(9); }), "0 Item with id '9' was not found.");
  EXPECT_EQ(
      WrapperFailure([&] { (void)items.Required(static_cast<InventoryItemTypeId>(7)); }),
      "0 Item of type '" + ToString(static_cast<InventoryItemTypeId>(7)) + "' was not found.");
  EXPECT_EQ(WrapperFailure([&] { (void)items.RequiredAt(4); }),
            "0 Item at slot with index '4' was not found.");
  // The cast selects the overload that takes a slot. A null slot is printed as '<null>', where an
  // index would stand otherwise.
  EXPECT_EQ(
      WrapperFailure([&] { (void)items.RequiredAt(static_cast<const InventorySlot*>(nullptr)); }),
      "0 Item at slot with index '<null>' was not found.");
  EXPECT_EQ(WrapperFailure([&] { (void)pockets->Slots().Required(4); }),
            "0 Slot with index '4' was not found.");
}

TEST_F(InventoryWrapperTest, RoutesAddressAnItemAndFindItAndItsStorageThroughTheModel) {
  const auto pockets = Inventory().Pockets();
  const std::shared_ptr<InventoryItem> stone = pockets->Items().Required(2);
  // The route stores numbers, not pointers. Stone has the item id 2 but lies at index 1, and it is
  // the index that goes into "i".
  const ItemRoute route(Inventory(), *pockets, *stone);
  EXPECT_EQ(json::ToJsonStr(route), R"({"c":1,"s":1,"i":1})");
  // Resolving walks from the model to container, storage and slot anew, and must end at the very
  // object the route was made from.
  EXPECT_EQ(route.Item(model), stone);
  EXPECT_EQ(route.Storage(model).get(), Inventory().Pockets().get());
  EXPECT_EQ(StorageRoute(Inventory(), *pockets).Storage(model).get(), pockets.get());

  // Each step of the address is required.
  EXPECT_EQ(WrapperFailure([&] { (void)ItemRoute(1, 1, 4).Item(model); }),
            "0 Item at slot with index '4' was not found.");
  EXPECT_EQ(WrapperFailure([&] { (void)ItemRoute(1, 9, 0).Item(model); }),
            "0 Storage with id '9' was not found.");
  EXPECT_EQ(WrapperFailure([&] { (void)StorageRoute(5, 1).Storage(model); }),
            "0 Inventory with id '5' was not found.");
  // An item that lies in no slot has the index -1.
  Container().Storages[1]->Slots.pop_back();
  // Building such a route does not throw; the missing slot shows in the index, so a caller that
  // needs a real address has to look at it.
  EXPECT_EQ(ItemRoute(Inventory(), *pockets, *pockets->Items().Required(3)).Index, -1);
}

}  // namespace
}  // namespace game
