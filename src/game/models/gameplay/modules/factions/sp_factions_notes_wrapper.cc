/*
 * Stores collected notes as lists of indices per note type and, on a read, adds a random index the
 * player does not have yet. Read validates the static and player data, draws from the missing
 * indices, then lets the factions' achievements count the read, with the note and the tracking
 * joined in one undo state. The query methods treat absent data as nothing collected.
 */
#include "game/models/gameplay/modules/factions/sp_factions_notes_wrapper.h"

#include <algorithm>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/stateful_random.h"
#include "game/models/gameplay/modules/factions/sp_factions_wrapper.h"
#include "game/models/gameplay/modules/factions/static_factions_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/undo.h"
#include "game/models/gameplay/user_game_data.h"

namespace game {
namespace {

// Null entries are skipped and the first match wins. The shared pointer lets Read's undo hold on
// to the entry.
std::shared_ptr<CollectedNotes> EntryOf(const UserFactionsNotesData& notes, FactionNoteType type) {
  for (const auto& entry : notes.All) {
    if (entry && entry->Type == type) return entry;
  }
  return nullptr;
}

}  // namespace

UserFactionsNotesData* ISpFactionsNotesWrapperReadonly::Notes() const {
  const auto& data = GameData();
  return data && data->Factions ? data->Factions->Notes.get() : nullptr;
}

int32_t ISpFactionsNotesWrapperReadonly::CountOf(FactionNoteType type) const {
  return static_cast<int32_t>(AllOf(type).size());
}

std::vector<int32_t> ISpFactionsNotesWrapperReadonly::AllOf(FactionNoteType type) const {
  const UserFactionsNotesData* notes = Notes();
  const auto entry = notes ? EntryOf(*notes, type) : nullptr;
  return entry ? entry->All : std::vector<int32_t>{};
}

UndoStatePtr<IGameplayModel> SpFactionsNotesWrapper::Read(InventoryItemTypeId typeId,
                                                          FactionNoteType type) {
  const std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
  if (!data || !data->Factions) {
    throw core::LogicException(0, "Couldn't find [ " + ToString(type) + " ] note.");
  }
  // Looked up before the player's data is touched, so a failure here leaves no new entry behind.
  const int32_t count = data->Factions->Notes.Count(type);
  const auto& gameData = GameData();
  if (!gameData || !gameData->Factions) {
    throw base::InvalidOperationException("The player has no factions.");
  }
  UserFactionsData& factions = *gameData->Factions;
  if (!factions.Notes) factions.Notes = std::make_shared<UserFactionsNotesData>();
  std::shared_ptr<CollectedNotes> entry = EntryOf(*factions.Notes, type);
  // An entry made here is outside the undo and may stay empty, which CountOf and AllOf report the
  // same as no entry.
  if (!entry) {
    entry = std::make_shared<CollectedNotes>();
    entry->Type = type;
    factions.Notes->All.push_back(entry);
  }
  std::vector<int32_t> missing;
  // Missing indices are gathered in ascending order, so the same notes and the same draw give the
  // same result: with a count of 5 and notes 3 and 0 collected, missing is 1, 2, 4 and a draw of 1
  // picks note 2.
  for (int32_t index = 0; index < count; ++index) {
    if (std::find(entry->All.begin(), entry->All.end(), index) == entry->All.end()) {
      missing.push_back(index);
    }
  }
  // Leaves before the draw, so a read with nothing missing does not advance the lock-step
  // generator.
  if (missing.empty()) return UndoState::EmptyGameplay();
  if (!gameData->Random) throw base::InvalidOperationException("The player has no generator.");
  const int32_t drawn = gameData->Random->Next(0, static_cast<int32_t>(missing.size()));
  // The lambda captures the entry's shared pointer by value, keeping the list reachable for as
  // long as the undo needs it.
  UndoStatePtr<IGameplayModel> undo =
      Undo::Add<int32_t>(missing[static_cast<size_t>(drawn)],
                         [entry]() -> std::vector<int32_t>& { return entry->All; });
  // Without the factions wrapper the note is still collected, just not tracked.
  if (SpFactionsWrapper* wrapper = User().Factions()) {
    UndoState::SaveTo(wrapper->Track([typeId](SpFactionsWrapper::PointsTrack& track) {
      return track.NoteRead(typeId, 1);
    }),
                      undo);
  }
  return undo;
}

}  // namespace game
