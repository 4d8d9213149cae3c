/*
 * Implements the engine's profiler interface; stopping is its one forwarding call.
 */
#include "game/views/common/profiler.h"

namespace game {

void Profiler::Start(std::string_view, std::string_view) {}

void Profiler::Stop() { platform::engine::ThreadProfiling::EndThreadProfiling(); }

}  // namespace game
