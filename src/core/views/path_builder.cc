/*
 * Checks a name's text and segments, then joins it onto the persistent data folder.
 */
#include "core/views/path_builder.h"

#include <filesystem>

#include "base/exceptions.h"
#include "platform/engine/application.h"

namespace core {

std::string TempFolderPathBuilder::GetPath(std::string_view name) const {
  bool valid = !name.empty() && name.front() != '/' && name.find('\\') == std::string_view::npos &&
               name.find('\0') == std::string_view::npos;
  for (const auto& segment : std::filesystem::path(name)) {
    if (segment == "..") valid = false;
  }
  if (!valid) throw base::ArgumentException("The name must stay inside the data folder", "name");
  // The join drops its left side when the right is absolute, so the leading slash must be refused
  // first.
  return (std::filesystem::path(platform::engine::Application::PersistentDataPath()) / name)
      .string();
}

}  // namespace core
