#pragma once

#include <string>
#include <vector>

namespace game::test {

// What the stand-ins were asked, in order, one line a call.
using CallLog = std::vector<std::string>;

}  // namespace game::test
