#pragma once

// The bundle file: one build of one bundle, byte-identical on the CDN, in the shipped folder and
// in the cache. Little-endian throughout:
//
//   "HBUNDLE1"
//   header    text name, text version key, u32 bundle version, text platform, text compression
//   u32 size of the table of contents, then the table: u32 count, per asset text url, u8 type,
//             u64 offset and u64 length in the payload
//   u64 size of the payload, then the payload
//   SHA-256 of every byte before it (32 bytes)
//
// A text is a u32 byte count and the UTF-8 bytes. The reader checks the whole file (magic, every
// length against what is left, the table's limits, offsets inside the payload, urls unique
// ignoring ASCII case, nothing after the trailer, the digest) before it hands out a byte, and
// decodes every field explicitly. Payloads: texture u32 width, u32 height (each 1 to 8192), RGBA
// bytes; sprite the same, then optionally f32 pivot x and y (0.5 each by default); text, template
// and scene UTF-8 text.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::engine {

enum class BundleAssetType : uint8_t { Texture = 1, Sprite = 2, Text = 3, Template = 4, Scene = 5 };

struct BundleFileHeader {
  std::string Name;
  std::string VersionKey;  // the client version the build is listed under ("1.89.0")
  uint32_t BundleVersion = 0;
  std::string Platform = "Linux";
  std::string Compression = "ETC2";

  friend bool operator==(const BundleFileHeader&, const BundleFileHeader&) = default;
};

// One asset as the writer takes it.
struct BundleFileAsset {
  std::string Url;  // BundlePath + "/" + the manifest's asset path
  BundleAssetType Type = BundleAssetType::Text;
  std::vector<uint8_t> Bytes;
};

// One asset of a read file: where its bytes lie in the file.
struct BundleFileEntry {
  std::string Url;
  BundleAssetType Type = BundleAssetType::Text;
  std::size_t Offset = 0;  // in the whole file
  std::size_t Length = 0;
};

struct BundleFileContents {
  BundleFileHeader Header;
  std::vector<BundleFileEntry> Entries;  // types this reader knows only, in file order
  std::vector<uint8_t> Bytes;            // the whole file

  std::span<const uint8_t> BytesOf(const BundleFileEntry& entry) const {
    return std::span<const uint8_t>(Bytes).subspan(entry.Offset, entry.Length);
  }
  // The entry whose url equals `url` ignoring ASCII case; none when there is none.
  const BundleFileEntry* Find(std::string_view url) const;
  // The file's digest as lower-case hex: its trailer, the SHA-256 of every byte before it.
  std::string DigestHex() const;
};

class AssetBundleFile {
 public:
  static constexpr std::string_view kMagic = "HBUNDLE1";
  static constexpr std::size_t kDigestBytes = 32;
  static constexpr std::size_t kMaxTableBytes = std::size_t{16} << 20;
  static constexpr std::size_t kMaxEntries = 65536;
  static constexpr std::size_t kMaxUrlBytes = 1024;
  static constexpr std::size_t kMaxHeaderTextBytes = 1024;
  static constexpr uint32_t kMaxImageSide = 8192;

  AssetBundleFile() = delete;

  static std::vector<uint8_t> Write(const BundleFileHeader& header,
                                    const std::vector<BundleFileAsset>& assets);

  // The checked contents, or none with the reason in `error`. An asset of a type this reader
  // does not know is left out with a console warning.
  static std::optional<BundleFileContents> Read(std::vector<uint8_t> bytes, std::string* error);
  // Only the header, checked as far as it reaches (no digest): for a quick look.
  static std::optional<BundleFileHeader> ReadHeader(std::span<const uint8_t> bytes);

  static std::array<uint8_t, kDigestBytes> Sha256(std::span<const uint8_t> bytes);

  // The payload of a texture or sprite asset.
  static std::vector<uint8_t> ImagePayload(uint32_t width, uint32_t height,
                                           std::span<const uint8_t> rgba);
  static std::vector<uint8_t> SpritePayload(uint32_t width, uint32_t height,
                                            std::span<const uint8_t> rgba, float pivotX,
                                            float pivotY);
};

}  // namespace platform::engine
