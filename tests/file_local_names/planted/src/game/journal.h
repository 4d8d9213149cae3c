#pragma once

namespace game {
class Journal {};
}  // namespace game
