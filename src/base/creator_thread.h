#pragma once

// The thread that made an object, for objects that only that thread may call.

#include <thread>

namespace base {

class CreatorThread {
 public:
  // Returns on the thread that made this; on any other throws InvalidOperationException "Method
  // must be called on Main Thread" (the objects that hold one are made on the main thread).
  void Check() const;

 private:
  std::thread::id _id = std::this_thread::get_id();
};

}  // namespace base
