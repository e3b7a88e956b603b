#pragma once

namespace rw {
class Animation;
}

namespace rw::animation_detail {

/// Lets clips drive UI colours, fill amounts and rect placement.
void RegisterUiProperties(Animation& animation);

}  // namespace rw::animation_detail
