#pragma once

// The support-ticket part of the composite model, built with the model in its login form: the
// read-only face holds the state, the writable one changes it.

#include "game/models/common/wrapper.h"
#include "game/models/login/login_model.h"

namespace game {

class SupportWrapperReadonly : public Wrapper {
 public:
  explicit SupportWrapperReadonly(const ILoginModelReadonly& model) : _model(&model) {}

 protected:
  const ILoginModelReadonly& Model() const { return *_model; }

 private:
  const ILoginModelReadonly* _model;
};

class SupportWrapper final : public SupportWrapperReadonly {
 public:
  using SupportWrapperReadonly::SupportWrapperReadonly;
};

}  // namespace game
