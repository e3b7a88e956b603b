#pragma once

#include "platform/scene.h"
#include "platform/schema/template_ref.h"

namespace rw {

template <class T>
class Schema;

/// Creates the menu from its template when the menu scene is created.
class MenuHost : public Component {
 public:
  static void Describe(Schema<MenuHost>& s);

  TemplateRef menuPrefab;

  void OnCreate() override;
};

}  // namespace rw
