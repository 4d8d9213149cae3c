#include "platform/engine/resource_folder.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "base/files.h"
#include "base/immortal.h"
#include "base/type_name.h"
#include "platform/engine/game_object.h"
#include "platform/engine/template_reader.h"

namespace platform::engine {
namespace {

struct ResourceFolderState {
  std::mutex mutex;
  std::filesystem::path folder;
};

ResourceFolderState& ResourceFolderShared() {
  static base::NoDestructor<ResourceFolderState> state;
  return state.Get();
}

// The templates this thread is reading, innermost last (a template that refers to itself).
std::vector<std::string>& TemplatesBeingRead() {
  thread_local std::vector<std::string> paths;
  return paths;
}

}  // namespace

void ResourceFolder::Set(std::filesystem::path folder) {
  auto& state = ResourceFolderShared();
  std::lock_guard lock(state.mutex);
  state.folder = std::move(folder);
}

std::filesystem::path ResourceFolder::Get() {
  auto& state = ResourceFolderShared();
  std::lock_guard lock(state.mutex);
  return state.folder;
}

bool ResourceFolder::IsValidPath(std::string_view path) noexcept {
  if (path.empty() || path.front() == '/') return false;
  if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) {
    return false;
  }
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const auto segment = path.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    start = end + 1;
  }
  return true;
}

std::optional<std::filesystem::path> ResourceFolder::Find(std::string_view path,
                                                          std::string_view extension) {
  if (!IsValidPath(path)) return std::nullopt;
  const auto folder = Get();
  if (folder.empty()) return std::nullopt;
  std::error_code error;
  const auto root = std::filesystem::canonical(folder, error);
  if (error) return std::nullopt;
  const auto file =
      std::filesystem::canonical(root / (std::string(path) + std::string(extension)), error);
  if (error || !std::filesystem::is_regular_file(file, error)) return std::nullopt;
  auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
  if (rootEnd != root.end() || fileAt == file.end()) return std::nullopt;
  return file;
}

std::shared_ptr<GameObject> ResourceFolder::LoadTemplate(std::string_view path) {
  const auto file = Find(path, ".json");
  if (!file) return nullptr;
  const std::string name = std::string(path) + ".json";
  auto& reading = TemplatesBeingRead();
  if (std::find(reading.begin(), reading.end(), name) != reading.end()) {
    throw base::FormatException(name + ": the template refers to itself");
  }
  std::string text;
  try {
    const auto bytes = base::ReadFile(*file, kMaxTemplateBytes);
    text.assign(bytes.begin(), bytes.end());
  } catch (...) {
    throw base::FormatException(
        name + ": cannot be read: " + base::DescribeException(std::current_exception()));
  }
  reading.push_back(name);
  struct ReadingPopper {
    std::vector<std::string>& paths;
    ~ReadingPopper() { paths.pop_back(); }
  } popper{reading};
  return ReadTemplate(text, name);
}

}  // namespace platform::engine
