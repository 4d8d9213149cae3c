#include "core/view_models/refreshable_view_model_queue.h"

#include "base/type_name.h"

namespace core::detail {

std::string ShortClassName(const std::type_info& type) {
  std::string name = base::TypeName(type, false);
  if (size_t open = name.find('<'); open != std::string::npos) name.resize(open);
  return name;
}

}  // namespace core::detail
