#pragma once

#include <deque>
#include <mutex>
#include <utility>

namespace json {

// A first-in first-out queue behind one lock (the pool of free text chunks). Each call holds the
// lock for one queue step.
template <class TValue>
class ConcurrentQueueCustom {
 public:
  bool Enqueue(TValue value) {
    std::lock_guard lock(_lock);
    _queue.push_back(std::move(value));
    return true;
  }

  // Removes and gives the oldest value and true; a default value and false when empty.
  bool TryDequeue(TValue& value) {
    std::unique_lock lock(_lock);
    if (_queue.empty()) {
      lock.unlock();
      value = TValue();
      return false;
    }
    TValue front = std::move(_queue.front());
    _queue.pop_front();
    lock.unlock();
    value = std::move(front);
    return true;
  }

 private:
  std::mutex _lock;
  std::deque<TValue> _queue;
};

}  // namespace json
