/*
 * Keeps the login servers as four parallel lists with one current index, and answers lookups
 * through a single bounds-checked read. Adding and removing touch all four lists, since an entry
 * is identified only by its position.
 */
#include "game/views/common/configs.h"

#include <utility>

namespace game {

std::string LoginServers::At(const std::vector<std::string>& values) const {
  // The sign is tested before the cast, because a negative index would turn into a huge unsigned
  // value.
  if (CurrentIndex < 0 || static_cast<std::size_t>(CurrentIndex) >= values.size()) return {};
  return values[static_cast<std::size_t>(CurrentIndex)];
}

std::optional<std::string> LoginServers::ServerGroup() const {
  auto group = At(ServerGroups);
  // Covers both an empty entry and an index outside the list, as At returns empty text for either.
  if (group.empty()) return std::nullopt;
  return group;
}

void LoginServers::Add(std::string name, std::string authUrl, std::string serverGroup,
                       std::string bundleUrl) {
  ServerNames.push_back(std::move(name));
  AuthUrls.push_back(std::move(authUrl));
  ServerGroups.push_back(std::move(serverGroup));
  BundleServiceUrls.push_back(std::move(bundleUrl));
}

void LoginServers::Remove(std::size_t index) {
  for (auto* values : {&ServerNames, &AuthUrls, &ServerGroups, &BundleServiceUrls}) {
    if (index < values->size()) values->erase(values->begin() + static_cast<std::ptrdiff_t>(index));
  }
  // A current index of 2 becomes 1 when the last of three entries goes. Removing the only entry
  // leaves -1, which At answers with empty text.
  if (static_cast<std::size_t>(CurrentIndex) >= ServerNames.size()) {
    CurrentIndex = static_cast<int32_t>(ServerNames.size()) - 1;
  }
}

void LoginServers::SetCurrent(std::string_view serverName) {
  for (std::size_t i = 0; i < ServerNames.size(); ++i) {
    if (ServerNames[i] == serverName) {
      CurrentIndex = static_cast<int32_t>(i);
      return;
    }
  }
}

}  // namespace game
