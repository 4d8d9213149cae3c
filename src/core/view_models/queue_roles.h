#pragma once

// The four roles that view-model members and their view-side twins play towards the two view
// queues. A member has news for its views (IToView) and takes input from them (IFromView<T>); its
// twin raises the views' notice when the news is delivered (IFromViewModel) and queues the views'
// input (IToViewModel<T>). Everything outside the view model holds twins, never members.

#include "base/event_handlers.h"

namespace core {

// The change event that view bindings subscribe to, by token.
class INotifyPropertyChanged {
 public:
  virtual ~INotifyPropertyChanged() = default;
  virtual base::MulticastEvent<>& OnChange() = 0;
};

// A twin, notice side: ToViewQueue::Dispatch calls Pull, which raises OnChange.
class IFromViewModel : public virtual INotifyPropertyChanged {
 public:
  virtual void Pull() = 0;
};

// A member: "views, re-read me"; queues its twin in ToViewQueue.
class IToView {
 public:
  virtual ~IToView() = default;
  virtual void Push() = 0;
};

// A member: ToViewModelQueue::Dispatch delivers the views' input through Pull.
template <class T>
class IFromView {
 public:
  virtual ~IFromView() = default;
  virtual void Pull(const T& value) = 0;
};

// A twin, input side.
template <class T>
class IToViewModel {
 public:
  virtual ~IToViewModel() = default;
  // Queues (this twin, value) in ToViewModelQueue; the member sees it at the next dispatch.
  virtual void Push(T value) = 0;
  // The member; nullptr once it is destroyed.
  virtual IFromView<T>* Member() const noexcept = 0;
};

// Marks the types that views can bind to as members; the kind is told by dynamic_cast.
class IViewModelMember {
 public:
  virtual ~IViewModelMember() = default;
};

// The argument of a parameterless command's input: every press is the same input.
struct NoArg {
  friend bool operator==(NoArg, NoArg) = default;
};

}  // namespace core
