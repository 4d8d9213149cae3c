#pragma once

// The player's bank storage: the goods bought or won and not yet taken. Its module adds the
// offers, the chests and the givers; here are the goods' lookup and their addition.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"
#include "game/models/gameplay/undo_state.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

struct BankItem;

class SpBankStorageWrapper : public UserGameplayWrapper {
 public:
  SpBankStorageWrapper(IGameplayModel& model, int64_t userId,
                       std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, userId, std::move(gameData)) {}

  // The stored good of the type: in the entry-list form the first entry of the type, else the
  // per-type map's entry; null when there is none.
  std::shared_ptr<BankItem> Item(BankItemTypeId typeId) const;

  // Adds `count` of the good. The per-type form (the map is present) adds to the type's entry,
  // made when missing, and drops the coefficient. The entry-list form adds to the first entry of
  // the type when no coefficient is given, else appends an entry under NextBankItemId (which
  // grows). A player's data without the part, or with neither form, gets an entry list. The undo
  // takes the count back out of that entry and drops the entry when less than 1 is left. Raises
  // nothing: callers raise the change.
  [[nodiscard]] UndoStatePtr<IGameplayModel> Add(BankItemTypeId id, int32_t count,
                                                 std::optional<double> durabilityCoefficient);
};

}  // namespace game
