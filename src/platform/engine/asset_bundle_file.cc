/*
 * Writes bundle files and reads them back into checked contents. The builder appends little-endian
 * fields and the cursor takes them off in the same order, so Write, ReadBundleHeader and Read must
 * change together. Read verifies the digest first, then the header, the table and the payload
 * size, and turns table offsets into file offsets. Lookups and the check for repeated urls share
 * one ASCII lower-casing, which is why a url names at most one entry of a file that was read.
 */
#include "platform/engine/asset_bundle_file.h"

#include <openssl/evp.h>

#include <bit>
#include <cstring>
#include <memory>
#include <set>
#include <utility>

#include "base/exceptions.h"
#include "platform/engine/console.h"

namespace platform::engine {
namespace {

// Fetched once for the process: OpenSSL 3 fetches a built-in algorithm anew, under its provider
// lock, at every initialisation otherwise.
const EVP_MD* BundleSha256() {
  // A failed fetch leaves null here for the rest of the process; Sha256 turns that into an
  // exception.
  static const EVP_MD* const sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  return sha256;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

std::string AsciiLowerCopy(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = AsciiLower(c);
  return lower;
}

// Grows a byte vector field by field, lowest byte first whatever the machine's own order: U32(513)
// appends 01 02 00 00.
class BundleFileBuilder {
 public:
  void U8(uint8_t value) { _bytes.push_back(value); }
  void U32(uint32_t value) {
    for (int i = 0; i < 4; ++i) _bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
  }
  void U64(uint64_t value) {
    for (int i = 0; i < 8; ++i) _bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
  }
  void Text(std::string_view text) {
    U32(static_cast<uint32_t>(text.size()));
    Raw(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  }
  void Raw(std::span<const uint8_t> bytes) {
    _bytes.insert(_bytes.end(), bytes.begin(), bytes.end());
  }
  // A mutable reference, so that a finished builder's bytes can be moved out instead of copied.
  std::vector<uint8_t>& Bytes() { return _bytes; }

 private:
  std::vector<uint8_t> _bytes;
};

// Reads with a bounds check at every field; a failed read leaves the cursor's `ok` false.
class BundleFileCursor {
 public:
  // The cursor views the bytes without owning them, so they must outlive it.
  explicit BundleFileCursor(std::span<const uint8_t> bytes) : _bytes(bytes) {}

  bool Ok() const { return _ok; }
  std::size_t Position() const { return _position; }
  std::size_t Left() const { return _bytes.size() - _position; }

  // Comparing with Left() avoids adding count to the position, which could wrap. The position
  // never passes the end, so Left() cannot wrap either. After one failure every later read fails
  // too, which lets callers read several fields and test Ok() once.
  bool Skip(std::size_t count) {
    if (!_ok || count > Left()) return _ok = false;
    _position += count;
    return true;
  }
  uint8_t U8() {
    if (!Skip(1)) return 0;
    return _bytes[_position - 1];
  }
  uint32_t U32() {
    if (!Skip(4)) return 0;
    uint32_t value = 0;
    // Skip has already moved the position past the field, hence the step back of four.
    for (int i = 3; i >= 0; --i) value = (value << 8) | _bytes[_position - 4 + i];
    return value;
  }
  uint64_t U64() {
    if (!Skip(8)) return 0;
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = (value << 8) | _bytes[_position - 8 + i];
    return value;
  }
  // The length is checked against the limit and the bytes left before a string is made, so a huge
  // length allocates nothing. A text over the limit fails the cursor even if its bytes are there.
  std::string Text(std::size_t maxBytes) {
    const uint32_t length = U32();
    if (!_ok || length > maxBytes || !Skip(length)) {
      _ok = false;
      return {};
    }
    return std::string(reinterpret_cast<const char*>(_bytes.data() + _position - length), length);
  }

 private:
  std::span<const uint8_t> _bytes;
  std::size_t _position = 0;
  bool _ok = true;
};

// Mirrors the values of BundleAssetType. A type added there but not here would be skipped by Read.
bool IsKnownAssetType(uint8_t type) { return type >= 1 && type <= 5; }

std::optional<BundleFileHeader> ReadBundleHeader(BundleFileCursor& cursor) {
  if (cursor.Left() < AssetBundleFile::kMagic.size()) return std::nullopt;
  BundleFileHeader header;
  std::string magic(AssetBundleFile::kMagic.size(), '\0');
  for (char& c : magic) c = static_cast<char>(cursor.U8());
  if (magic != AssetBundleFile::kMagic) return std::nullopt;
  header.Name = cursor.Text(AssetBundleFile::kMaxHeaderTextBytes);
  header.VersionKey = cursor.Text(AssetBundleFile::kMaxHeaderTextBytes);
  header.BundleVersion = cursor.U32();
  header.Platform = cursor.Text(AssetBundleFile::kMaxHeaderTextBytes);
  header.Compression = cursor.Text(AssetBundleFile::kMaxHeaderTextBytes);
  if (!cursor.Ok()) return std::nullopt;
  return header;
}

// Stores the bit pattern, so the value comes back exactly: 0.5 is 0x3F000000, written 00 00 00 3F.
void PutFloat(BundleFileBuilder& out, float value) { out.U32(std::bit_cast<uint32_t>(value)); }

}  // namespace

// A linear scan that compares lengths first, so that most mismatches cost no lower-case copy. The
// pointer leads into Entries and holds while that vector is unchanged.
const BundleFileEntry* BundleFileContents::Find(std::string_view url) const {
  const std::string lower = AsciiLowerCopy(url);
  for (const auto& entry : Entries) {
    if (entry.Url.size() == lower.size() && AsciiLowerCopy(entry.Url) == lower) return &entry;
  }
  return nullptr;
}

// Copies the digest from the last 32 bytes without computing it; a byte 0xAF becomes "af".
// Contents shorter than a digest give an empty string.
std::string BundleFileContents::DigestHex() const {
  static constexpr char kHexDigits[] = "0123456789abcdef";
  std::string hex;
  if (Bytes.size() < AssetBundleFile::kDigestBytes) return hex;
  hex.reserve(AssetBundleFile::kDigestBytes * 2);
  for (std::size_t i = Bytes.size() - AssetBundleFile::kDigestBytes; i < Bytes.size(); ++i) {
    hex.push_back(kHexDigits[Bytes[i] >> 4]);
    hex.push_back(kHexDigits[Bytes[i] & 0xF]);
  }
  return hex;
}

std::array<uint8_t, AssetBundleFile::kDigestBytes> AssetBundleFile::Sha256(
    std::span<const uint8_t> bytes) {
  std::array<uint8_t, kDigestBytes> digest{};
  unsigned int length = 0;
  if (BundleSha256() == nullptr ||
      EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, BundleSha256(), nullptr) !=
          1 ||
      length != kDigestBytes) {
    throw base::InvalidOperationException("SHA-256 digest failed");
  }
  return digest;
}

std::vector<uint8_t> AssetBundleFile::Write(const BundleFileHeader& header,
                                            const std::vector<BundleFileAsset>& assets) {
  BundleFileBuilder out;
  out.Raw(std::span(reinterpret_cast<const uint8_t*>(kMagic.data()), kMagic.size()));
  out.Text(header.Name);
  out.Text(header.VersionKey);
  out.U32(header.BundleVersion);
  out.Text(header.Platform);
  out.Text(header.Compression);

  // The table is built apart because its size in bytes goes before it in the file.
  BundleFileBuilder table;
  table.U32(static_cast<uint32_t>(assets.size()));
  uint64_t offset = 0;
  for (const auto& asset : assets) {
    table.Text(asset.Url);
    table.U8(static_cast<uint8_t>(asset.Type));
    // Offsets count from the start of the payload: assets of 10 and 5 bytes get offsets 0 and 10,
    // and the payload size is 15.
    table.U64(offset);
    table.U64(asset.Bytes.size());
    offset += asset.Bytes.size();
  }
  out.U32(static_cast<uint32_t>(table.Bytes().size()));
  out.Raw(table.Bytes());
  out.U64(offset);
  for (const auto& asset : assets) out.Raw(asset.Bytes);
  // Taken before the trailer is appended, so it covers exactly the bytes that Read hashes again.
  const auto digest = Sha256(out.Bytes());
  out.Raw(digest);
  return std::move(out.Bytes());
}

// Needs only the file's first bytes, up to the end of the header.
std::optional<BundleFileHeader> AssetBundleFile::ReadHeader(std::span<const uint8_t> bytes) {
  BundleFileCursor cursor(bytes);
  return ReadBundleHeader(cursor);
}

std::optional<BundleFileContents> AssetBundleFile::Read(std::vector<uint8_t> bytes,
                                                        std::string* error) {
  auto fail = [&](const char* reason) -> std::optional<BundleFileContents> {
    if (error) *error = reason;
    return std::nullopt;
  };
  // At least 8 + 32 = 40 bytes, which also keeps the subtraction on the next line from wrapping.
  if (bytes.size() < kMagic.size() + kDigestBytes) return fail("too short");
  const std::span<const uint8_t> body(bytes.data(), bytes.size() - kDigestBytes);
  const auto digest = Sha256(body);
  if (std::memcmp(digest.data(), bytes.data() + body.size(), kDigestBytes) != 0) {
    return fail("digest mismatch");
  }
  BundleFileCursor cursor(body);
  auto header = ReadBundleHeader(cursor);
  if (!header) return fail("bad header");

  const uint32_t tableBytes = cursor.U32();
  if (!cursor.Ok() || tableBytes > kMaxTableBytes || tableBytes > cursor.Left()) {
    return fail("bad table size");
  }
  // The table gets its own cursor over its own bytes, so a bad entry cannot read on into the
  // payload.
  BundleFileCursor table(body.subspan(cursor.Position(), tableBytes));
  cursor.Skip(tableBytes);
  const uint64_t payloadBytes = cursor.U64();
  // Equality rather than a limit: no stray bytes may lie between the payload and the trailer.
  if (!cursor.Ok() || payloadBytes != cursor.Left()) return fail("bad payload size");
  const std::size_t payloadStart = cursor.Position();

  const uint32_t count = table.U32();
  if (!table.Ok() || count > kMaxEntries) return fail("bad table count");
  BundleFileContents contents;
  contents.Header = std::move(*header);
  std::set<std::string> urls;
  for (uint32_t i = 0; i < count; ++i) {
    std::string url = table.Text(kMaxUrlBytes);
    const uint8_t type = table.U8();
    const uint64_t offset = table.U64();
    const uint64_t length = table.U64();
    if (!table.Ok()) return fail("table cut short");
    // Written as a subtraction because offset + length could wrap. With a payload of 100, offset
    // 90 and length 20 fail, as 20 > 10; an empty asset at offset 100 passes.
    if (offset > payloadBytes || length > payloadBytes - offset) {
      return fail("asset outside the payload");
    }
    // Comes before the type check, so a url repeated by an entry of an unknown type also fails the
    // file.
    if (!urls.insert(AsciiLowerCopy(url)).second) return fail("asset url repeated");
    if (!IsKnownAssetType(type)) {
      Console::Warning("Bundle " + contents.Header.Name + ": asset " + url +
                       " of an unknown type skipped");
      // The entry's four fields have been read by now, so the cursor already stands at the next
      // one.
      continue;
    }
    // The offset is rebased from the payload to the whole file, as BytesOf slices the whole file.
    // Being an offset and not a pointer, it stays right when the contents are moved or copied.
    contents.Entries.push_back(BundleFileEntry{std::move(url), static_cast<BundleAssetType>(type),
                                               payloadStart + static_cast<std::size_t>(offset),
                                               static_cast<std::size_t>(length)});
  }
  if (table.Left() != 0) return fail("table has trailing bytes");
  contents.Bytes = std::move(bytes);
  return contents;
}

// The pixel count is not checked here: DecodeBundleImage accepts exactly width * height * 4 bytes,
// so 2x2 needs 16.
std::vector<uint8_t> AssetBundleFile::ImagePayload(uint32_t width, uint32_t height,
                                                   std::span<const uint8_t> rgba) {
  BundleFileBuilder out;
  out.U32(width);
  out.U32(height);
  out.Raw(rgba);
  return std::move(out.Bytes());
}

// The pivot is written even at its default, making the payload 8 bytes longer than a texture's.
// DecodeBundleImage takes that length for sprites alone.
std::vector<uint8_t> AssetBundleFile::SpritePayload(uint32_t width, uint32_t height,
                                                    std::span<const uint8_t> rgba, float pivotX,
                                                    float pivotY) {
  BundleFileBuilder out;
  out.U32(width);
  out.U32(height);
  out.Raw(rgba);
  PutFloat(out, pivotX);
  PutFloat(out, pivotY);
  return std::move(out.Bytes());
}

}  // namespace platform::engine
