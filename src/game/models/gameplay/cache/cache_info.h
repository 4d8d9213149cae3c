#pragma once

// The index of a file cache (see cache_base.h): one entry per data file.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "json/record.h"

namespace game {

struct CacheInfo {
  std::string FileName;  // a plain name in the device's data folder
  std::string Hash;      // the hash the record was saved under
  int32_t ClientVersion = 0;
  base::DateTime CreationTime;    // device UTC time of the save
  base::DateTime LastAccessTime;  // device UTC time of the save or the last successful load

  JSON_RECORD(CacheInfo, JF(FileName, "n"), JF(Hash, "h"), JF(ClientVersion, "v"),
              JF(CreationTime, "c"), JF(LastAccessTime, "a"));
};

struct CacheInfos {
  // In the order the entries were added; after an eviction, most recently used first.
  std::optional<std::vector<CacheInfo>> Items;

  JSON_RECORD(CacheInfos, JF(Items, "l"));
};

}  // namespace game
