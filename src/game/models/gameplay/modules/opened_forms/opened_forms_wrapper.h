#pragma once

// The forms open on the server's side for the signed-in player. While one is open the player
// counts as away from the scene. The read-only face holds the state, the writable one edits it;
// both read the record's part at each call, since a full merge replaces it.

#include <cstdint>
#include <memory>
#include <span>
#include <utility>

#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/ids/opened_forms/opened_form_type_id.h"
#include "game/models/gameplay/modules/opened_forms/user_opened_forms_data.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

struct UserOpenedFormsData;

class OpenedFormsWrapperReadonly : public UserGameplayWrapper {
 public:
  // Handlers subscribe through the read-only face, hence mutable.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"OpenedFormsWrapper.OnChanged"};

  // Whether the player's data has the opened-forms part.
  bool HasData() const { return FormsData() != nullptr; }
  // The open kinds in opening order; empty without the part or its list.
  std::span<const OpenedFormTypeId> Get() const;
  // Whether the part lists at least one form.
  bool HasOpenedForms() const { return !Get().empty(); }

 protected:
  OpenedFormsWrapperReadonly(IGameplayModel& model, int64_t userId,
                             std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, userId, std::move(gameData)) {}

  // The record's part; null when absent.
  UserOpenedFormsData* FormsData() const;
};

class OpenedFormsWrapper final : public OpenedFormsWrapperReadonly {
 public:
  OpenedFormsWrapper(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> gameData)
      : OpenedFormsWrapperReadonly(model, userId, std::move(gameData)) {}

  // Appends the kind (starting the list when the part has none) and queues OnChanged; without
  // the part nothing changes.
  void Add(OpenedFormTypeId typeId);
  // Removes the entry at `index` and queues OnChanged; without the part nothing changes.
  // ArgumentOutOfRangeException for an index outside the list.
  void RemoveAt(int32_t index);
};

}  // namespace game
