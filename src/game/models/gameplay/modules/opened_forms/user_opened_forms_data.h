#pragma once

// The player's data part of the forms open on the server's side (UserOpenedFormsData, a part of
// UserGameData). A full merge replaces the part by the incoming one.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "core/models/guards/hash.h"
#include "game/models/gameplay/ids/opened_forms/opened_form_type_id.h"
#include "json/record.h"

namespace game {

class SpUserWrapper;

struct UserOpenedFormsData final {
  // The open forms in opening order; one kind may appear more than once. May be absent.
  std::optional<std::vector<OpenedFormTypeId>> Forms;

  void Update(SpUserWrapper& /*user*/, UserOpenedFormsData& other) {
    Forms = std::move(other.Forms);
  }
  int32_t CalcHash() const { return core::Hash::Of(Forms); }

  JSON_RECORD_DECL(UserOpenedFormsData, JF(Forms, "i"));
};

}  // namespace game
