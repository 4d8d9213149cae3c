#include "plugins/helpdesk/zendesk_state.h"

#include "json/json_main.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(plugins::ZendeskState);

namespace plugins {

ZendeskState ZendeskState::FromStoredText(const std::optional<std::string>& text) {
  ZendeskState state;
  if (text && !text->empty()) json::FromJsonStrInto(*text, state);
  return state;
}

std::string ZendeskState::ToStoredText() const { return json::ToJsonStr(*this); }

}  // namespace plugins
