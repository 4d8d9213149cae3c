#pragma once

// The forms open on the server's side for the signed-in player. The read-only face holds the
// state, the writable one edits it.

#include <cstdint>
#include <memory>
#include <utility>

#include "core/models/events/event.h"
#include "game/models/gameplay/modules/opened_forms/user_opened_forms_data.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class OpenedFormsWrapperReadonly : public UserGameplayWrapper {
 public:
  // Handlers subscribe through the read-only face, hence mutable.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"OpenedFormsWrapper.OnChanged"};

  // Whether the opened-forms part lists at least one form. Read through the record at each call:
  // a full merge replaces the part.
  bool HasOpenedForms() const {
    const auto& data = GameData();
    return data && data->OpenedFormsData && data->OpenedFormsData->Forms &&
           !data->OpenedFormsData->Forms->empty();
  }

 protected:
  OpenedFormsWrapperReadonly(IGameplayModel& model, int64_t userId,
                             std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, userId, std::move(gameData)) {}
};

class OpenedFormsWrapper final : public OpenedFormsWrapperReadonly {
 public:
  OpenedFormsWrapper(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> gameData)
      : OpenedFormsWrapperReadonly(model, userId, std::move(gameData)) {}
};

}  // namespace game
