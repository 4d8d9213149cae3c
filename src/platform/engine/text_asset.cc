#include "platform/engine/text_asset.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

#include "base/files.h"
#include "base/immortal.h"
#include "base/type_name.h"
#include "base/utf16.h"
#include "platform/engine/console.h"
#include "platform/engine/resources.h"

namespace platform::engine {
namespace {

struct TextAssetFolder {
  std::mutex mutex;
  std::filesystem::path folder;
};

TextAssetFolder& TextAssetFolderState() {
  static base::NoDestructor<TextAssetFolder> state;
  return state.Get();
}

// The regular file `name` inside `folder` (after links are resolved), or none.
std::optional<std::filesystem::path> TextAssetFileInside(const std::filesystem::path& folder,
                                                         const std::string& name) {
  std::error_code error;
  const auto root = std::filesystem::canonical(folder, error);
  if (error) return std::nullopt;
  const auto file = std::filesystem::canonical(root / name, error);
  if (error || !std::filesystem::is_regular_file(file, error)) return std::nullopt;
  auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
  if (rootEnd != root.end() || fileAt == file.end()) return std::nullopt;
  return file;
}

std::string TextAssetDecode(const std::vector<std::uint8_t>& bytes) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  return base::ToValidUtf8(text);
}

}  // namespace

bool TextAsset::IsValidPath(std::string_view path) noexcept {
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

void TextAsset::SetFolder(std::filesystem::path folder) {
  auto& state = TextAssetFolderState();
  std::lock_guard lock(state.mutex);
  state.folder = std::move(folder);
}

std::filesystem::path TextAsset::Folder() {
  auto& state = TextAssetFolderState();
  std::lock_guard lock(state.mutex);
  return state.folder;
}

std::shared_ptr<TextAsset> TextAsset::Load(std::string_view path) {
  if (!IsValidPath(path)) return nullptr;
  if (auto asset = Resources::Load<TextAsset>(path)) return asset;
  const auto folder = Folder();
  if (folder.empty()) return nullptr;
  for (std::string_view extension : {".txt", ".json"}) {
    auto file = TextAssetFileInside(folder, std::string(path) + std::string(extension));
    if (!file) continue;
    try {
      return std::make_shared<TextAsset>(TextAssetDecode(base::ReadFile(*file, kMaxBytes)));
    } catch (...) {
      Console::Error("Text asset " + std::string(path) +
                     " could not be read: " + base::DescribeException(std::current_exception()));
      return nullptr;
    }
  }
  return nullptr;
}

}  // namespace platform::engine
