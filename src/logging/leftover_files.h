#pragma once

// The lines of a store that removed, when it opened, the temporary files of its unfinished
// writes (base::RemoveLeftoverTemporaryFiles): the file's name, never its content.

#include "base/files.h"
#include "logging/log.h"

namespace logging {

inline void LogLeftoverRemoval(ILog& log, const base::LeftoverFile& leftover) {
  if (!leftover.error) {
    log.InfoFormat("Deleted a temporary file of an unfinished write: {0}",
                   leftover.path.filename().string());
    return;
  }
  log.WarnFormat("Unable to delete a temporary file of an unfinished write: {0} ({1})",
                 leftover.path.string(), leftover.error.message());
}

}  // namespace logging
