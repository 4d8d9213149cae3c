/*
 * Looks up, lists and extends the permissions of a Facebook profile. Lookups compare names
 * exactly, case included, while the listed names are lower-cased, so a listed name need not match
 * its stored entry.
 */
#include "game/models/login/facebook/facebook_records.h"

#include <algorithm>

namespace game {
namespace {

constexpr std::string_view kGranted = "granted";

// Changes ASCII letters only, whatever the locale: "Email" becomes "email", and the bytes of a
// UTF-8 sequence pass through unchanged.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
  });
  return text;
}

}  // namespace

bool FacebookPermissions::HasPermission(std::string_view key) const {
  if (key.empty() || !Data || Data->empty()) return false;
  for (const FacebookPermission& permission : *Data) {
    // An entry without a status compares unequal to "granted", so it counts as denied.
    if (permission.Name && *permission.Name == key) return permission.Status == kGranted;
  }
  return false;
}

std::vector<std::string> FacebookPermissions::GetPermissions() const {
  std::vector<std::string> names;
  if (!Data) return names;
  for (const FacebookPermission& permission : *Data) {
    if (permission.Status == kGranted) names.push_back(Lower(permission.Name.value_or("")));
  }
  return names;
}

void FacebookPermissions::Append(const std::optional<std::vector<std::string>>& permissions) {
  if (!permissions || !Data || Data->empty()) return;
  for (const std::string& name : *permissions) {
    // Looks at the growing list, so a non-empty name new to it but given twice is added once: the
    // second pass finds the entry just pushed.
    if (HasPermission(name)) continue;
    FacebookPermission permission;
    permission.Name = name;
    permission.Status = std::string(kGranted);
    Data->push_back(std::move(permission));
  }
}

}  // namespace game
