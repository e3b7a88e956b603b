/*
 * Turns a reference text into the blueprint it names, or into an error message. The search starts
 * at the owner's nearest ancestor, itself included, that is marked as a root of the given scope,
 * so names are looked up inside the tree of the file that wrote them. "@" walks down a path from
 * there and "#" searches the subtree.
 */
#include "platform/content/references.h"

#include <algorithm>

#include "platform/content/failure.h"

namespace rw::content {
namespace {

const ObjectBlueprint* ScopeRoot(const ObjectBlueprint& owner, const Scope& scope) {
  for (const ObjectBlueprint* at = &owner; at; at = at->parent) {
    if (std::find(at->scopeRoots.begin(), at->scopeRoots.end(), &scope) != at->scopeRoots.end()) {
      return at;
    }
  }
  return nullptr;
}

// Depth first, a node before its children, so the first of two equal ids wins. An id from another
// scope is passed over, but its node's children are still searched.
const ObjectBlueprint* FindId(const ObjectBlueprint& root, std::string_view id,
                              const Scope& scope) {
  for (const ObjectBlueprint::Id& own : root.ids) {
    if (own.scope == &scope && own.name == id) return &root;
  }
  for (const auto& child : root.children) {
    if (const ObjectBlueprint* found = FindId(*child, id, scope)) return found;
  }
  return nullptr;
}

}  // namespace

const ObjectBlueprint* ResolveReference(std::string_view text, const ObjectBlueprint& owner,
                                        const Scope& scope, std::string& error) {
  const ObjectBlueprint* root = ScopeRoot(owner, scope);
  if (!root) {
    error = "reference " + Quoted(text) + " has no file to start from";
    return nullptr;
  }
  // A nameless root without a parent is a scene's top node, which a bare "@" may not name.
  const bool sceneTop = root->name.empty() && !root->parent;
  if (!text.empty() && text.front() == '@') {
    std::string_view path = text.substr(1);
    if (path.empty()) {
      if (!sceneTop) return root;
      error = "\"@\" names a template's root; in a scene, name an object: \"@Name\"";
      return nullptr;
    }
    if (const ObjectBlueprint* found = root->FindDescendant(path)) return found;
    error = "broken reference " + Quoted(text) + ": no object at that path";
    return nullptr;
  }
  if (!text.empty() && text.front() == '#') {
    if (const ObjectBlueprint* found = FindId(*root, text.substr(1), scope)) return found;
    error = "broken reference " + Quoted(text) + ": no object has that id in this file";
    return nullptr;
  }
  error = "a reference is \"@path\", \"#id\" or null, not " + Quoted(text);
  return nullptr;
}

}  // namespace rw::content
