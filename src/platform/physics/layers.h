#pragma once

#include "platform/layer_mask.h"

namespace rw {

/// Whether a query reports trigger colliders.
enum class QueryTriggers { Collide, Ignore };

}  // namespace rw
