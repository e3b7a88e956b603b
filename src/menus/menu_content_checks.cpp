/*
 * Reports menu content that the armory and crate code would otherwise work around at run time,
 * changing nothing itself.
 */
#include <string>

#include "menus/menu_manager.h"
#include "platform/schema.h"

namespace rw {

void MenuManager::CheckContent(const MenuManager& menu, ContentFindings& findings) {
  if (menu.firstOfWeaponClass.size() < 3) {
    findings.Report(menu, "firstOfWeaponClass",
                    "holds " + std::to_string(menu.firstOfWeaponClass.size()) +
                        " entries; it needs one per weapon class (3)");
  }
  // DisplayWeapon uses one index for both lists, so with 10 displays and 9 buttons the last weapon
  // gets no highlight.
  if (menu.weaponButtons.size() != menu.weaponDisplays.size()) {
    findings.Report(menu, "weaponButtons",
                    "holds " + std::to_string(menu.weaponButtons.size()) + " buttons for " +
                        std::to_string(menu.weaponDisplays.size()) + " weapon displays");
  }
  // Pairs each pool with its field name for the report; the pools are held by reference, not
  // copied.
  const struct {
    const char* field;
    const std::vector<TemplateRef>& pool;
  } pools[] = {{"crateDisplaysCommon", menu.crateDisplaysCommon},
               {"crateDisplaysRare", menu.crateDisplaysRare},
               {"crateDisplaysEpic", menu.crateDisplaysEpic}};
  for (const auto& [field, pool] : pools) {
    if (pool.empty()) findings.Report(menu, field, "is empty: every crate of it pays gems");
  }
}

}  // namespace rw
