#pragma once

// Waits for a condition on files another process writes under a folder, woken by the kernel's
// change notices (inotify) on the folder and every folder made below it, never by sleeping. Real
// I/O: the wait is bounded.
//
//   test_support::FileTreeWatch watch(dataFolder);
//   ASSERT_TRUE(watch.WaitFor([&] { return PartSize() == 5000; }, std::chrono::seconds(10)));

#include <chrono>
#include <filesystem>
#include <functional>

namespace test_support {

class FileTreeWatch {
 public:
  explicit FileTreeWatch(std::filesystem::path root);
  ~FileTreeWatch();
  FileTreeWatch(const FileTreeWatch&) = delete;
  FileTreeWatch& operator=(const FileTreeWatch&) = delete;

  // True once `holds` does: asked at once, then after each batch of changes below the folder,
  // until `timeout` has passed.
  bool WaitFor(const std::function<bool()>& holds, std::chrono::milliseconds timeout);

 private:
  // Watches the folder and every folder below it (a folder watched already keeps its watch).
  void WatchTree();

  std::filesystem::path _root;
  int _fd;
};

}  // namespace test_support
