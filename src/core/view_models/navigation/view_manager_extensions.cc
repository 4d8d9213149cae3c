#include "core/view_models/navigation/view_manager_extensions.h"

#include "base/exceptions.h"

namespace core {

void CloseCurrent(IWindowService& service) {
  auto current = service.Current();
  if (!current) throw base::NullReferenceException();
  current->Navigation()->Close();
}

void CloseAll(IWindowService& service) {
  for (const auto& request : service.Chain()) {
    if (request->IsCancelled()) continue;
    auto navigation = request->Navigation();
    if (navigation->IsClosed()) continue;
    navigation->Close();
  }
}

}  // namespace core
