#include "game/models/gameplay/cache/static_data_cache.h"

#include <algorithm>

#include "base/exceptions.h"
#include "game/models/gameplay/static_data.h"

namespace game {

namespace {

bool EqualsOrdinalIgnoreCase(std::string_view a, std::string_view b) noexcept {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

std::vector<std::string> StaticDataCache::GetKnownHashes() {
  auto lock = Lock();
  std::vector<std::string> hashes;
  for (const auto& info : EnumerateUnsafe(lock)) hashes.push_back(info.Hash);
  return hashes;
}

std::shared_ptr<StaticData> StaticDataCache::Load(std::string_view hash) {
  auto lock = Lock();
  const auto& infos = EnumerateUnsafe(lock);
  const auto found = std::find_if(infos.begin(), infos.end(), [hash](const CacheInfo& info) {
    return EqualsOrdinalIgnoreCase(info.Hash, hash);
  });
  if (found == infos.end()) throw base::ArgumentException("Hash not found");
  const std::string fileName = found->FileName;  // the load may drop the entry
  return LoadData(lock, fileName);
}

void StaticDataCache::Save(const StaticData& data, const std::string& hash) {
  auto lock = Lock();
  // A set already held is the same set: it is listed once. (One that failed to load has left
  // the list, so it is saved anew.)
  const auto& infos = EnumerateUnsafe(lock);
  if (std::any_of(infos.begin(), infos.end(), [&](const CacheInfo& info) {
        return EqualsOrdinalIgnoreCase(info.Hash, hash);
      })) {
    return;
  }
  SaveData(lock, data, hash);
}

}  // namespace game
