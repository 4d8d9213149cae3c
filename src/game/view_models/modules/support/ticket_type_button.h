#pragma once

// One ticket-type button of the new-ticket form: an option of the help-desk form's drop-down
// field. It tells its callback when pressed, or when set up as selected. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/view_model.h"
#include "plugins/helpdesk/ticket_form.h"

namespace game {

class ITicketType {
 public:
  virtual ~ITicketType() = default;
  virtual bool Selected() const = 0;
  virtual void SetSelected(bool value) = 0;
  virtual int64_t TicketId() const = 0;
  virtual std::string Name() const = 0;
};

struct TicketTypeButtonData {
  bool Select = false;
  std::function<void(const std::shared_ptr<ITicketType>&)> OnClick;
  plugins::TicketFieldOption TicketField;
};

class TicketTypeButton final : public core::RootSimpleViewModel,
                               public ITicketType,
                               public core::ISettableViewModel<TicketTypeButtonData> {
 public:
  using SettableData = TicketTypeButtonData;

  core::BoolProperty IsSelected;
  core::StringProperty TypeName;

  VIEW_MODEL(TicketTypeButton, core::RootSimpleViewModel, VM_FIELD(IsSelected), VM_FIELD(TypeName),
             VM_COMMAND(OnSelect))

  // Takes the option and the callback, shows the option's name, and selects itself when the
  // data says so.
  void Set(const SettableData& data) override;
  // The callback with this button; nothing without one.
  void OnSelect();

  bool Selected() const override { return IsSelected.Value(); }
  void SetSelected(bool value) override { IsSelected.Set(value); }
  int64_t TicketId() const override { return _field.Id; }
  std::string Name() const override { return TypeName.Value().value_or(""); }

 private:
  plugins::TicketFieldOption _field;
  std::function<void(const std::shared_ptr<ITicketType>&)> _callback;
};

}  // namespace game
