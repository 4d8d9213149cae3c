#pragma once

// The player's data part of the adviser's state (UserWizardData, a part of UserGameData): per
// trigger id, how often its hint was shown to the player and how often it was completed.

#include <cstdint>

#include "base/dictionary.h"
#include "json/record.h"

namespace game {

class SpUserWrapper;

struct UserWizardData final {
  base::Dictionary<int32_t, int32_t> TriggerExposures;
  base::Dictionary<int32_t, int32_t> TriggerCompletions;

  // Takes both maps over from the server's copy.
  void Update(SpUserWrapper& user, UserWizardData& other);
  int32_t CalcHash() const;

  JSON_RECORD_DECL(UserWizardData, JF(TriggerExposures, "x"), JF(TriggerCompletions, "c"));
};

}  // namespace game
