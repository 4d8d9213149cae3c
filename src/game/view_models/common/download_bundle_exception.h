#pragma once

// A failed download of asset bundles or sound packages, as loading and scene switching report
// it to the command error service (sources "DownloadBundle", "Warmup", "SoundsDownload",
// "DownloadSoundBundle" while loading, "DownloadSceneBundle" in the game).

#include <string>
#include <utility>

#include "base/exceptions.h"
#include "base/source_location.h"

namespace game {

class DownloadBundleException : public base::Exception {
 public:
  explicit DownloadBundleException(std::string message,
                                   base::SourceLocation where = base::SourceLocation::current())
      : Exception(std::move(message), nullptr, where) {}
};

}  // namespace game
