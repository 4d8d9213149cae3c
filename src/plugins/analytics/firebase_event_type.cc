/*
 * Finds an event's name by scanning the enum's JSON name table, then sends it with the parameter
 * set copied into the service's key and value list.
 */
#include "plugins/analytics/firebase_event_type.h"

namespace plugins {

std::string ToEventName(FirebaseEventType type) {
  constexpr auto table = json_enum_table(static_cast<FirebaseEventType*>(nullptr));
  for (size_t i = 0; i < table.values.size(); ++i) {
    if (table.values[i] == type) return std::string(table.names[i]);
  }
  // A number outside the table, such as 31, is sent as "31".
  return std::to_string(static_cast<int32_t>(type));
}

void FirebaseExtensions::LogEvent(core::IFirebaseService& service, FirebaseEventType type,
                                  const Firebase::FirebaseParams& info) {
  core::IFirebaseService::Parameters parameters;
  parameters.reserve(info.Result().size());
  for (const auto& [key, value] : info.Result()) parameters.emplace_back(key, value);
  service.LogEvent(ToEventName(type), parameters);
}

}  // namespace plugins
