#pragma once

// The help-desk SDK's install id: 32 hex digits from the system's random source, made on first
// use and kept in "helpdesk-sdk.json" of the data folder ({"installId": "..."}), owner-only,
// written through a temporary file. It is a credential: it never reaches a log line, a message
// or the screen.

#include <filesystem>
#include <string>

namespace platform::helpdesk {

inline constexpr const char* kInstallIdFileName = "helpdesk-sdk.json";

// The kept id, or a new one written to the folder. A file that cannot be read as one is moved
// aside ("helpdesk-sdk.json.unreadable"), never overwritten; a file others may read is made
// owner-only. A folder that cannot be written is base::IOException.
std::string LoadOrCreateInstallId(const std::filesystem::path& dataFolder);

}  // namespace platform::helpdesk
