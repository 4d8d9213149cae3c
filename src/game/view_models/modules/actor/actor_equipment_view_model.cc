/*
 * Fills the paper doll from two sources: the appearance choosers from static tables keyed by
 * gender, the slot properties from the user's equipment. Set stores the mode, updates the choosers
 * at once and marks the view model dirty; Refresh then reads the mode to show the worn items or
 * blank the slots. Refresh leaves the choosers alone, so a model change during editing does not
 * undo the player's choices.
 */
#include "game/view_models/modules/actor/actor_equipment_view_model.h"

#include <string>

#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/hero/static_user_hero_data.h"
#include "game/models/gameplay/modules/hero/user_hero_appearance.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "logging/log_manager.h"

namespace game {

namespace {

logging::ILog& ActorEquipmentLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("ActorEquipmentViewModel");
  return log;
}

// The static appearance entry of the gender; null, with a warning, when the data has the table
// but no entry for it, and null without the table.
const UserHeroAppearances::Entry* AppearanceEntryOf(const StaticData* data, int32_t gender) {
  if (!data || !data->UserHero || !data->UserHero->Appearances) return nullptr;
  std::shared_ptr<UserHeroAppearances::Entry> entry;
  if (data->UserHero->Appearances->ByGender.TryGetValue(gender, entry) && entry) {
    // The raw pointer relies on the table owning the entry, so callers hold their static data
    // pointer for as long as they use the result.
    return entry.get();
  }
  ActorEquipmentLog().Warn("Appearances for '" + std::to_string(gender) +
                           "' were not found: the choices stay as they are");
  return nullptr;
}

// A missing storage and an empty slot give the same answer, none, which lets Refresh blank the
// doll by passing null.
std::optional<int32_t> TypeInSlot(const InventoryStorageWrapperReadonly* equipment,
                                  SlotTypeId slotType) {
  if (!equipment) return std::nullopt;
  const auto item = equipment->Items().OneAt(slotType);
  if (!item) return std::nullopt;
  return static_cast<int32_t>(item->TypeId);
}

}  // namespace

void ActorEquipmentViewModel::Set(int32_t gender, bool isAppearanceChanging) {
  // Read before the new value is stored; afterwards the comparison below could not see a change.
  const int32_t oldGender = Gender.Value();
  Gender.Set(gender);
  _isAppearanceChanging = isAppearanceChanging;
  // From gender 0, Set(1, true) switches the lists; a repeated Set(1, true) or a Set(1, false)
  // goes back to the hero's saved choices.
  if (oldGender != gender && isAppearanceChanging) {
    UpdateAppearance();
  } else {
    ResetAppearance();
  }
  MarkAsDirty();
}

void ActorEquipmentViewModel::UpdateAppearance() {
  const auto data = _static->Data();
  const UserHeroAppearances::Entry* entry = AppearanceEntryOf(data.get(), Gender.Value());
  // Leaving before the first chooser is touched keeps the five consistent: they change together or
  // not at all.
  if (!entry) return;
  SkinColor->Set(entry->Skins);
  HairColor->Set(entry->HaircutColors);
  Tattoo->Set(entry->Tattoos);
  TattooColor->Set(entry->TattooColors);
  Hairstyle->SetFirst(entry->Haircuts);
}

void ActorEquipmentViewModel::ResetAppearance() {
  // The guard stays in scope to the end because model and hero are references reached through it.
  const auto guard = _guards->ReadOrUseCurrent();
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser() || !model.User().Hero()) return;
  const IUserHeroWrapperReadonly& hero = *model.User().Hero();
  const auto data = _static->Data();
  const UserHeroAppearances::Entry* entry =
      AppearanceEntryOf(data.get(), static_cast<int32_t>(hero.Gender()));
  if (!entry) return;
  SkinColor->Set(entry->Skins, static_cast<int32_t>(hero.SkinColor()));
  Hairstyle->Set(entry->Haircuts, static_cast<int32_t>(hero.Haircut()));
  HairColor->Set(entry->HaircutColors, static_cast<int32_t>(hero.HaircutColor()));
  Tattoo->Set(entry->Tattoos, static_cast<int32_t>(hero.Tattoo()));
  TattooColor->Set(entry->TattooColors, static_cast<int32_t>(hero.TattooColor()));
}

void ActorEquipmentViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                        core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  if (const auto* hero = model.User().Hero()) subscriber.Enable(hero->OnChanged());
  if (const auto* inventory = model.User().Inventory()) {
    subscriber.Enable(inventory->OnChanged());
    // The equipment storage has its own change event, followed in addition to the inventory's.
    if (const auto equipment = inventory->Equipment()) subscriber.Enable(equipment->OnChanged);
  }
}

void ActorEquipmentViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  // Stays null while an appearance is edited or without an inventory, so the six lookups below
  // yield none with no separate clearing branch.
  std::shared_ptr<const InventoryStorageWrapperReadonly> equipment;
  if (!_isAppearanceChanging && model.HasUser() && model.User().Inventory()) {
    equipment = model.User().Inventory()->Equipment();
  }
  Head.Set(TypeInSlot(equipment.get(), SlotTypeId::Head));
  Body.Set(TypeInSlot(equipment.get(), SlotTypeId::Chest));
  Hands.Set(TypeInSlot(equipment.get(), SlotTypeId::Gloves));
  Legs.Set(TypeInSlot(equipment.get(), SlotTypeId::Legs));
  Feet.Set(TypeInSlot(equipment.get(), SlotTypeId::Feet));
  Weapon.Set(TypeInSlot(equipment.get(), SlotTypeId::Weapon));
}

void ActorEquipmentViewModel::OnEnabled() {
  GameplayRefreshableViewModel::OnEnabled();
  // Loads the hero's choices on the first enabling only, so enabling the view again keeps what was
  // selected in between.
  if (!_isFirstOpen) return;
  _isFirstOpen = false;
  ResetAppearance();
}

}  // namespace game
