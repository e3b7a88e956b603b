/*
 * Passes the confirmed weapon id to the menu, which checks, charges and closes the dialog;
 * cancelling only hides it.
 */
#include "menus/buy_confirm.h"

#include <string>

#include "common/presentation.h"
#include "menus/menu_manager.h"

namespace rw {

void BuyConfirm::OnEnable() {
  ShowText(coinText, std::to_string(cost));
}

void BuyConfirm::VerifyBuy() {
  if (MenuManager* menu = menuManager.get()) menu->buyWeapon(weapon);
}

void BuyConfirm::Cancel() {
  object().SetActive(false);
}

}  // namespace rw
