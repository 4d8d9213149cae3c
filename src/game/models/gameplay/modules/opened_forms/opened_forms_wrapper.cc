/*
 * Reads and edits the opened-forms list inside the player's game data, looking the part up anew on
 * each call and queuing OnChanged after each edit.
 */
#include "game/models/gameplay/modules/opened_forms/opened_forms_wrapper.h"

#include "base/exceptions.h"
#include "game/models/gameplay/modules/opened_forms/user_opened_forms_data.h"
#include "game/models/gameplay/user_game_data.h"

namespace game {

UserOpenedFormsData* OpenedFormsWrapperReadonly::FormsData() const {
  const auto& data = GameData();
  return data ? data->OpenedFormsData.get() : nullptr;
}

std::span<const OpenedFormTypeId> OpenedFormsWrapperReadonly::Get() const {
  const UserOpenedFormsData* forms = FormsData();
  if (!forms || !forms->Forms) return {};
  // The span views the stored vector itself, so it must not be kept across an Add, a RemoveAt or a
  // merge.
  return *forms->Forms;
}

void OpenedFormsWrapper::Add(OpenedFormTypeId typeId) {
  UserOpenedFormsData* forms = FormsData();
  if (!forms) return;
  if (!forms->Forms) forms->Forms.emplace();
  forms->Forms->push_back(typeId);
  OnChanged.Enqueue();
}

void OpenedFormsWrapper::RemoveAt(int32_t index) {
  UserOpenedFormsData* forms = FormsData();
  if (!forms) return;
  // The negative test comes before the unsigned cast. With two entries 0 and 1 pass, while -1 and
  // 2 throw, as does any index when the list is absent.
  if (!forms->Forms || index < 0 || static_cast<size_t>(index) >= forms->Forms->size()) {
    throw base::ArgumentOutOfRangeException("index", "The index is outside the opened forms.");
  }
  forms->Forms->erase(forms->Forms->begin() + index);
  OnChanged.Enqueue();
}

}  // namespace game
