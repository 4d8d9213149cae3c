#pragma once

// The forced login of the developers' tools, from an owner-only file of the data folder
// ("force-login": lines "ClusterId=N", "UserId=N", "AuthKey=TEXT"). Read only in developer
// builds; the key is a secret and never reaches a log or a status line.

#include <filesystem>
#include <optional>
#include <string>

#include "game/models/login/force_login.h"

namespace apps {

// Empty with `problem` set when the file is missing, readable by others than its owner, or
// malformed; the problem text never holds the file's content.
std::optional<game::ForceLogin> ReadForceLoginFile(const std::filesystem::path& path,
                                                   std::string& problem);

}  // namespace apps
