/*
 * Builds a folder of generated asset bundles and a sound package, describes the bundles in a
 * manifest, and serves the files over HTTP with support for resumed downloads. The constructor
 * compares a stamp file with CdnDescription, runs Build when they differ, and then makes the
 * manifest, which needs the built files for sizes and digests. CdnBundles is the one list behind
 * description, bundle files and manifest, so they stay in step. With a writer, files may still be
 * queued when they are needed; ReadFile therefore asks the writer before the disk.
 */
#include "apps/local_server/cdn.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <system_error>

#include "apps/local_server/player_state.h"
#include "apps/local_server/raw_json.h"
#include "apps/local_server/scene_rules.h"
#include "apps/local_server/static_set.h"
#include "base/files.h"
#include "bundles/bundle_manifest.h"
#include "json/json_main.h"
#include "platform/engine/asset_bundle_file.h"

namespace local_server {
namespace {

constexpr std::string_view kStampName = "description";

struct CdnAsset {
  std::string path;  // inside the bundle, after its BundlePath
  platform::engine::BundleAssetType type;
};

struct CdnBundle {
  std::string name;
  uint32_t version;
  bool required;
  bundles::DownloadPriority priority;
  std::vector<std::string> dependencies;
  std::vector<CdnAsset> assets;
};

// The scene names of the stand-in's world: those of a new player's scenes, then those the scene
// rules give the scenes they make (each PvE scene type entered once on a scratch copy of that
// data); each name once, in the order found.
std::vector<std::string> CdnWorldSceneFileIds() {
  // Fixed inputs, so that each start probes the same data and a description written earlier can
  // match.
  constexpr int64_t kProbeAccount = 1;
  constexpr int64_t kProbeTime = 1798455600000;  // on the 100 ms grid
  const PlayerState fresh = NewPlayerState(kProbeAccount, kProbeTime);
  std::vector<std::string> names;
  const auto add = [&](const Scene& scene) {
    const std::string& name = scene.Template.FileId;
    // The names go into bundle names and folder paths, so an empty one is left out, and a repeated
    // one would describe the same file twice.
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) {
      names.push_back(name);
    }
  };
  add(fresh.Scenes.Sector);
  if (fresh.Scenes.Wizard) add(*fresh.Scenes.Wizard);
  if (fresh.Scenes.Pvp) add(*fresh.Scenes.Pvp);
  for (const Scene& scene : fresh.Scenes.PveScenes) add(scene);
  for (const SceneTypeRow& type : Rows().Scene.Scenes) {
    if (!type.PveInfo) continue;
    // A fresh copy for each type, so that entering one scene does not affect whether the next can
    // be entered.
    PlayerState probe = fresh;
    try {
      ApplySceneCommand(probe, kProbeAccount, "Scene.Admin.SwitchScene",
                        RawJson{"{\"s\":" + std::to_string(type.Id) + "}"}, kProbeTime);
    } catch (const std::exception&) {
      continue;  // a type the rules do not enter makes no scene
    }
    if (const Scene* entered = probe.CurrentScene(kProbeAccount)) add(*entered);
  }
  return names;
}

const std::vector<CdnBundle>& CdnBundles() {
  using platform::engine::BundleAssetType;
  // Made once, on first use: the scene probing runs a single time, and the references handed out
  // stay valid.
  static const std::vector<CdnBundle> bundles = [] {
    std::vector<CdnBundle> all = {
        {"ui_common",
         1,
         true,
         bundles::DownloadPriority::High,
         {},
         {{"atlas.png", BundleAssetType::Sprite}, {"strings.txt", BundleAssetType::Text}}},
        {"ui_icons",
         1,
         true,
         bundles::DownloadPriority::Regular,
         {"ui_common"},
         {{"icons/coin.png", BundleAssetType::Sprite},
          {"icons/gem.png", BundleAssetType::Sprite},
          {"icons/wood.png", BundleAssetType::Sprite}}},
        {"extras",
         1,
         false,
         bundles::DownloadPriority::Low,
         {},
         {{"notes.txt", BundleAssetType::Text}}},
    };
    // A scene's bundle is not required: the location's navigation downloads it when the player
    // goes there.
    for (const std::string& name : CdnWorldSceneFileIds()) {
      // Inserting before the last element keeps extras at the end: scenes A and B give ui_common,
      // ui_icons, A, B, extras. The order matters because CdnDescription lists the bundles in it.
      all.insert(all.end() - 1, CdnBundle{name,
                                          1,
                                          false,
                                          bundles::DownloadPriority::Regular,
                                          {},
                                          {{name + ".scene", BundleAssetType::Scene}}});
    }
    return all;
  }();
  return bundles;
}

// What the built folder must match: the description's version and every bundle's name and
// version, so a changed world's scenes rebuild it.
std::string CdnDescription() {
  // Assets and their bytes are not part of the text, so a change to what a bundle holds needs a
  // new bundle version or kDescriptionVersion to replace the built files.
  std::string text = std::to_string(Cdn::kDescriptionVersion) + "\n";
  for (const auto& bundle : CdnBundles()) {
    text += bundle.name + " " + std::to_string(bundle.version) + "\n";
  }
  return text;
}

std::string CdnBundlePath(const CdnBundle& bundle) { return "assets/bundles/" + bundle.name; }

std::string CdnRelativePath(const CdnBundle& bundle) {
  // Version 1 of ui_icons gives cdn/ui_icons/, the version key, /1/Linux-ETC2/, then ui_icons_
  // with the key again and .bundle. The path below the folder is also the request path, so Serve
  // needs no table.
  return "cdn/" + bundle.name + "/" + std::string(Cdn::kVersionKey) + "/" +
         std::to_string(bundle.version) + "/Linux-ETC2/" + bundle.name + "_" +
         std::string(Cdn::kVersionKey) + ".bundle";
}

std::string CdnHex(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (uint8_t b : bytes) {
    text.push_back(kDigits[b >> 4]);
    text.push_back(kDigits[b & 0xF]);
  }
  return text;
}

std::vector<uint8_t> CdnBundleFile(const CdnBundle& bundle) {
  std::vector<platform::engine::BundleFileAsset> assets;
  for (const auto& asset : bundle.assets) {
    const std::string url = CdnBundlePath(bundle) + "/" + asset.path;
    std::vector<uint8_t> bytes;
    if (asset.type == platform::engine::BundleAssetType::Sprite) {
      // A 32 by 32 image of 4 bytes a pixel, 4096 bytes, all set to the length of the asset's
      // path. For assets/bundles/ui_common/atlas.png that is 34, so the pixels are the same in
      // each build.
      const std::vector<uint8_t> rgba(32 * 32 * 4, static_cast<uint8_t>(url.size()));
      bytes = platform::engine::AssetBundleFile::SpritePayload(32, 32, rgba, 0.5f, 0.5f);
    } else if (asset.type == platform::engine::BundleAssetType::Scene) {
      // A scene description with one root named after the scene.
      const std::string text = R"({ "roots": [ { "name": ")" + bundle.name + R"(" } ] })";
      bytes.assign(text.begin(), text.end());
    } else {
      const std::string text = "The stand-in's " + asset.path + " of " + bundle.name + ".\n";
      bytes.assign(text.begin(), text.end());
    }
    assets.push_back({url, asset.type, std::move(bytes)});
  }
  platform::engine::BundleFileHeader header;
  header.Name = bundle.name;
  header.VersionKey = std::string(Cdn::kVersionKey);
  header.BundleVersion = bundle.version;
  return platform::engine::AssetBundleFile::Write(header, assets);
}

std::optional<std::vector<uint8_t>> CdnReadFile(const std::filesystem::path& path) {
  std::error_code error;
  // symlink_status does not follow a link, so a link in the file's place is answered as no file,
  // like a folder or a missing path.
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error))) {
    return std::nullopt;
  }
  try {
    return base::ReadFile(path, std::size_t{1} << 30);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Creates the missing folders of `folder` below `root`, owner-only as the data folder's are.
void CdnMakeFolders(const std::filesystem::path& root, const std::filesystem::path& folder) {
  std::filesystem::path at = root;
  for (const auto& part : std::filesystem::relative(folder, root)) {
    at /= part;
    // create_directory returns false for a folder that exists, so only new ones get their
    // permissions set. Going down one part at a time gives each new level the same rights.
    if (std::filesystem::create_directory(at)) {
      std::filesystem::permissions(at, std::filesystem::perms::owner_all);
    }
  }
}

// Checks one part of a request path. Refusing ".", ".." and characters such as % and backslash
// keeps the joined path below the folder it starts from.
bool IsCdnSegment(std::string_view segment) {
  if (segment.empty() || segment == "." || segment == "..") return false;
  for (char c : segment) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// A few KB of fixed bytes: the stand-in's audio engine never reads them.
std::vector<uint8_t> CdnSoundPackageFile() {
  std::vector<uint8_t> bytes(4096);
  // The values wrap at 256: byte 0 is 7, byte 1 is 38 and byte 9 is 30, from 286.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 31 + 7);
  return bytes;
}

std::string CdnSoundPackagePath() {
  const std::string name(Cdn::kSoundPackageName);
  return "sounds/" + name + "/Linux/" + name + "_" + std::string(Cdn::kSoundPackageVersion) +
         ".pck";
}

}  // namespace

Cdn::Cdn(const std::filesystem::path& dataFolder) : Cdn(dataFolder, nullptr) {}

Cdn::Cdn(const std::filesystem::path& dataFolder, std::shared_ptr<base::FileWriter> writer)
    : _folder(dataFolder / kFolderName), _writer(std::move(writer)) {
  const auto stamp = ReadFile(_folder / kStampName);
  if (!stamp || std::string(stamp->begin(), stamp->end()) != CdnDescription()) {
    Build();
  }
  _manifestText = MakeManifest();
  _manifestHash = CdnHex(platform::engine::AssetBundleFile::Sha256(base::BytesOf(_manifestText)));
}

void Cdn::Build() const {
  std::error_code error;
  std::filesystem::remove_all(_folder / "cdn", error);
  std::filesystem::remove_all(_folder / "sounds", error);
  const auto root = _folder.parent_path();
  CdnMakeFolders(root, _folder);
  if (!_writer) {
    for (const auto& bundle : CdnBundles()) {
      const auto path = _folder / CdnRelativePath(bundle);
      CdnMakeFolders(root, path.parent_path());
      base::WriteFileReplacing(path, CdnBundleFile(bundle));
    }
    const auto soundPath = _folder / CdnSoundPackagePath();
    CdnMakeFolders(root, soundPath.parent_path());
    base::WriteFileReplacing(soundPath, CdnSoundPackageFile());
    // Written last, so that a build that throws earlier leaves no matching stamp behind.
    base::WriteFileReplacing(_folder / kStampName, base::BytesOf(CdnDescription()));
    return;
  }
  // The description marks a whole set: it is written on the writer's sequence once the last file
  // has landed, and only when none of them failed (the writes' reports run in their order).
  auto failed = std::make_shared<bool>(false);
  // Makes the folders at once but leaves the file to the writer. Just the last call passes a
  // stamp, as its report runs after those of the bundles.
  const auto queue = [&](const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                         const std::optional<std::filesystem::path>& stamp) {
    CdnMakeFolders(root, path.parent_path());
    // The callback can run after Build has returned, so it holds failed and stamp by value; the
    // shared flag is the one thing the reports have in common.
    _writer->Replace(path, std::string(bytes.begin(), bytes.end()), /*moveAside=*/false,
                     [failed, stamp](const base::FileWriter::Outcome& outcome) {
                       if (outcome.error) *failed = true;
                       if (!stamp || *failed) return;
                       try {
                         base::WriteFileReplacing(*stamp, base::BytesOf(CdnDescription()));
                       } catch (...) {
                         // Without it the next start builds the set again.
                       }
                     });
  };
  for (const auto& bundle : CdnBundles()) {
    queue(_folder / CdnRelativePath(bundle), CdnBundleFile(bundle), std::nullopt);
  }
  queue(_folder / CdnSoundPackagePath(), CdnSoundPackageFile(), _folder / kStampName);
}

std::optional<std::vector<uint8_t>> Cdn::ReadFile(const std::filesystem::path& path) const {
  if (_writer) {
    // A queued write is newer than the disk, so its content wins. A pending entry without content
    // counts as no file.
    if (auto pending = _writer->Pending(path)) {
      if (!*pending) return std::nullopt;
      return std::vector<uint8_t>((*pending)->begin(), (*pending)->end());
    }
  }
  return CdnReadFile(path);
}

std::string Cdn::MakeManifest() const {
  bundles::BundleManifest manifest;
  for (const auto& bundle : CdnBundles()) {
    bundles::BundleEntry entry;
    entry.Name = bundle.name;
    entry.IsRequired = bundle.required;
    entry.DownloadPriority = bundle.priority;
    const auto file = ReadFile(_folder / CdnRelativePath(bundle));
    // A file that cannot be read gets size -1 and no digest, and its entry stays in the manifest.
    entry.Size = file ? static_cast<int64_t>(file->size()) : -1;
    bundles::BundleClientVersionInfo build;
    build.BundleVersion = static_cast<int32_t>(bundle.version);
    for (const auto& asset : bundle.assets) build.Assets.push_back(asset.path);
    build.Dependencies = bundle.dependencies;
    build.BundlePath = CdnBundlePath(bundle);
    // The build's digest: its file's trailer.
    if (file && file->size() >= platform::engine::AssetBundleFile::kDigestBytes) {
      build.Digest = CdnHex(
          std::span<const uint8_t>(*file).last(platform::engine::AssetBundleFile::kDigestBytes));
    }
    entry.InfoByClientVersion.Set(std::string(kVersionKey), std::move(build));
    manifest.BundlesByName.Set(bundle.name, std::move(entry));
  }
  return json::ToJsonStr(manifest);
}

Cdn::Reply Cdn::Serve(std::string_view method, std::string_view path,
                      const std::optional<std::string>& range,
                      const std::optional<std::string>& ifRange) const {
  // A HEAD reply is the GET reply without its body, which the HTTP layer drops.
  (void)method;
  Reply reply;
  const auto notFound = [&] {
    reply.status = 404;
    reply.headers = {{"Content-Type", "text/plain"}};
    reply.body = "Not Found";
    return reply;
  };
  if (!path.starts_with(kPathPrefix) && !path.starts_with(kSoundsPathPrefix)) return notFound();
  std::string_view rest = path.substr(1);  // "cdn/..." or "sounds/..."
  std::filesystem::path file = _folder;
  while (!rest.empty()) {
    // Takes the path apart at the slashes: cdn/a/b gives cdn, a and b, each checked before it is
    // joined. An empty part, as in a//b, is refused, and so is a slash at the end.
    const auto slash = rest.find('/');
    const auto segment = rest.substr(0, slash);
    if (!IsCdnSegment(segment)) return notFound();
    file /= std::string(segment);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (slash != std::string_view::npos && rest.empty()) return notFound();
  }
  const auto bytes = ReadFile(file);
  if (!bytes) return notFound();
  // A tag made from the content changes when the file changes, which is what lets the ifRange test
  // below tell whether a download can be resumed. The file is read and hashed again for each
  // request.
  const std::string etag = "\"" + CdnHex(platform::engine::AssetBundleFile::Sha256(*bytes)) + "\"";
  reply.headers = {{"Content-Type", "application/octet-stream"}, {"ETag", etag}};
  std::size_t start = 0;
  reply.status = 200;
  // Only the form "bytes=N-" is taken; "bytes=0-99" or a tag in ifRange that differs gets the
  // whole file with 200.
  if (range && range->starts_with("bytes=") && range->ends_with("-") &&
      (!ifRange || *ifRange == etag)) {
    // Removes the 6 characters of "bytes=" and the final dash: "bytes=100-" has 10 characters, and
    // 3 from position 6 are "100".
    const std::string digits = range->substr(6, range->size() - 7);
    std::size_t offset = 0;
    const auto [last, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), offset);
    if (!digits.empty() && error == std::errc() && last == digits.data() + digits.size()) {
      // Offsets run from 0 to size - 1; for 300 bytes, 300 gives 416 and 100 gives 206 with "bytes
      // 100-299/300" and a body of 200 bytes. This also keeps the subtraction below from going
      // under zero.
      if (offset >= bytes->size()) {
        reply.status = 416;
        reply.headers = {{"Content-Range", "bytes */" + std::to_string(bytes->size())}};
        return reply;
      }
      reply.status = 206;
      start = offset;
      reply.headers.emplace_back("Content-Range", "bytes " + std::to_string(offset) + "-" +
                                                      std::to_string(bytes->size() - 1) + "/" +
                                                      std::to_string(bytes->size()));
    }
  }
  reply.body.assign(reinterpret_cast<const char*>(bytes->data()) + start, bytes->size() - start);
  return reply;
}

}  // namespace local_server
