/*
 * Logs each faulty field of an object once, keeping a set of those already reported.
 */
#include "common/content_errors.h"

#include "common/object_path.h"
#include "platform/log.h"

namespace rw {

void ContentErrors::Report(const Component& owner, std::string_view type, std::string_view field,
                           std::string_view problem) {
  const std::string where =
      ObjectPath(owner.object()) + ": " + std::string(type) + "." + std::string(field);
  // The problem text is not in the key, so a second, different problem on the same field stays
  // silent.
  if (!reported_.insert(where).second) return;
  log::Error("content error: " + where + ": " + std::string(problem));
}

}  // namespace rw
