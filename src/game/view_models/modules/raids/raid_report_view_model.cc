/*
 * Turns the stored raid report into the popup's header, rows and flags, and runs its two buttons.
 * Refresh takes the report from the guarded model, remembers the attacker's id, then fills the
 * header from the cached note or starts a query whose callback fills it later. OnRaidClick works
 * from that remembered id, so a refresh must have found a report first. Rows are built as plain
 * data and handed to the collections once both lists are complete.
 */
#include "game/view_models/modules/raids/raid_report_view_model.h"

#include <optional>
#include <string>
#include <vector>

#include "game/models/common/localized_text.h"
#include "game/models/common/vec2_int.h"
#include "game/models/gameplay/modules/alliances/alliance_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/alliance_notes.h"
#include "game/models/gameplay/modules/alliances/commands/get_user_notes_cmd.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/map/commands/get_map_blocks_cmd.h"
#include "game/models/gameplay/modules/map/map_rect_struct.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_id_extensions.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/bank/navigation/bank_form_navigation.h"
#include "game/view_models/modules/popups/navigation/player_interaction_popup_navigation.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& RaidReportLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("RaidReportViewModel");
  return log;
}

}  // namespace

void RaidReportViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                    core::GuardRef<IGameplayModelReadonly> guard) {
  if (const SpRaidsWrapperReadonly* raids = guard.Model()->User().Raids()) {
    subscriber.Enable(raids->OnChanged);
  }
}

void RaidReportViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const SpRaidsWrapperReadonly* raids = model.User().Raids();
  const std::shared_ptr<const RaidBattleReport> report = raids ? raids->Report() : nullptr;
  if (!report) {
    // Without a report the properties keep their former values; Close is called only for a window
    // that has already opened.
    if (Navigation() && Navigation()->IsOpened()) Close();
    return;
  }
  // Stored before the note lookup because AskForAttacker and OnRaidClick read the id from this
  // field.
  _attackerId = report->AttackerId;
  if (const auto note = model.UserNotes().Get(_attackerId)) {
    FillAttacker(model, *note);
  } else {
    AskForAttacker();
  }

  std::vector<RaidReportItemData> destroyed;
  if (report->DestroyedObjects) {
    for (const auto& object : *report->DestroyedObjects) {
      destroyed.push_back(SceneObjectRow(object.TypeId, object.Count));
    }
  }
  if (report->DamagedSpawners) {
    for (const auto& spawner : *report->DamagedSpawners) {
      // A spawner that was damaged but survived gets no row. Each destroyed one gets its own with
      // count 1, so two of the same type make two rows, not one row of 2.
      if (spawner.Destroyed) destroyed.push_back(SceneObjectRow(spawner.TypeId, 1));
    }
  }
  std::vector<RaidReportItemData> stolen;
  if (report->StolenItems) {
    for (const auto& item : *report->StolenItems) stolen.push_back(StolenRow(item));
  }
  core::CollectionSetterExtensions::Set(Destroyed, destroyed);
  core::CollectionSetterExtensions::Set(Stolen, stolen);
  // The flags come from the same vectors as the rows, so they agree with them: one destroyed
  // object and nothing stolen gives false, true and false.
  IsNoDestroyed.Set(destroyed.empty());
  IsNoStolen.Set(stolen.empty());
  IsItemsToRestoreEmpty.Set(destroyed.empty() && stolen.empty());
  const SpMapWrapperReadonly* map = model.User().Map();
  IsOnMap.Set(map && map->IsOutScene());
}

void RaidReportViewModel::FillAttacker(const IGameplayModelReadonly& model, const UserNote& note) {
  Avatar->Set({static_cast<int32_t>(note.AvatarTypeId), false, nullptr});
  Name.Set(note.Name);
  Level.Set(_localization->LocalizeFormat(PlayerLevelKey, note.Level));
  RatingsPlaces->Set(note.Id);
  // An alliance whose note is not cached is handled like no alliance at all: the abbreviation is
  // emptied so that an earlier one does not linger.
  const auto alliance = note.AllianceId ? model.AllianceNotes().Get(*note.AllianceId) : nullptr;
  if (alliance) {
    if (alliance->Logo) UserAllianceLogo->Set(*alliance->Logo);
    AllianceAbbr.Set(alliance->ShortName);
  } else {
    AllianceAbbr.Set(std::string());
  }
}

void RaidReportViewModel::AskForAttacker() {
  if (_askingForAttacker) return;
  // Raised before Execute, since the finish callback lowers it; raised afterwards, a query that
  // finished at once would leave it set and block later ones.
  _askingForAttacker = true;
  const int64_t attackerId = _attackerId;
  auto query = std::make_shared<GetUserNotesCmd>(true);
  query->Of(std::vector<int64_t>{attackerId});
  query->IfOk([weak = WeakFrom(this), attackerId](auto&) {
    auto self = weak.lock();
    // The answer can arrive after the popup's view model is destroyed or disabled, and then
    // nothing is filled.
    if (!self || !self->Enabled()) return;
    auto guard = self->_modelService->ReadOrUseCurrent();
    // The note is read back from the model's cache, not from the reply; if it is still absent, the
    // header stays as it was.
    if (const auto note = guard.Model()->UserNotes().Get(attackerId)) {
      self->FillAttacker(*guard.Model(), *note);
    }
  });
  // Lowered in its own callback, because the early return in IfOk would otherwise leave the flag
  // raised for a disabled view model.
  query->IfFinished([weak = WeakFrom(this)] {
    if (auto self = weak.lock()) self->_askingForAttacker = false;
  });
  query->Execute();
}

// Tries three shapes in turn: an unknown type keeps its id and count, a type with an inventory
// representation becomes an item row, and the rest show the object itself. Only one of SoTypeId
// and TypeId is set, which decides whether the row shows an object or an item.
RaidReportItemData RaidReportViewModel::SceneObjectRow(SceneObjectTypeId typeId,
                                                       int32_t count) const {
  RaidReportItemData row;
  row.Count = count;
  const auto statics = _staticData->Data();
  const auto type = statics ? AsType(typeId, *_staticData.Get()) : nullptr;
  if (!type) {
    // Shown by its count alone; the other rows fill.
    RaidReportLog().WarnFormat("Unknown scene object type {0} in the raid report",
                               static_cast<int32_t>(typeId));
    row.SoTypeId = static_cast<int32_t>(typeId);
    return row;
  }
  if (type->InventoryRepresentationId) {
    const auto item =
        AsType(static_cast<InventoryItemTypeId>(*type->InventoryRepresentationId), *statics);
    // Set before the item is checked, so an item type missing from the static data still gives a
    // row with its id and count. A type represented by item 305 yields TypeId 305 and SoTypeId 0.
    row.TypeId = *type->InventoryRepresentationId;
    if (item) {
      const auto name = LocalizedText::ToText(item->Name);
      const auto description = LocalizedText::ToText(item->Description);
      row.Name = name ? _localization->Localize(*name) : std::string();
      row.Description = description ? _localization->Localize(*description) : std::string();
    } else {
      RaidReportLog().WarnFormat("Unknown item type {0} in the raid report", row.TypeId);
    }
    return row;
  }
  row.SoTypeId = static_cast<int32_t>(typeId);
  const auto& info = type->DescriptionInfo;
  const auto name = info ? LocalizedText::ToText(info->Name) : std::nullopt;
  const auto description = info ? LocalizedText::ToText(info->Description) : std::nullopt;
  row.Name = name ? _localization->Localize(*name) : std::string();
  row.Description = description ? _localization->Localize(*description) : std::string();
  // The description feeds the row's tooltip, so an object without one repeats its name there.
  if (row.Description.empty()) row.Description = row.Name;
  return row;
}

RaidReportItemData RaidReportViewModel::StolenRow(const RaidBattleReport::StolenItem& item) const {
  RaidReportItemData row;
  // Id and count are filled before the type lookup, so a stolen item of unknown type still
  // appears, only without name and description.
  row.TypeId = static_cast<int32_t>(item.TypeId);
  row.Count = item.Count;
  const auto statics = _staticData->Data();
  const auto type = statics ? AsType(item.TypeId, *statics) : nullptr;
  if (!type) {
    RaidReportLog().WarnFormat("Unknown item type {0} in the raid report", row.TypeId);
    return row;
  }
  const auto name = LocalizedText::ToText(type->Name);
  const auto description = LocalizedText::ToText(type->Description);
  row.Name = name ? _localization->Localize(*name) : std::string();
  row.Description = description ? _localization->Localize(*description) : std::string();
  return row;
}

void RaidReportViewModel::OnRaidClick() {
  // The rect is worked out in an inner scope so that the model guard is released before the
  // command, the closing and the navigation below run.
  std::optional<MapRectStruct> rect;
  {
    auto guard = _modelService->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const auto note = model.UserNotes().Get(_attackerId);
    // A cached note without a sector position counts as unknown too, and leads to a new query.
    if (note && note->SectorPosition) {
      const SpMapWrapperReadonly* map = model.User().Map();
      const MapRectStruct current = map ? map->CurrentMapRect() : MapRectStruct();
      // Position comes from the note, size from the map rect in use now: sector position (5, 7)
      // with a current rect of 20 by 12 gives a 20 by 12 rect placed at (5, 7). Without a map the
      // size is that of a default rect.
      rect = MapRectStruct(Vec2Int(note->SectorPosition.get()), current.Width(), current.Height());
    }
  }
  if (!rect) {
    // The attacker's camp is not known yet: its note is asked for, the popup stays.
    AskForAttacker();
    return;
  }
  std::make_shared<GetMapBlocksCmd>(rect->GetRect())->Execute();
  // Copied before Close so that the card opened afterwards does not depend on what closing does to
  // this view model.
  const int64_t attackerId = _attackerId;
  Close();
  std::make_shared<PlayerInteractionPopupNavigation>(attackerId)->Open();
}

void RaidReportViewModel::OnRestoreClick() {
  // The bank is opened while this popup is still up, the reverse of the order in OnRaidClick.
  std::make_shared<BankFormNavigation>(BankTab::Hospital, BankSubTab::Bestsellers)->Open();
  Close();
}

}  // namespace game
