#pragma once

#include "platform/scene.h"

namespace rw {

class MenuManager;
class Text;

template <class T>
class Schema;

/// The armory's buy dialog: the armory sets the weapon and its price before showing it.
class BuyConfirm : public Component {
 public:
  static void Describe(Schema<BuyConfirm>& s);

  Ref<MenuManager> menuManager;
  int cost = 0;
  int weapon = 0;
  Ref<Text> coinText;

  /// Shows the price.
  void OnEnable() override;
  /// The confirm button.
  void VerifyBuy();
  /// The cancel button.
  void Cancel();
};

}  // namespace rw
