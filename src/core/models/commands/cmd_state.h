#pragma once

#include <cstdint>
#include <string_view>

namespace core {

// Where a command is in its run, as its notifier sees it.
enum class CmdState : int32_t { Inactive = 0, Active = 1, Finishing = 2 };

// "Inactive", "Active" or "Finishing".
std::string_view ToString(CmdState state) noexcept;

}  // namespace core
