// libFuzzer target over the bundle file reader. For each input it checks that
//  - the reader either refuses it or hands out entries that lie inside the file;
//  - a file it accepts, written again from its header and assets, reads back to the same header
//    and the same assets;
//  - the asset loads of an accepted file never fail on malformed payloads.
// Seed the corpus with the writer's output (any bundle file the tests or the stand-in write).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/engine/asset_bundle.h"
#include "platform/engine/asset_bundle_file.h"

namespace {

void BundleFuzzCheck(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "bundle fuzz: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using platform::engine::AssetBundleFile;
  std::vector<uint8_t> bytes(data, data + size);
  std::string error;
  auto contents = AssetBundleFile::Read(bytes, &error);
  if (!contents) return 0;
  std::vector<platform::engine::BundleFileAsset> assets;
  for (const auto& entry : contents->Entries) {
    BundleFuzzCheck(entry.Offset <= contents->Bytes.size() &&
                        entry.Length <= contents->Bytes.size() - entry.Offset,
                    "an entry outside the file");
    const auto span = contents->BytesOf(entry);
    assets.push_back({entry.Url, entry.Type, std::vector<uint8_t>(span.begin(), span.end())});
  }
  const auto written = AssetBundleFile::Write(contents->Header, assets);
  auto again = AssetBundleFile::Read(written, &error);
  BundleFuzzCheck(again.has_value(), "a rewritten file does not read");
  BundleFuzzCheck(again->Header == contents->Header, "the header changed");
  BundleFuzzCheck(again->Entries.size() == assets.size(), "the assets changed");
  for (std::size_t i = 0; i < assets.size(); ++i) {
    const auto span = again->BytesOf(again->Entries[i]);
    BundleFuzzCheck(std::vector<uint8_t>(span.begin(), span.end()) == assets[i].Bytes,
                    "an asset's bytes changed");
  }
  auto bundle = platform::engine::AssetBundle::LoadFromContents(std::move(*contents));
  BundleFuzzCheck(bundle != nullptr, "an accepted file does not load");
  for (const auto& name : bundle->GetAllAssetNames()) {
    (void)bundle->LoadText(name);
    (void)bundle->LoadTexture(name);
    (void)bundle->LoadSprite(name);
  }
  bundle->Unload(true);
  return 0;
}
