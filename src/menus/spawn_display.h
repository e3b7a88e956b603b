#pragma once

// A weapon display of the armory: while its object is active, the weapon's model stands
// on the turntable; when it goes inactive, the model goes.

#include "platform/math.h"
#include "platform/scene.h"
#include "platform/schema/template_ref.h"

namespace rw {

class Image;
class Text;

template <class T>
class Schema;

class SpawnDisplay : public Component {
 public:
  static void Describe(Schema<SpawnDisplay>& s);

  TemplateRef displayObject;
  /// World position of the model.
  Vector3 displayPosition{0, 0, 0};
  /// The direction the model looks along.
  Vector3 displayRotation{0, 0, 1};
  /// The model is created under this.
  Ref<Transform> spawnedWeaponDisplays;
  Ref<SceneObject> displayInstance;
  /// "UNLOCK", "EQUIP" or "EQUIPPED".
  Ref<Text> equipText;
  Ref<Image> equipButton;
  /// Price in money.
  int cost = 0;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace rw
