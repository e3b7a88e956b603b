#pragma once

#include <string_view>

namespace rw {

class Component;

/// Where a component's own content check reports what its authored values get wrong
/// beyond their types: lists too short for the numbers that index them, ids outside a
/// table. A type opts in with
///   static void CheckContent(const T& component, ContentFindings& findings);
/// which sees the component built with every field set and no callback run.
class ContentFindings {
 public:
  virtual ~ContentFindings() = default;
  /// `field`: the authored field at fault; `problem`: what is wrong with it.
  virtual void Report(const Component& owner, std::string_view field, std::string_view problem) = 0;
};

}  // namespace rw
