#include "platform/engine/profiler.h"

#include <map>
#include <mutex>

namespace platform::engine {

namespace {

struct ThreadProfilingTable {
  std::mutex mutex;
  std::map<std::thread::id, int> ended;
};

ThreadProfilingTable& TheThreadProfiling() {
  static auto* table = new ThreadProfilingTable();  // used until exit
  return *table;
}

}  // namespace

void ThreadProfiling::EndThreadProfiling() {
  auto& table = TheThreadProfiling();
  std::lock_guard lock(table.mutex);
  ++table.ended[std::this_thread::get_id()];
}

int ThreadProfiling::EndedCount(std::thread::id thread) {
  auto& table = TheThreadProfiling();
  std::lock_guard lock(table.mutex);
  const auto found = table.ended.find(thread);
  return found == table.ended.end() ? 0 : found->second;
}

void ThreadProfiling::ResetForTesting() {
  auto& table = TheThreadProfiling();
  std::lock_guard lock(table.mutex);
  table.ended.clear();
}

}  // namespace platform::engine
