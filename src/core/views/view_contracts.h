#pragma once

// What bindings, views and data contexts know of each other: a view holds a data context with a
// view model; a data context binds and unbinds every binding below its view.

#include "core/view_models/view_model.h"

namespace core {

class IDataContext {
 public:
  virtual ~IDataContext() = default;
  virtual bool IsBinded() const = 0;
  // None before a view model is set.
  virtual IViewModel* ViewModel() const = 0;
};

// An engine component that holds a view model for a piece of screen.
class IView {
 public:
  virtual ~IView() = default;
  // None before the view has one.
  virtual IDataContext* DataContext() const = 0;
};

// A view whose own type fixes the class of the view model it makes (View<TViewModel>,
// Window<TViewModel>): what its bindings may name is known before it has a view model.
class ITypedView {
 public:
  virtual ~ITypedView() = default;
  // The description of that class; null when the class is not a ViewModel.
  virtual const ViewModelDescription* ViewModelType() const = 0;
};

// Bound and unbound by data contexts and loaders of bound content; both safe to call repeatedly.
class IBinding {
 public:
  virtual ~IBinding() = default;
  virtual void Bind() = 0;
  virtual void Unbind() = 0;
};

}  // namespace core
