#pragma once

// One appearance choice of the hero (skin colour, hairstyle, hair colour, tattoo, tattoo colour):
// a list of ids with the selected one, stepped through by the view's Next and Previous, which
// wrap around. An empty list keeps the selection and the steps do nothing. Main thread.

#include <cstdint>
#include <vector>

#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"

namespace game {

class HeroAppearanceViewModel final : public core::SimpleViewModel {
 public:
  core::IntProperty Selected;

  VIEW_MODEL(HeroAppearanceViewModel, core::SimpleViewModel, VM_FIELD(Selected), VM_COMMAND(Next),
             VM_COMMAND(Previous))

  // Keeps the list; selects `selected` when the list holds it, else the list's first id.
  void Set(const std::vector<int32_t>& ids, int32_t selected);
  // A new list: selects the id at the index the selected id had in the list before; the first id
  // when the selection was not in the list before or the new list is shorter.
  void Set(const std::vector<int32_t>& ids);
  // A new list with its first id selected.
  void SetFirst(const std::vector<int32_t>& ids);
  void Next();
  void Previous();

 private:
  // The selected id's index in the list; none when the list does not hold it.
  int32_t IndexOfSelected() const;
  void Step(int32_t by);

  std::vector<int32_t> _ids;
};

}  // namespace game
