#pragma once

// The bundle manifest as the authentication reply carries it and the client stores it, the
// shared enumerations of the bundle library and the failure record of one load. Maps keep their
// insertion order (the stored text and the download order of ties depend on it); booleans are
// written 0 or 1 and enumerations as their numbers.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/dictionary.h"
#include "json/contracts/enum_names.h"
#include "json/record.h"

namespace bundles {

enum class DownloadPriority : int32_t { Low = -100, Regular = 0, High = 100 };
JSON_ENUM(DownloadPriority, Low, Regular, High);

// The three layers of the request processor.
enum class LoadingLayer : int32_t { Memory = 0, Cached = 1, Network = 2 };
JSON_ENUM(LoadingLayer, Memory, Cached, Network);

enum class TextureCompressionType : int32_t {
  Default = 0,
  DXT = 1,
  PVRTC = 2,
  ATC = 3,
  ETC = 4,
  ETC2 = 5,
  ASTC = 6,
};
JSON_ENUM(TextureCompressionType, Default, DXT, PVRTC, ATC, ETC, ETC2, ASTC);

// The member's name ("ETC2", "Cached"), as "{0}" prints an enumeration; an integer that is no
// member is empty.
template <class E>
requires std::is_enum_v<E>
constexpr std::string_view BundleEnumName(E value) {
  constexpr auto table = json_enum_table(static_cast<E*>(nullptr));
  for (std::size_t i = 0; i < table.values.size(); ++i) {
    if (table.values[i] == value) return table.names[i];
  }
  return {};
}
constexpr std::string_view ToString(DownloadPriority value) { return BundleEnumName(value); }
constexpr std::string_view ToString(LoadingLayer value) { return BundleEnumName(value); }
constexpr std::string_view ToString(TextureCompressionType value) { return BundleEnumName(value); }

// One build of a bundle for a client version.
struct BundleClientVersionInfo {
  int32_t BundleVersion = 0;
  std::vector<std::string> Assets;        // asset paths with their extensions
  std::vector<std::string> Dependencies;  // names of the bundles this build needs
  std::string BundlePath;                 // folder prefix of the asset names inside the bundle
  // The build's digest: the lower-case hex SHA-256 its file's trailer carries (of every byte
  // before it); empty when the manifest gives none. A download must match it to be cached.
  std::string Digest;

  friend bool operator==(const BundleClientVersionInfo&, const BundleClientVersionInfo&) = default;

  JSON_RECORD(BundleClientVersionInfo, JF(BundleVersion, "v"), JF(Assets, "a"),
              JF(Dependencies, "d"), JF(BundlePath, "b"), JF(Digest, "h"));
};

struct BundleEntry {
  std::string Name;  // the storage keys its table by this, not by the map key
  int32_t Tag = 0;
  // The builds by the canonical text of their client version ("2.14.0").
  base::Dictionary<std::string, BundleClientVersionInfo> InfoByClientVersion;
  bool IsRequired = false;
  bool IsLocal = false;
  bundles::DownloadPriority DownloadPriority = bundles::DownloadPriority::Regular;
  int64_t Size = 0;  // bytes; 0 when not given

  JSON_RECORD(BundleEntry, JF(Name, "n"), JF(Tag, "t"), JF(InfoByClientVersion, "i"),
              JF(IsRequired, "r"), JF(IsLocal, "l"), JF(DownloadPriority, "p"), JF(Size, "s"));
};

struct PackageClientVersionInfo {
  int32_t PackageVersion = 0;
  std::string PackagePath;

  JSON_RECORD(PackageClientVersionInfo, JF(PackageVersion, "v"), JF(PackagePath, "b"));
};

// Carried and stored; read by nothing in the client.
struct SoundPackageEntry {
  std::string Name;
  base::Dictionary<std::string, PackageClientVersionInfo> InfoByClientVersion;
  bundles::DownloadPriority DownloadPriority = bundles::DownloadPriority::Regular;

  JSON_RECORD(SoundPackageEntry, JF(Name, "n"), JF(InfoByClientVersion, "i"),
              JF(DownloadPriority, "p"));
};

struct BundleManifest {
  base::Dictionary<std::string, BundleEntry> BundlesByName;
  base::Dictionary<std::string, SoundPackageEntry> SoundPackageByName;

  JSON_RECORD(BundleManifest, JF(BundlesByName), JF(SoundPackageByName));
};

// A record of the library that no manifest field holds.
struct BundleSize {
  TextureCompressionType CompressionType = TextureCompressionType::Default;
  int32_t RuntimePlatform = 0;
  int64_t Size = 0;

  JSON_RECORD(BundleSize, JF(CompressionType, "ct"), JF(RuntimePlatform, "rp"), JF(Size, "s"));
};

// The failure of one load: what was loaded, the server's response code when there was one, and
// the message.
struct LoadingFailedError {
  std::string Path;
  std::optional<int64_t> ResponseCode;
  std::string Message;

  // "[{Path}] ({ResponseCode or empty}): {Message}".
  std::string ToString() const;

  friend bool operator==(const LoadingFailedError&, const LoadingFailedError&) = default;
};

}  // namespace bundles
