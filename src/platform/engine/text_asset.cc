/*
 * Finds a text by path, first among the assets in memory and then as a file in the resources
 * folder, and decodes the file's bytes into valid UTF-8. The path check comes before both lookups,
 * so a refused path reaches neither. Folder handling is passed on to ResourceFolder.
 */
#include "platform/engine/text_asset.h"

#include <exception>
#include <utility>
#include <vector>

#include "base/files.h"
#include "base/type_name.h"
#include "base/utf16.h"
#include "platform/engine/console.h"
#include "platform/engine/resource_folder.h"
#include "platform/engine/resources.h"

namespace platform::engine {
namespace {

std::string TextAssetDecode(const std::vector<std::uint8_t>& bytes) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // The mark is itself valid UTF-8, so the repair below would keep it as the text's first
  // character.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  return base::ToValidUtf8(text);
}

}  // namespace

bool TextAsset::IsValidPath(std::string_view path) noexcept {
  return ResourceFolder::IsValidPath(path);
}

void TextAsset::SetFolder(std::filesystem::path folder) { ResourceFolder::Set(std::move(folder)); }

std::filesystem::path TextAsset::Folder() { return ResourceFolder::Get(); }

std::shared_ptr<TextAsset> TextAsset::Load(std::string_view path) {
  if (!IsValidPath(path)) return nullptr;
  if (auto asset = Resources::Load<TextAsset>(path)) return asset;
  for (std::string_view extension : {".txt", ".json"}) {
    auto file = ResourceFolder::Find(path, extension);
    if (!file) continue;
    try {
      return std::make_shared<TextAsset>(TextAssetDecode(base::ReadFile(*file, kMaxBytes)));
    } catch (...) {
      // A file that exists but fails to read ends the search: a broken ".txt" does not fall back
      // to ".json".
      Console::Error("Text asset " + std::string(path) +
                     " could not be read: " + base::DescribeException(std::current_exception()));
      return nullptr;
    }
  }
  return nullptr;
}

}  // namespace platform::engine
