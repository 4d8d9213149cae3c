#pragma once

// The settings form benchmark's world growth, compiled apart from the benchmark's unit so that
// the scene wrappers compile on their own.

#include <cstdint>

namespace game {
class CompositeModel;
}  // namespace game

namespace game::bench {

// Copies of the current scene's first bench added beside it until it holds `benches`; nothing
// without a bench. Under the model's edit guard.
void AddBenchCopies(CompositeModel& model, int32_t benches);

}  // namespace game::bench
