#pragma once

// The stand-in's bundle CDN: a bundle set kept in "local-cdn/" of the data folder (the two UI
// bundles, one scene bundle named after each scene of the world holding its scene description,
// and the extras), built at start with the engine's bundle writer when missing or older than the
// built-in description, each file at its exact address path "cdn/<name>/<version key>/<bundle
// version>/Linux-ETC2/<name>_<version key>.bundle"; the manifest in the client's JSON form with the
// files' real sizes and digests (their trailers), and its hash (the lower-case hex SHA-256 of the
// text). Serve answers GET and HEAD of a path under "/cdn/" with the file, a Range "bytes=n-" with
// 206 and its Content-Range (416 past the end), an ETag (the file's SHA-256) honoured by If-Range;
// names outside the folder,
// "." and "..", and anything not a plain file give 404. The sound packages lie beside the bundles
// at "sounds/<name>/Linux/<name>_<version>.pck" and are served the same way under "/sounds/".
// Thread-safe after construction.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/file_writer.h"

namespace local_server {

class Cdn {
 public:
  static constexpr std::string_view kFolderName = "local-cdn";
  static constexpr std::string_view kVersionKey = "1.89.0";
  static constexpr std::string_view kPathPrefix = "/cdn/";
  static constexpr std::string_view kSoundsPathPrefix = "/sounds/";
  // The one sound package and its version.
  static constexpr std::string_view kSoundPackageName = "ambient";
  static constexpr std::string_view kSoundPackageVersion = "1.89";
  // Raised whenever the built-in set changes, so older folders are built again.
  static constexpr int kDescriptionVersion = 3;

  // Builds the set under `dataFolder`/local-cdn when needed, at the call.
  explicit Cdn(const std::filesystem::path& dataFolder);
  // As above, the build's files queued on `writer` (the description last, and only once every
  // file before it is on the disk): the set is served at once from what is queued, and a build
  // that failed is made again at the next start.
  Cdn(const std::filesystem::path& dataFolder, std::shared_ptr<base::FileWriter> writer);

  const std::filesystem::path& Folder() const noexcept { return _folder; }
  const std::string& ManifestText() const noexcept { return _manifestText; }
  const std::string& ManifestHash() const noexcept { return _manifestHash; }

  struct Reply {
    int status = 404;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;  // also for HEAD: the HTTP layer sends its length and drops it
  };
  // `path` is the request's path ("/cdn/ui_icons/...", "/sounds/ambient/...").
  Reply Serve(std::string_view method, std::string_view path,
              const std::optional<std::string>& range,
              const std::optional<std::string>& ifRange) const;

 private:
  void Build() const;
  std::string MakeManifest() const;
  // The file's bytes, as queued when a write of it is pending; none when it is not there.
  std::optional<std::vector<uint8_t>> ReadFile(const std::filesystem::path& path) const;

  std::filesystem::path _folder;
  std::shared_ptr<base::FileWriter> _writer;  // none: the build writes at the call
  std::string _manifestText;
  std::string _manifestHash;
};

}  // namespace local_server
