#pragma once

// The player's account as the local server keeps it (the section "cc"): the balance of the two
// currencies, and the one check and charge every paid command goes through.

#include "json/record.h"

namespace local_server {

// An amount of the two currencies: a balance or a price.
struct PriceRow {
  double Crystals = 0;
  double SoftCurrency = 0;
  JSON_RECORD(PriceRow, JF(Crystals, "g"), JF(SoftCurrency, "t"));
};

struct AccountSection {
  PriceRow Resources;
  JSON_RECORD_DECL(AccountSection, JF(Resources, "r"));
};

// Refused with code 5 (naming both amounts) unless the balance holds `price` in both currencies.
void EnsureHasEnough(const AccountSection& account, const PriceRow& price);
// Checks, then takes `price` off the balance.
void Charge(AccountSection& account, const PriceRow& price);
// An amount of crystals only.
PriceRow CrystalsOf(double crystals);

// The account of a new player: 100 crystals and 500 of the soft currency.
AccountSection NewAccount();

}  // namespace local_server
