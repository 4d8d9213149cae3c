/*
 * Waits for a condition by blocking in poll until inotify reports a change in the tree, then
 * asking again. The constructor opens the handle and watches the folders present, and WaitFor adds
 * watches for folders made later. The destructor closes the handle, which ends the watches.
 */
#include "support/file_tree_watch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdint>
#include <system_error>
#include <utility>

namespace test_support {
namespace {

constexpr uint32_t kTreeChanges =
    IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO | IN_ATTRIB | IN_DELETE;

}  // namespace

FileTreeWatch::FileTreeWatch(std::filesystem::path root)
    : _root(std::move(root)), _fd(inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
  WatchTree();
}

FileTreeWatch::~FileTreeWatch() {
  if (_fd >= 0) close(_fd);
}

void FileTreeWatch::WatchTree() {
  if (_fd < 0) return;
  inotify_add_watch(_fd, _root.c_str(), kTreeChanges);
  std::error_code error;
  for (std::filesystem::recursive_directory_iterator it(_root, error), end; !error && it != end;
       it.increment(error)) {
    if (it->is_directory(error)) inotify_add_watch(_fd, it->path().c_str(), kTreeChanges);
  }
}

bool FileTreeWatch::WaitFor(const std::function<bool()>& holds, std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  while (!holds()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (_fd < 0 || left.count() <= 0) return false;
    pollfd ready{_fd, POLLIN, 0};
    // A timeout or an interrupted poll goes back to the loop, so the condition is asked once more
    // before the deadline gives false.
    if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
    alignas(inotify_event) char events[4096];
    bool folderMade = false;
    // The handle is non-blocking, so reading goes on until nothing is left and a burst of changes
    // costs one check.
    for (ssize_t n = read(_fd, events, sizeof events); n > 0;
         n = read(_fd, events, sizeof events)) {
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        folderMade = folderMade || (event->mask & (IN_CREATE | IN_ISDIR)) == (IN_CREATE | IN_ISDIR);
        // Each record is followed by `len` bytes of name, so the step differs between events.
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    // A folder made below: it and what was made in it before its watch are watched now.
    if (folderMade) WatchTree();
  }
  return true;
}

}  // namespace test_support
