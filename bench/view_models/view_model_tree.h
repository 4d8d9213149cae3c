#pragma once

// The walk over a form's view-model tree that the form benchmarks' checks share: a view model,
// then its lists and their rows, then its inner view models, each with its path
// ("Form.Tab.Rows[2]").

#include <cstdint>
#include <string>

#include "core/view_models/collection.h"
#include "core/view_models/view_model.h"

namespace game::bench {

// `visit(viewModel, path)` first, which answers whether to go below it; then for each list
// member `visitList(list)` and the walk over each of its rows; then the walk over each inner
// view model.
template <class Visit, class VisitList>
void WalkViewModels(core::IViewModel& viewModel, const std::string& path, const Visit& visit,
                    const VisitList& visitList) {
  if (!visit(viewModel, path)) return;
  auto* described = dynamic_cast<core::ViewModel*>(&viewModel);
  if (!described) return;
  const core::ViewModelDescription& description = described->ClassDescription();
  for (const core::MemberField& field : description.Members) {
    core::IViewModelMember* member = nullptr;
    if (!viewModel.TryGetMember(field.Name, member)) continue;
    auto* list = dynamic_cast<core::ICollection*>(member);
    if (!list) continue;
    visitList(*list);
    for (int32_t i = 0; i < list->Count(); ++i) {
      if (const auto row = list->Item(i)) {
        WalkViewModels(*row, path + "." + std::string(field.Name) + "[" + std::to_string(i) + "]",
                       visit, visitList);
      }
    }
  }
  for (const core::MemberField& field : description.ViewModels) {
    core::IViewModel* inner = nullptr;
    if (viewModel.TryGetInnerViewModel(field.Name, inner) && inner) {
      WalkViewModels(*inner, path + "." + std::string(field.Name), visit, visitList);
    }
  }
}

}  // namespace game::bench
