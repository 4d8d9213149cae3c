#include "apps/local_server/transport_rules.h"

#include <utility>

namespace local_server {

Transport* TransportsSection::Find(int32_t transportId) {
  for (Transport& transport : Transports) {
    if (transport.Id == transportId) return &transport;
  }
  return nullptr;
}

const TransportTypeRow* TransportSectionRows::Type(int32_t typeId) const {
  for (const TransportTypeRow& type : Types) {
    if (type.Id == typeId) return &type;
  }
  return nullptr;
}

Transport NewTransportOf(const TransportTypeRow& type) {
  Transport transport;
  transport.TypeId = type.Id;
  if (type.EnergyInfo) transport.EnergyInfo = TransportEnergy{type.EnergyInfo->MaxEnergy};
  if (type.ActivityInfo) transport.ActivityInfo = TransportActivity{};
  return transport;
}

Transport& AddTransport(TransportsSection& transports, const TransportTypeRow& type,
                        const TransportAtScene& at) {
  Transport transport = NewTransportOf(type);
  transport.Id = transports.NextTransportId++;
  transport.StorageId = transports.Inventory.NewStorage(type.StorageId).Id;
  transport.AtSceneState = at;
  transports.Transports.push_back(transport);
  return transports.Transports.back();
}

}  // namespace local_server
