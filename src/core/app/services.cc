/*
 * With resets enabled, keeps one closure per pulled field that empties it, and holds the throwing
 * helpers that the header's templates call. Pulls add entries through AddFieldReset; ResetFields
 * runs and drops them.
 */
#include "core/app/services.h"

#include <algorithm>
#include <string>

#include "base/exceptions.h"

namespace core {

namespace detail {

void ThrowServiceNotAvailable(std::string_view shortTypeName) {
  throw base::InvalidOperationException("Service " + std::string(shortTypeName) +
                                        " is not available");
}

void ThrowServiceNotFound(std::string_view shortTypeName) {
  throw base::InvalidOperationException("Couldn't find " + std::string(shortTypeName) +
                                        " service.");
}

}  // namespace detail

Services::Services(bool resetFieldsEnabled) {
  // An absent list means resets are disabled; a present but empty one means no field is waiting to
  // be emptied.
  if (resetFieldsEnabled) _fieldsResets.emplace();
}

void Services::ResetFields() {
  if (!_fieldsResets)
    throw base::InvalidOperationException("Cannot reset fields, feature is disabled");
  for (auto& [field, reset] : *_fieldsResets) reset();
  // With the entries dropped, a second call does nothing until a field is pulled again.
  _fieldsResets->clear();
}

void Services::ThrowIfDisposed() const {
  if (_disposed) {
    throw base::ObjectDisposedException(
        "Services can be retrieved only in GetServices method, please don't save Services "
        "parameter in fields.");
  }
}

// Pulling the same field again replaces its entry.
void Services::AddFieldReset(const void* field, std::function<void()> reset) {
  // Dereferences the list unchecked: PullInto calls this only when it exists.
  auto found = std::find_if(_fieldsResets->begin(), _fieldsResets->end(),
                            [field](const FieldReset& entry) { return entry.first == field; });
  if (found != _fieldsResets->end()) {
    found->second = std::move(reset);
  } else {
    _fieldsResets->emplace_back(field, std::move(reset));
  }
}

}  // namespace core
