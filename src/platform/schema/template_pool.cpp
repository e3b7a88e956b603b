/*
 * Spawns copies of templates and reuses parked ones instead of building each anew. The first use
 * of a template builds a detached model tree and records its objects, ids and component types in
 * one fixed walk order. A reused copy is checked against that model, has its components rebuilt in
 * place, and gets its authored fields copied from the model, with references inside the tree
 * redirected to the copy. Every step relies on the copy and the model listing their objects in the
 * same order.
 */
#include "platform/schema/template_pool.h"

#include <algorithm>

#include "platform/schema.h"

namespace rw {
namespace {

// Parent first, then children in order. Two trees of the same shape therefore give lists where
// equal indexes mean corresponding objects, which ResetComponents and CopyValue depend on.
void CollectTree(SceneObject& root, std::vector<SceneObject*>& out) {
  out.push_back(&root);
  for (SceneObject* child : root.transform.children()) CollectTree(*child, out);
}

// Searches nested lists and records too, so an event inside a list of records is found. The
// const_casts only satisfy accessors that take void*; nothing is written.
bool BindsReceiver(const ValueType& type, const void* value) {
  switch (type.kind) {
    case ValueKind::kUiEvent:
      return static_cast<const UiEvent*>(value)->method() != nullptr;
    case ValueKind::kList: {
      const std::size_t count = type.listSize(value);
      for (std::size_t i = 0; i < count; ++i) {
        if (BindsReceiver(*type.element, type.listElement(const_cast<void*>(value), i))) {
          return true;
        }
      }
      return false;
    }
    case ValueKind::kRecord:
      return std::any_of(type.fields.begin(), type.fields.end(), [&](const FieldInfo& field) {
        return BindsReceiver(*field.type, field.address(const_cast<void*>(value)));
      });
    default:
      return false;
  }
}

}  // namespace

// Compares child counts and the exact class and order of components, not names or values.
// ResetComponents indexes both trees in step without bounds checks, so a copy must pass this
// first.
bool SameShape(const SceneObject& a, const SceneObject& b) {
  const auto& ca = a.components();
  const auto& cb = b.components();
  if (ca.size() != cb.size() || a.transform.childCount() != b.transform.childCount()) {
    return false;
  }
  for (std::size_t i = 0; i < ca.size(); ++i) {
    const Component& left = *ca[i];
    const Component& right = *cb[i];
    if (typeid(left) != typeid(right)) return false;
  }
  for (std::size_t i = 0; i < a.transform.childCount(); ++i) {
    if (!SameShape(*a.transform.children()[i], *b.transform.children()[i])) return false;
  }
  return true;
}

TemplatePool& TemplatePool::Of(Scene& scene) {
  if (auto* pool = scene.FindSystem<TemplatePool>()) return *pool;
  return scene.AddSystem<TemplatePool>(scene);
}

const TemplatePool::Pool* TemplatePool::FindPool(const TemplateRef& source) const {
  for (const auto& pool : pools_) {
    if (pool->source == source) return pool.get();
  }
  return nullptr;
}

// Needs a non-empty source, which Prewarm and Spawn check beforehand. The pool is stored even when
// it has no registry, so a template is examined only once.
TemplatePool::Pool* TemplatePool::PoolOf(const TemplateRef& source) {
  if (const Pool* found = FindPool(source)) return const_cast<Pool*>(found);
  auto pool = std::make_unique<Pool>();
  pool->source = source;
  pool->registry = source.get()->registry();
  if (pool->registry) {
    SceneObject& built = source.get()->BuildDormant(*scene_, nullptr);
    CollectTree(built, pool->objects);
    for (SceneObject* object : pool->objects) {
      pool->ids.push_back(object->id());
      for (const auto& component : object->components()) {
        const ComponentType* type = pool->registry->TypeOf(*component);
        pool->types.push_back(type);
        if (!type) {
          pool->registry = nullptr;
          continue;
        }
        // A bound UI event names its receiver by pointer; such trees build anew.
        for (const FieldInfo& field : type->fields) {
          if (BindsReceiver(*field.type, field.address(type->owner(*component)))) {
            pool->registry = nullptr;
          }
        }
      }
    }
    pool->pristine = &scene_->Detach(built);
  }
  // The pool's address is the key under which the scene parks copies, so it must not move; pools_
  // holds pointers, not the pools themselves.
  pools_.push_back(std::move(pool));
  return pools_.back().get();
}

std::size_t TemplatePool::ParkedCount(const TemplateRef& source) const {
  const Pool* pool = FindPool(source);
  return pool ? scene_->ParkedCount(pool) : 0;
}

// `count` is a total, not an addition: with 3 copies parked, a count of 5 builds 2.
void TemplatePool::Prewarm(const TemplateRef& source, std::size_t count) {
  if (!source) return;
  Pool* pool = PoolOf(source);
  if (!pool->registry) return;
  while (scene_->ParkedCount(pool) < count) {
    SceneObject& built = source.get()->BuildDormant(*scene_, nullptr);
    scene_->Park(scene_->Detach(built), pool);
  }
}

SceneObject* TemplatePool::Spawn(const TemplateRef& source, Vector3 position, Quaternion rotation,
                                 Transform* parent) {
  if (!source) return nullptr;
  Pool* pool = PoolOf(source);
  // Without a registry there are no field tables to reset a copy with, so nothing is reused.
  if (!pool->registry) return Instantiate(*scene_, source, position, rotation, parent);
  SceneObject* copy = Reuse(*pool, parent);
  if (!copy) copy = &source.get()->BuildDormant(*scene_, parent);
  scene_->MarkPooled(*copy, pool);
  // Placement comes before Awaken, so the copy wakes where the caller asked for it.
  copy->transform.SetPosition(position);
  copy->transform.SetRotation(rotation);
  scene_->Awaken(*copy);
  return copy;
}

SceneObject* TemplatePool::Reuse(Pool& pool, Transform* parent) {
  SceneObject* held = scene_->TakeParked(&pool);
  // A copy whose children or components changed during use can't be matched to the model, so it is
  // discarded and the next one tried. When none is left, Spawn builds a new copy.
  while (held && !SameShape(*held, *pool.pristine)) {
    scene_->Discard(*held);
    held = scene_->TakeParked(&pool);
  }
  if (!held) return nullptr;
  SceneObject& copy = scene_->Readmit(*held, *pool.pristine, parent);
  ResetComponents(pool, copy);
  return &copy;
}

// One scratch instance per component class, made on first need and shared by all pools of this
// object.
Component& TemplatePool::Spare(const ComponentType& type) {
  auto [at, added] = spares_.try_emplace(type.type);
  if (added) at->second = type.make();
  return *at->second;
}

void TemplatePool::ResetComponents(Pool& pool, SceneObject& root) {
  // CopyValue resolves references through reused_, so the list must be complete before the first
  // field is copied.
  reused_.clear();
  CollectTree(root, reused_);
  std::size_t typeIndex = 0;
  for (std::size_t i = 0; i < reused_.size(); ++i) {
    const auto& components = reused_[i]->components();
    const auto& models = pool.objects[i]->components();
    for (std::size_t k = 0; k < components.size(); ++k) {
      // pool.types is one flat list for the whole tree, so the counter runs on across objects: a
      // root with two components uses 0 and 1, and its first child starts at 2.
      const ComponentType& type = *pool.types[typeIndex++];
      Component& component = *components[k];
      const Component& model = *models[k];
      void* const live = type.owner(component);
      Component& scratch = Spare(type);
      void* const spare = type.owner(scratch);
      void* const authored = type.owner(const_cast<Component&>(model));
      // The authored fields step aside while the component is rebuilt, so their storage
      // survives for the copy below and rebuilding allocates nothing for them.
      for (const FieldInfo& field : type.fields) {
        field.type->swapValues(field.address(live), field.address(spare));
      }
      // Buffers outside the authored fields take the same detour: out to the scratch before the
      // rebuild destroys them, back afterwards.
      if (type.keepStorage) type.keepStorage(scratch, component);
      scene_->Renew(component, type.construct, bool(model.enabled));
      if (type.keepStorage) type.keepStorage(component, scratch);
      // The second swap returns the old field storage to the component and leaves the scratch with
      // freshly constructed values. `live` is still valid because type.construct rebuilds in the
      // same memory.
      for (const FieldInfo& field : type.fields) {
        field.type->swapValues(field.address(live), field.address(spare));
      }
      for (const FieldInfo& field : type.fields) {
        CopyValue(pool, *field.type, field.address(live), field.address(authored));
      }
    }
  }
}

// Copies one authored value from the model. References to objects in the model's tree are
// redirected to the reused copy; whatever leaves the switch by `break`, including references out
// of the tree, is copied as it stands.
void TemplatePool::CopyValue(const Pool& pool, const ValueType& type, void* to, const void* from) {
  auto treeIndex = [&](ObjectId id) -> std::size_t {
    // An id outside the tree yields ids.size(), which callers test for.
    auto found = std::find(pool.ids.begin(), pool.ids.end(), id);
    return static_cast<std::size_t>(found - pool.ids.begin());
  };
  switch (type.kind) {
    case ValueKind::kList: {
      const std::size_t count = type.listSize(from);
      // Elements are copied one by one, not as a whole vector, so references inside them are
      // redirected too.
      type.resizeList(to, count);
      for (std::size_t i = 0; i < count; ++i) {
        CopyValue(pool, *type.element, type.listElement(to, i),
                  type.listElement(const_cast<void*>(from), i));
      }
      return;
    }
    case ValueKind::kRecord:
      for (const FieldInfo& field : type.fields) {
        CopyValue(pool, *field.type, field.address(to), field.address(const_cast<void*>(from)));
      }
      return;
    case ValueKind::kObjectRef: {
      // If the target's id is third in pool.ids, the copy refers to reused_[2].
      const std::size_t at = treeIndex(static_cast<const Ref<SceneObject>*>(from)->objectId());
      if (at == pool.ids.size()) break;
      *static_cast<Ref<SceneObject>*>(to) = Ref<SceneObject>(reused_[at]);
      return;
    }
    case ValueKind::kTransformRef: {
      const std::size_t at = treeIndex(static_cast<const Ref<Transform>*>(from)->objectId());
      if (at == pool.ids.size()) break;
      *static_cast<Ref<Transform>*>(to) = Ref<Transform>(reused_[at]->transform);
      return;
    }
    case ValueKind::kComponentRef: {
      const Component* target = type.boundComponent(from);
      if (!target) break;
      const std::size_t at = treeIndex(target->OwnerObjectId());
      if (at == pool.ids.size()) break;
      // The n-th component of the object the reference's type accepts, as the loader binds.
      std::size_t nth = 0;
      // With components A, B, A and a reference of type A to the last one, nth becomes 1, and
      // bindComponent picks the second A on the copy.
      for (const auto& component : pool.objects[at]->components()) {
        if (component.get() == target) break;
        if (type.acceptsComponent(*component)) ++nth;
      }
      if (!type.bindComponent(to, *reused_[at], nth)) break;
      return;
    }
    default:
      break;
  }
  type.copyValue(to, from);
}

}  // namespace rw
