#include "json/warnings.h"

#include <memory>

#include "core/system/atomic_shared_ptr.h"
#include "core/system/immortal.h"

namespace json {
namespace {

using Listener = std::function<void(std::string_view)>;

core::AtomicSharedPtr<const Listener>& WarningOccured() {
  static core::NoDestructor<core::AtomicSharedPtr<const Listener>> listener;
  return listener.Get();
}

}  // namespace

void SetWarningOccured(Listener listener) {
  WarningOccured().store(listener ? std::make_shared<const Listener>(std::move(listener)) : nullptr);
}

void RaiseWarningOccured(std::string_view message) {
  if (auto listener = WarningOccured().load()) (*listener)(message);
}

}  // namespace json
