/*
 * Checks the snapshot a view keeps of a scene object: which parts it copies, which differences
 * count as a change, and which values it takes from the rest of the model, such as the hero, the
 * equipment, the attackers and the storage. The usual round is to fill a clone, change the object
 * or the model, ask whether the two are still the same, and fill again. Copying and comparing are
 * separate rules, so a field can be copied and yet cause no push by itself. The buffered property
 * builds on both, and the last tests check the small value types without a sector.
 */
#include "game/view_models/modules/scene_objects/values/scene_object_clone.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/buffered_property.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_availability.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/scene_objects/values/interaction.h"
#include "game/view_models/modules/scene_objects/values/scene_object_graphic_skin_info.h"
#include "support/view_models/sector_view_model_fixture.h"

namespace game {
namespace {

// Objects with this id are handed straight to the snapshot and are never added to the sector.
constexpr int32_t kLooseObjectId = 987654;  // no object of the sector has it

// An object with every part the snapshot copies, none of them shared with another object.
std::shared_ptr<SceneObject> ObjectWithEveryPart() {
  // The cases below write into these parts without null checks, so a part they edit has to be made
  // here. The corpse, chest, availability and storage parts stay null, which lets the cases test a
  // part that appears.
  auto thing = std::make_shared<SceneObject>();
  thing->Id = kLooseObjectId;
  thing->TypeId = static_cast<SceneObjectTypeId>(150001);
  // The numbers set from here on are the base of the tolerance cases: 4.0005 against x = 4, 0.5005
  // against a scale of 0.5, 2.05 against a damage of 2.
  thing->Place = SceneObjectPlace::Create(4, 5, 90);
  thing->GraphicInfo = std::make_shared<GraphicObjectInfo>();
  thing->GraphicInfo->ScaleMultiplier = 0.5;
  thing->StateInfo = std::make_shared<StateObjectInfo>();
  thing->StateInfo->CurrentState = SceneObjectState::CreateAttackHit(3, 0.75, 2.0, false, false);
  thing->StateInfo->NextState = std::make_shared<NextSceneObjectState>();
  thing->StateInfo->NextState->State = SceneObjectState::CreateNothing();
  thing->StateInfo->NextState->FromTime = base::DateTime(2026, 1, 1, 12, 0, 0);
  thing->ResourceInfo = std::make_shared<ResourceObjectInfo>();
  thing->ResourceInfo->MiningInfo = std::make_shared<MiningObjectInfo>();
  thing->ResourceInfo->MiningInfo->ChopsRemains = 6;
  thing->TreasureInfo = std::make_shared<TreasureObjectInfo>();
  thing->MobInfo = std::make_shared<MobObjectInfo>();
  thing->MobInfo->BattleParameters = std::make_shared<BattleObjectParameters>();
  thing->MobInfo->BattleParameters->Health = 10;
  thing->BuildingInfo = std::make_shared<BuildingObjectInfo>();
  thing->BuildingInfo->BattleParameters = std::make_shared<BattleObjectParameters>();
  thing->BuildingInfo->BattleParameters->Health = 40;
  // The trap and bench parts sit on one building so that a single object can test both.
  thing->BuildingInfo->TrapInfo = std::make_shared<TrapObjectInfo>();
  thing->BuildingInfo->TrapInfo->AttacksLeft = 3;
  thing->BuildingInfo->BenchInfo = std::make_shared<BenchObjectInfo>();
  return thing;
}

class SceneObjectCloneTest : public test::SectorViewModelFixture {
 protected:
  // The comparison needs the model as well as the object, because attackers, storage and hero
  // values are not kept in the object. A new guard per call makes it see the latest edit.
  static bool Same(const SceneObjectClone& clone, const SceneObject& from) {
    const auto guard = Read();
    return clone.IsSame(*guard.Model(), from);
  }
  static void Fill(SceneObjectClone& clone, const SceneObject& from) {
    const auto guard = Read();
    clone.Set(*guard.Model(), from);
  }
};

TEST_F(SceneObjectCloneTest, ComparesEachPartByItsOwnRuleAndTolerance) {
  struct Case {
    std::string name;
    std::function<void(SceneObject&)> change;
    // True when the change has to be noticed, which means IsSame turns false.
    bool changed;
  };
  // Tolerances differ by field: a place or scale off by 0.0005 is the same and the damage may be
  // off by 0.05, while a building's health counts at 0.0005 although a mob's does not. Parts that
  // appear or vanish are changes, except where the new part carries nothing the snapshot shows.
  const std::vector<Case> cases = {
      {"nothing", [](SceneObject&) {}, false},
      {"id", [](SceneObject& o) { o.Id += 1; }, true},
      {"type", [](SceneObject& o) { o.TypeId = static_cast<SceneObjectTypeId>(150002); }, true},
      {"x by 0.0005", [](SceneObject& o) { o.Place = SceneObjectPlace::Create(4.0005, 5, 90); },
       false},
      {"x by 0.002", [](SceneObject& o) { o.Place = SceneObjectPlace::Create(4.002, 5, 90); },
       true},
      {"angle by 0.01", [](SceneObject& o) { o.Place->Angle = 90.01; }, true},
      {"place lost", [](SceneObject& o) { o.Place = nullptr; }, true},
      {"scale by 0.0005", [](SceneObject& o) { o.GraphicInfo->ScaleMultiplier = 0.5005; }, false},
      {"scale by 0.01", [](SceneObject& o) { o.GraphicInfo->ScaleMultiplier = 0.51; }, true},
      {"damage by 0.05",
       [](SceneObject& o) { o.StateInfo->CurrentState->AttackHitState->Damage = 2.05; }, false},
      {"damage by 0.1",
       [](SceneObject& o) { o.StateInfo->CurrentState->AttackHitState->Damage = 2.1; }, true},
      {"attack end by 0.002",
       [](SceneObject& o) { o.StateInfo->CurrentState->AttackHitState->AttackEndSeconds = 0.752; },
       true},
      {"attack missed",
       [](SceneObject& o) { o.StateInfo->CurrentState->AttackHitState->Missed = true; }, true},
      {"attack critical (not copied)",
       [](SceneObject& o) { o.StateInfo->CurrentState->AttackHitState->Critical = true; }, false},
      {"attack target",
       [](SceneObject& o) { o.StateInfo->CurrentState->AttackHitState->TargetId = 4; }, true},
      {"current state kind",
       [](SceneObject& o) { o.StateInfo->CurrentState = SceneObjectState::CreateDying(nullptr); },
       true},
      {"next state's time alone",
       [](SceneObject& o) {
         // Five seconds later with the same kind of state: the time is copied but takes no part in
         // the comparison.
         o.StateInfo->NextState->FromTime = base::DateTime(2026, 1, 1, 12, 0, 5);
       },
       false},
      {"next state kind",
       [](SceneObject& o) {
         // The time stays and only the kind changes, the reverse of the case above.
         o.StateInfo->NextState->State = SceneObjectState::CreateAttackEnd(1, false, false);
       },
       true},
      {"next state gone", [](SceneObject& o) { o.StateInfo->NextState = nullptr; }, true},
      {"chops", [](SceneObject& o) { o.ResourceInfo->MiningInfo->ChopsRemains = 5; }, true},
      {"mining info lost", [](SceneObject& o) { o.ResourceInfo->MiningInfo = nullptr; }, true},
      {"treasure opened", [](SceneObject& o) { o.TreasureInfo->IsOpened = true; }, true},
      {"loot generated", [](SceneObject& o) { o.TreasureInfo->IsLootGenerated = true; }, true},
      {"mob health by 0.0005",
       [](SceneObject& o) { o.MobInfo->BattleParameters->Health = 10.0005; }, false},
      {"mob dead", [](SceneObject& o) { o.MobInfo->BattleParameters->IsDead = true; }, true},
      {"corpse part", [](SceneObject& o) { o.CorpseInfo = std::make_shared<CorpseObjectInfo>(); },
       true},
      {"building health by 0.0005 (exact)",
       [](SceneObject& o) { o.BuildingInfo->BattleParameters->Health = 40.0005; }, true},
      {"building battle parameters lost",
       [](SceneObject& o) { o.BuildingInfo->BattleParameters = nullptr; }, true},
      {"trap attacks", [](SceneObject& o) { o.BuildingInfo->TrapInfo->AttacksLeft = 2; }, true},
      {"bench part lost", [](SceneObject& o) { o.BuildingInfo->BenchInfo = nullptr; }, true},
      {"bench recipe (not copied)", [](SceneObject& o) { o.BuildingInfo->BenchInfo->OrderId = 5; },
       false},
      {"chest part",
       [](SceneObject& o) { o.BuildingInfo->ChestInfo = std::make_shared<ChestObjectInfo>(); },
       true},
      {"availability",
       [](SceneObject& o) {
         // The status has to be set, because a record fresh from its constructor compares the same
         // as no record, as the next case shows.
         o.Availability = std::make_shared<SceneObjectAvailability>();
         o.Availability->Status = SceneObjectAvailabilityStatus::InventoryIsFull;
       },
       true},
      {"available record",
       [](SceneObject& o) { o.Availability = std::make_shared<SceneObjectAvailability>(); }, false},
      {"storage the scene lacks",
       [](SceneObject& o) {
         // A storage id the scene cannot resolve gives no emptiness value, which equals having no
         // storage part at all.
         o.StorageInfo = std::make_shared<StorageObjectInfo>();
         o.StorageInfo->StorageId = 424242;
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object and a new clone for each case keep one change from leaking into the next.
    const auto thing = ObjectWithEveryPart();
    SceneObjectClone clone;
    Fill(clone, *thing);
    // Without this check a comparison that always failed would pass the cases that expect a
    // change.
    ASSERT_TRUE(Same(clone, *thing)) << "a fresh fill is the same";
    c.change(*thing);
    EXPECT_EQ(!Same(clone, *thing), c.changed);
  }
}

TEST_F(SceneObjectCloneTest, CopiesEveryFieldIncludingThoseItDoesNotCompare) {
  const auto thing = ObjectWithEveryPart();
  // Replaces the attack state, so the flag for using is what the current state has to carry over.
  thing->StateInfo->CurrentState = SceneObjectState::CreateUsing(8);
  thing->StorageInfo = std::make_shared<StorageObjectInfo>();
  thing->StorageInfo->StorageId = 424242;
  SceneObjectClone filled;
  Fill(filled, *thing);
  EXPECT_TRUE(filled.StateInfo.Value().CurrentState.Value().IsUsed);
  EXPECT_FALSE(filled.HasEmptyStorage.has_value()) << "the scene holds no such storage";
  EXPECT_EQ(filled.StateInfo.Value().NextState.Value().FromTime,
            base::DateTime(2026, 1, 1, 12, 0, 0));

  SceneObjectClone copy;
  // Stale ids are put in first to prove that Set replaces the list instead of adding to it or
  // leaving it.
  copy.Attackers = {1, 2, 3};
  // This form of Set copies from another snapshot and needs no model, since the looked-up values
  // are already in the source.
  copy.Set(filled);
  EXPECT_TRUE(Same(copy, *thing));
  EXPECT_TRUE(copy.Attackers.empty());
  EXPECT_TRUE(copy.StateInfo.Value().CurrentState.Value().IsUsed);
  // Same ignores this time, so it has to be checked directly.
  EXPECT_EQ(copy.StateInfo.Value().NextState.Value().FromTime,
            base::DateTime(2026, 1, 1, 12, 0, 0));
  EXPECT_EQ(copy.Place.Value().Position, Vec2Double(4, 5));
  EXPECT_EQ(copy.BuildingInfo.Value().Health, 40.0);
  EXPECT_TRUE(copy.BuildingInfo.Value().BenchInfo.IsSet());
  EXPECT_FALSE(copy.BuildingInfo.Value().ChestInfo.IsSet());

  // A part lost in the source unsets the copy's flag and keeps its old buffer.
  thing->ResourceInfo->MiningInfo = nullptr;
  thing->TreasureInfo = nullptr;
  // The copy still holds chops and a treasure from the first fill. Taking over a source without
  // them must clear both, so Set has to handle absent parts too.
  SceneObjectClone later;
  Fill(later, *thing);
  copy.Set(later);
  EXPECT_FALSE(copy.TreasureInfo.IsSet());
  EXPECT_FALSE(copy.ResourceInfo.Value().ChopsRemains.has_value());
}

TEST_F(SceneObjectCloneTest, PlayerObjectsShowTheSignedInHeroAndOnlyThePlayerTypeTheWeapon) {
  const auto hero = SectorObject([](const SceneObject& o) { return o.IsPlayer(); });
  ASSERT_NE(hero, nullptr);
  SceneObjectClone own;
  Fill(own, *hero);
  ASSERT_TRUE(own.Weapon.has_value()) << "the new player wears an axe";
  ASSERT_TRUE(own.PlayerInfo.IsSet());

  // Another user's player object of another type: the hero's values, no weapon.
  auto stranger = std::make_shared<SceneObject>(*hero);
  stranger->Id = kLooseObjectId;
  stranger->TypeId = static_cast<SceneObjectTypeId>(2);
  // The stranger gets a player record of its own before the user id is written, so the hero's
  // record is not touched.
  stranger->PlayerInfo = std::make_shared<PlayerObjectInfo>();
  stranger->PlayerInfo->UserId = 999;
  SceneObjectClone other;
  Fill(other, *stranger);
  EXPECT_FALSE(other.Weapon.has_value());
  EXPECT_EQ(other.PlayerInfo.Value().UserId, 999);
  // The stranger has user id 999 and yet shows the signed-in hero's health, because the value is
  // read from the model's hero.
  EXPECT_DOUBLE_EQ(other.PlayerInfo.Value().Health, own.PlayerInfo.Value().Health);

  // Only the model's hero changes here, not the two scene objects. The first step of 0.0005 stays
  // within the tolerance; the next makes the distance from the filled value 1.0005.
  Edit([](CompositeModel& model) { model.User().Hero()->BattleParameters().Health -= 0.0005; });
  EXPECT_TRUE(Same(own, *hero)) << "within the tolerance";
  EXPECT_TRUE(Same(other, *stranger));
  Edit([](CompositeModel& model) { model.User().Hero()->BattleParameters().Health -= 1; });
  EXPECT_FALSE(Same(own, *hero));
  EXPECT_FALSE(Same(other, *stranger)) << "any player object follows the signed-in hero";
  // Both are filled again so that the health no longer differs. Otherwise the stranger would still
  // count as changed after the weapon is taken off.
  Fill(own, *hero);
  Fill(other, *stranger);

  // Taking the weapon off changes the player type only.
  Edit([](CompositeModel& model) {
    const auto equipment = model.User().Inventory()->Equipment();
    // The item is found by its slot and its whole count is taken, so the slot is empty afterwards.
    const auto weapon = equipment->Items().OneAt(SlotTypeId::Weapon);
    (void)equipment->Subtract(weapon->Id, weapon->Count());
  });
  EXPECT_FALSE(Same(own, *hero));
  EXPECT_TRUE(Same(other, *stranger));
  Fill(own, *hero);
  EXPECT_FALSE(own.Weapon.has_value());
}

TEST_F(SceneObjectCloneTest, FollowsTheCurrentScenesAttackersAndStorage) {
  const auto chest =
      SectorObject([](const SceneObject& o) { return o.StorageInfo != nullptr && o.IsChest(); });
  ASSERT_NE(chest, nullptr);
  SceneObjectClone clone;
  Fill(clone, *chest);
  ASSERT_TRUE(clone.HasEmptyStorage.has_value());
  EXPECT_FALSE(*clone.HasEmptyStorage) << "the camp chest holds the starting items";
  EXPECT_TRUE(clone.Attackers.empty());

  // The chest object is not written to; the attackers live in the scene and the comparison has to
  // look there.
  Edit([&](CompositeModel& model) {
    model.User().Scenes()->Sector()->AddAttacker(chest->Id, 11);
    model.User().Scenes()->Sector()->AddAttacker(chest->Id, 12);
  });
  EXPECT_FALSE(Same(clone, *chest));
  Fill(clone, *chest);
  // The ids come out in the order in which they were added.
  EXPECT_EQ(clone.Attackers, (std::vector<int32_t>{11, 12}));
  EXPECT_TRUE(Same(clone, *chest));

  // Takes the full count of each item, so what changes is the emptiness of the storage while the
  // chest's storage id stays.
  Edit([&](CompositeModel& model) {
    const auto storage = model.User().Scenes()->Sector()->Inventory()->Storage(chest.get());
    for (const auto& item : storage->Items().All()) {
      (void)storage->Subtract(item->Id, item->Count());
    }
  });
  EXPECT_FALSE(Same(clone, *chest));
  Fill(clone, *chest);
  // Comparing the optional with true also fails when it holds no value, so this covers both that
  // the storage was found and that it is empty.
  EXPECT_EQ(clone.HasEmptyStorage, true);
}

TEST_F(SceneObjectCloneTest, TheMiningInstrumentIsLookedUpAgainAndEmptyOnceGone) {
  const auto hero = SectorObject([](const SceneObject& o) { return o.IsPlayer(); });
  ASSERT_NE(hero, nullptr);
  int32_t storageId = 0;
  // The shared pointer keeps the axe readable after the guard is gone and after it has left the
  // equipment.
  std::shared_ptr<InventoryItem> axe;
  {
    const auto guard = Read();
    const auto equipment = guard.Model()->User().Inventory()->Equipment();
    storageId = equipment->Id();
    axe = equipment->Items().OneAt(SlotTypeId::Weapon);
  }
  ASSERT_NE(axe, nullptr);
  auto miner = std::make_shared<SceneObject>(*hero);
  miner->Id = kLooseObjectId;
  miner->PlayerInfo = nullptr;
  // A state record of its own, so that the mining state is not written into the hero.
  miner->StateInfo = std::make_shared<StateObjectInfo>();
  // The state names the instrument by storage id and item id only. Its type has to be looked up in
  // the model at each fill and each comparison.
  miner->StateInfo->CurrentState = SceneObjectState::CreateMine(5, storageId, axe->Id, 1);

  SceneObjectClone clone;
  Fill(clone, *miner);
  const SceneObjectStateClone& state = clone.StateInfo.Value().CurrentState.Value();
  ASSERT_TRUE(state.IsMining());
  EXPECT_EQ(state.Mining.Value().InstrumentTypeId, axe->TypeId);

  Edit([&](CompositeModel& model) {
    (void)model.User().Inventory()->Equipment()->Subtract(axe->Id, axe->Count());
  });
  EXPECT_FALSE(Same(clone, *miner));
  Fill(clone, *miner);
  // A missing instrument gives the Empty type while the mining part itself stays set.
  EXPECT_EQ(clone.StateInfo.Value().CurrentState.Value().Mining.Value().InstrumentTypeId,
            InventoryItemTypeId::Empty);
  // The failed lookup gives Empty again and matches the stored value. If it did not, a miner
  // without its instrument would be pushed at each refresh.
  EXPECT_TRUE(Same(clone, *miner)) << "stable without the instrument";
}

TEST_F(SceneObjectCloneTest, AnUnchangedObjectIsNeitherRefilledNorPushedAndTheBuffersStay) {
  const auto thing = ObjectWithEveryPart();
  core::BufferedProperty<IGameplayModelReadonly, SceneObjectClone, SceneObject> property;
  int notices = 0;
  // Subscribed before the first set, so the first fill is the first notice.
  property.GetViewProperty()->OnChange().Subscribe([&] { ++notices; });
  const auto set = [&] {
    const auto guard = Read();
    property.Set(*guard.Model(), thing.get());
  };
  set();
  Frame();
  ASSERT_EQ(notices, 1);
  // The addresses of the snapshot and of a state nested in it are kept to check that later pushes
  // reuse the same buffers.
  const SceneObjectClone* current = property.Value();
  const SceneObjectStateClone* state = &current->StateInfo.Value().CurrentState.Value();
  set();
  Frame();
  EXPECT_EQ(notices, 1) << "nothing changed";

  // The health runs 10, 9, 8, 7, so the previous value is 11 - i: 10 after the first pass and 8
  // after the third. The notices go from 2 to 4, one for each change.
  for (int i = 1; i <= 3; ++i) {
    thing->MobInfo->BattleParameters->Health -= 1;
    set();
    Frame();
    EXPECT_EQ(notices, 1 + i);
    // A view that keeps a pointer to the snapshot or into it can go on using it after a push,
    // since the contents change and the address does not.
    EXPECT_EQ(property.Value(), current);
    EXPECT_EQ(&property.Value()->StateInfo.Value().CurrentState.Value(), state);
    EXPECT_DOUBLE_EQ(property.PreviousValue()->MobInfo.Value().Health, 11 - i);
  }
  // A lost part: the current snapshot unsets it, the previous one keeps it.
  thing->ResourceInfo->MiningInfo = nullptr;
  set();
  // No frame runs before these reads: the value is new as soon as Set returns, and only the notice
  // to the view waits for the frame.
  EXPECT_FALSE(property.Value()->ResourceInfo.Value().ChopsRemains.has_value());
  EXPECT_EQ(property.PreviousValue()->ResourceInfo.Value().ChopsRemains, 6);
}

TEST(SceneObjectStateCloneTest, EqualityAndHashesFollowTheirParts) {
  SceneObjectStateClone a;
  SceneObjectStateClone b;
  // Set marks the part as present, and Buffer then gives access to its contents.
  a.AttackHit.Set(true);
  a.AttackHit.Buffer().Damage = 2.0;
  b.Set(a);
  EXPECT_EQ(a, b);
  b.AttackHit.Buffer().Damage = 2.05;
  EXPECT_EQ(a, b) << "the damage within 0.1";
  // Changed and put back, so that the next difference is the mining part alone.
  b.IsUsed = true;
  EXPECT_NE(a, b) << "equality takes all eleven fields";
  b.IsUsed = false;
  b.Mining.Set(true);
  EXPECT_NE(a, b);
  // Unequal values may share a hash, but equal ones must not differ in it. Since damages of 2.0
  // and 2.05 compare equal, the hash cannot depend on the damage.
  EXPECT_EQ(a.GetHashCode(), b.GetHashCode()) << "the parts hash to 0";

  NextSceneObjectStateClone next;
  NextSceneObjectStateClone later;
  // One time is the default and the other a real date, yet the two are equal until the state part
  // is set on one of them.
  later.FromTime = base::DateTime(2026, 1, 1, 12, 0, 0);
  EXPECT_EQ(next, later) << "the time is ignored";
  later.State.Set(true);
  EXPECT_NE(next, later);

  MobObjectInfoClone mob{10, false};
  // Off by 0.0005 is equal and off by 0.002 is not, the same bounds the mob health and place cases
  // use.
  EXPECT_EQ(mob, (MobObjectInfoClone{10.0005, false}));
  EXPECT_NE(mob, (MobObjectInfoClone{10.002, false}));
  EXPECT_NE(mob, (MobObjectInfoClone{10, true}));
}

TEST(SceneObjectGraphicSkinInfoTest, TheScaleFactorLiesBetweenTheTypesBounds) {
  // The skin's second number places the factor between the two bounds: 0 gives 0.8 and 1 gives
  // 1.2. The multiplier of 0.5 below gives the middle, 0.8 + 0.5 * 0.4 = 1.0.
  EXPECT_FLOAT_EQ(SceneObjectGraphicSkinInfo(7, 0).GetScaleFactor(0.8, 1.2), 0.8f);
  EXPECT_FLOAT_EQ(SceneObjectGraphicSkinInfo(7, 1).GetScaleFactor(0.8, 1.2), 1.2f);
  EXPECT_FLOAT_EQ(GraphicObjectInfoClone{0.5}.GetScaleFactor(0.8, 1.2), 1.0f);
}

TEST(InteractionTest, TheRecordsKeepThePlacesOfTheMomentTheyWereMade) {
  const auto hero = SceneObjectPlace::Create(2, 3, 90);
  const auto hog = SceneObjectPlace::Create(4, 5);
  const Interaction use(7, static_cast<SceneObjectTypeId>(150007), *hero);
  const AttackInteraction attack(1, *hero, 9, *hog);
  // The places are changed after the records were made. Position is reached through a pointer, so
  // a record that shared it would now show x = 10 instead of 2.
  hero->Position->X = 10;
  hero->Angle = 0;
  hog->Position->Y = 10;
  // Compared with places built anew from the first numbers, because hero and hog no longer hold
  // them.
  EXPECT_EQ(use.PlayerPlace, *SceneObjectPlace::Create(2, 3, 90));
  EXPECT_EQ(attack.OwnerPlace, *SceneObjectPlace::Create(2, 3, 90));
  EXPECT_EQ(attack.TargetPlace, *SceneObjectPlace::Create(4, 5));
  EXPECT_EQ(use.ObjectId, 7);
  EXPECT_EQ(attack.TargetId, 9);
}

}  // namespace
}  // namespace game
