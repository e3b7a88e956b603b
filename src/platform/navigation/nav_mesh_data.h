#pragma once

#include "platform/navigation.h"
#include "platform/navigation/detour_handles.h"

namespace rw {

struct NavMesh::Data {
  nav::DetourNavMesh mesh;
  NavMeshSettings settings;
  int tileCount = 0;
  int polygonCount = 0;
};

}  // namespace rw
