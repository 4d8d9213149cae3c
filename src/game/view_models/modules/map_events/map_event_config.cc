/*
 * Looks up the text keys and picture path of an event scene type in a fixed table. MapEventRow
 * builds each entry through the chained setters, MapEventRows holds the finished table, and
 * MapEventConfig::Get hands out copies of its entries.
 */
#include "game/view_models/modules/map_events/map_event_config.h"

#include <map>
#include <utility>

namespace game {

// Like the other setters, takes its string by value and moves it into the field, then returns the
// same object so that calls can be chained.
MapEventConfiguration& MapEventConfiguration::Title(std::string key) {
  TitleKey = std::move(key);
  return *this;
}

MapEventConfiguration& MapEventConfiguration::Description(std::string key) {
  DescriptionKey = std::move(key);
  return *this;
}

MapEventConfiguration& MapEventConfiguration::ShortDescription(std::string key) {
  ShortDescriptionKey = std::move(key);
  return *this;
}

MapEventConfiguration& MapEventConfiguration::Bundle(std::string path) {
  BundleUrl = std::move(path);
  return *this;
}

namespace {

MapEventConfiguration MapEventRow(const char* title, const char* description,
                                  const char* shortDescription, const char* bundle) {
  // The chain runs on a temporary and ends in a reference to it. Returning by value copies the
  // object before that temporary is destroyed; returning a reference would leave it dangling.
  return MapEventConfiguration()
      .Title(title)
      .Description(description)
      .ShortDescription(shortDescription)
      .Bundle(bundle);
}

const std::map<SceneTypeId, MapEventConfiguration>& MapEventRows() {
  // Built by the lambda on the first call only; later calls get the same constant map.
  static const std::map<SceneTypeId, MapEventConfiguration> rows = [] {
    // One configuration shared by both caravan types, so a change here affects the two entries
    // alike.
    const MapEventConfiguration caravan =
        MapEventRow("l10n:map-events-form/caravan-event#title",
                    "l10n:map-events-form/caravan-event#description",
                    "l10n:map-events-popup/caravan-event#description", "Loading/Caravan");
    // Each type may appear once, since a map ignores a repeated key. The Christmas entry uses its
    // description key for the short description too, so both fields hold the same text key.
    return std::map<SceneTypeId, MapEventConfiguration>{
        {SceneTypeId::AmbushedCaravanA1, caravan},
        {SceneTypeId::AmbushedCaravanA2, caravan},
        {SceneTypeId::Adventure1Main,
         MapEventRow("l10n:map-events-form/adventure1-event#title",
                     "l10n:map-events-form/adventure1-event#description",
                     "l10n:map-event-popup/adventure1-short-description#description",
                     "Loading/902")},
        {SceneTypeId::Adventure2Main,
         MapEventRow("l10n:map-events-form/adventure2-event#title",
                     "l10n:map-events-form/adventure2-event#description",
                     "l10n:map-event-popup/adventure2-short-description#description",
                     "Loading/904")},
        {SceneTypeId::Adventure3Main,
         MapEventRow("l10n:map-events-form/adventure3-event#title",
                     "l10n:map-events-form/adventure3-event#description",
                     "l10n:map-event-popup/adventure3-short-description#description",
                     "Loading/906")},
        {SceneTypeId::ChristmasLocation,
         MapEventRow("l10n:map-events-form/christmas-event#title",
                     "l10n:map-events-form/christmas-event#description",
                     "l10n:map-events-form/christmas-event#description", "Loading/1000")},
    };
  }();
  return rows;
}

}  // namespace

std::optional<MapEventConfiguration> MapEventConfig::Get(SceneTypeId typeId) {
  const auto& rows = MapEventRows();
  const auto found = rows.find(typeId);
  // A type without an entry is a normal result, not an error: Adventure2Main yields the bundle
  // "Loading/904", while Homebase yields nothing.
  if (found == rows.end()) return std::nullopt;
  // Copied into the result, so a caller can change its configuration without altering the shared
  // table.
  return found->second;
}

}  // namespace game
