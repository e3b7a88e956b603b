#pragma once

namespace rw {

class Component;
class SceneObject;

/// Whether a depth-first walk of the scene meets `a` before `b`: top-level objects in
/// creation order, each object before its children, siblings in order. Services that keep
/// their own list of components (cameras, canvases) sort with it to draw in the order a
/// walk of the whole scene would have found them.
bool PrecedesInHierarchy(const SceneObject& a, const SceneObject& b);
/// The same for components; on one object, in the order they were added.
bool PrecedesInHierarchy(const Component& a, const Component& b);

}  // namespace rw
