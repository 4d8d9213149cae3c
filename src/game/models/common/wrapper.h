#pragma once

// The tree node every model wrapper derives from: it owns child wrappers, pauses and resumes as a
// tree (parent first, children in the order they were added) and is disposed once.
//
// Injection: the handle `ServiceHandle()` is built before any subclass member, so a subclass
// pulls in its member initialisers, before its constructor body runs, and registers each field
// with the handle:
//
//   core::Dep<IAutoRefresh> _autoRefresh{ServiceHandle(), /*required=*/true};
//
// Dispose runs ReleaseManaged() (subclasses save and unsubscribe there, calling their base),
// disposes the children in order, empties the child list and empties every field pulled through
// the handle. Dispose and ReleaseManaged may throw, so destructors never call them: whoever
// builds a wrapper disposes it. Used under the composite model's guards, one thread at a time.

#include <memory>
#include <vector>

#include "core/app/services.h"

namespace game {

class IWrapper {
 public:
  virtual ~IWrapper() = default;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  virtual void Dispose() = 0;
};

class Wrapper : public IWrapper, public std::enable_shared_from_this<Wrapper> {
 public:
  Wrapper(const Wrapper&) = delete;
  Wrapper& operator=(const Wrapper&) = delete;

  // OnPause() (OnResume()), then every child in list order. A throwing child stops the walk.
  void Pause() override;
  void Resume() override;
  // Once: ReleaseManaged(), the children in order, then the pulled fields are emptied.
  void Dispose() final;
  bool IsDisposed() const noexcept { return _disposed; }

  // Appends a child; it pauses, resumes and is disposed with this wrapper.
  template <class T>
  std::shared_ptr<T> Add(std::shared_ptr<T> child) {
    _children.push_back(child);
    return child;
  }
  // Takes the child out of the tree; nothing when it is not a child.
  void Remove(const IWrapper& child);

 protected:
  Wrapper() = default;

  core::Services& ServiceHandle() noexcept { return _services; }

  virtual void OnPause() {}
  virtual void OnResume() {}
  virtual void ReleaseManaged() {}

 private:
  core::Services _services{
      /*resetFieldsEnabled=*/true};  // first: subclasses' fields pull through it
  std::vector<std::shared_ptr<IWrapper>> _children;
  bool _disposed = false;
};

}  // namespace game
