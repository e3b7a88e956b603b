#pragma once

#include <vector>

#include "common/content_errors.h"
#include "platform/scene.h"

namespace rw {

class ContentFindings;

/// A weapon lying in the world, offered when the view comes within reach. Its collider is
/// tagged "WeaponPickup".
template <class T>
class Schema;

class WeaponPickup : public Component {
 public:
  static void Describe(Schema<WeaponPickup>& s);
  static void CheckContent(const WeaponPickup& pickup, ContentFindings& findings);

  /// One model per weapon id, at index id - 1.
  std::vector<Ref<SceneObject>> weapons;
  /// The weapon id offered.
  int weaponID = 0;
  /// The slot it goes into: 1 primary, 2 secondary, 3 melee.
  int weaponType = 0;

  void OnCreate() override;
  /// Shows the model of `weaponID` alone.
  void RefreshGraphics();

 private:
  ContentErrors contentErrors_;
};

}  // namespace rw
