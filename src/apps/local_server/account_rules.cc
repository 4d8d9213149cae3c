/*
 * Compares a price with the balance in both currencies and throws before anything is taken, so a
 * refused charge leaves the account as it was. A new account starts from fixed amounts.
 */
#include "apps/local_server/account_rules.h"

#include <string>

#include "apps/local_server/scene_rules.h"
#include "json/json_main.h"
#include "json/record_define.h"

namespace local_server {

namespace {

constexpr int32_t kAccountNotEnoughResources = 5;

}  // namespace

void EnsureHasEnough(const AccountSection& account, const PriceRow& price) {
  const PriceRow& balance = account.Resources;
  // Both currencies must suffice, and an exact match passes: a new account can pay 100 crystals,
  // but 501 of the soft currency is refused even though its crystals suffice.
  if (balance.Crystals >= price.Crystals && balance.SoftCurrency >= price.SoftCurrency) return;
  throw RuleFault(kAccountNotEnoughResources, "User doesn't have enough resources.Required [ " +
                                                  json::ToJsonStr(price) + " ] but has [ " +
                                                  json::ToJsonStr(balance) + " ].");
}

void Charge(AccountSection& account, const PriceRow& price) {
  EnsureHasEnough(account, price);
  account.Resources.Crystals -= price.Crystals;
  account.Resources.SoftCurrency -= price.SoftCurrency;
}

PriceRow CrystalsOf(double crystals) {
  PriceRow amount;
  amount.Crystals = crystals;
  return amount;
}

AccountSection NewAccount() {
  AccountSection account;
  account.Resources.Crystals = 100;
  account.Resources.SoftCurrency = 500;
  return account;
}

}  // namespace local_server

JSON_RECORD_DEFINE(local_server::AccountSection);
