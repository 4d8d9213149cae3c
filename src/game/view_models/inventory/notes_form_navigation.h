#pragma once

// Opens the faction notes form "NotesForm" at the tab of one faction.

#include <cstdint>

#include "core/view_models/navigation/form_navigation.h"

namespace game {

class NotesFormNavigation final : public core::FormNavigation<NotesFormNavigation> {
 public:
  // A FactionType value; one outside the enumeration opens the first tab.
  explicit NotesFormNavigation(int32_t factionType)
      : FormNavigation("NotesForm"), FactionType(factionType) {}

  int32_t FactionType;
};

}  // namespace game
