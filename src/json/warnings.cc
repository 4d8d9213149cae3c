/*
 * Holds one process-wide warning listener in an atomic shared pointer.
 */
#include "json/warnings.h"

#include <memory>

#include "base/atomic_shared_ptr.h"
#include "base/immortal.h"

namespace json {
namespace {

using Listener = std::function<void(std::string_view)>;

base::AtomicSharedPtr<const Listener>& WarningOccured() {
  static base::NoDestructor<base::AtomicSharedPtr<const Listener>> listener;
  return listener.Get();
}

}  // namespace

void SetWarningOccured(Listener listener) {
  // An empty function is stored as null, so raising needs to test only the pointer.
  WarningOccured().store(listener ? std::make_shared<const Listener>(std::move(listener))
                                  : nullptr);
}

void RaiseWarningOccured(std::string_view message) {
  // The loaded pointer keeps the listener alive during the call, even if another thread replaces
  // it.
  if (auto listener = WarningOccured().load()) (*listener)(message);
}

}  // namespace json
