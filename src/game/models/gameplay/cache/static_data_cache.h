#pragma once

// The disk cache of the static data sets the client received, by hash: sign-in announces the
// known hashes and loads the set the server names, or saves the set the reply carries.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/models/gameplay/cache/cache_base.h"

namespace game {

struct StaticData;

class IStaticDataCache {
 public:
  virtual ~IStaticDataCache() = default;

  // The hashes of the cached sets, in index order.
  virtual std::vector<std::string> GetKnownHashes() = 0;
  // The set of the first entry whose hash equals `hash` ignoring ASCII case; none is an
  // ArgumentException "Hash not found". A file that fails to load is dropped and its error
  // rethrown (CacheBase::LoadJson).
  virtual std::shared_ptr<StaticData> Load(std::string_view hash) = 0;
  // Saves `data` under `hash`; failures are logged only.
  virtual void Save(const StaticData& data, const std::string& hash) = 0;
};

// "static-{ticks}.dat" files listed in "static.dat", at most 10. Any thread (see CacheBase).
class StaticDataCache final : public CacheBase<StaticData>, public IStaticDataCache {
 public:
  // The largest JSON text of one cached set.
  static constexpr std::size_t kMaxDataBytes = std::size_t{256} << 20;

  explicit StaticDataCache(std::size_t maxDataBytes = kMaxDataBytes)
      : CacheBase("static-{0}.dat", "static.dat", 10, maxDataBytes) {}

  std::vector<std::string> GetKnownHashes() override;
  std::shared_ptr<StaticData> Load(std::string_view hash) override;
  void Save(const StaticData& data, const std::string& hash) override;
};

}  // namespace game
