// The page's navigation library: Recast and Detour as the npm registry's WebAssembly build
// (@recast-navigation, pinned in web/fetch-sources), a module apart from the game's.
// The game reaches it through Module.rotwalkerNavigation (web/platform/browser_navigation.cpp):
// meshes are built and queried here, and the crowd steps here, so each frame only the
// agents' settings go in and their positions come back.
import { init, NavMeshQuery, Crowd } from '@recast-navigation/core';
import { generateSoloNavMesh } from '@recast-navigation/generators';

// Detour's target states (DT_CROWDAGENT_TARGET_*).
const kTargetValid = 2;

await init();

const meshes = new Map();  // id -> { navMesh, query, polygons }
const crowds = new Map();  // id -> { crowd, mesh, agents: Map(index -> { agent, speed }) }
let nextId = 1;

function distance(a, b) {
  return Math.hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

// Along the corners the crowd keeps, then straight on to the target.
function remaining(agent) {
  let at = agent.position();
  let length = 0;
  for (const corner of agent.corners()) {
    length += distance(at, corner);
    at = corner;
  }
  return length + distance(at, agent.target());
}

const api = {
  build(positions, indices, config) {
    const result = generateSoloNavMesh(positions, indices, config);
    if (!result.success) return { error: String(result.error || 'the mesh cannot be built') };
    const navMesh = result.navMesh;
    let polygons = 0;
    for (let i = 0; i < navMesh.getMaxTiles(); i++) {
      const tile = navMesh.getTile(i);
      const header = tile && tile.header();
      if (header) polygons += header.polyCount();
    }
    const id = nextId++;
    meshes.set(id, { navMesh, query: new NavMeshQuery(navMesh), polygons });
    return { id, polygons };
  },
  free(id) {
    const mesh = meshes.get(id);
    if (!mesh) return;
    mesh.query.destroy();
    mesh.navMesh.destroy();
    meshes.delete(id);
  },
  closest(id, x, y, z, ex, ey, ez) {
    const mesh = meshes.get(id);
    if (!mesh) return null;
    const found = mesh.query.findClosestPoint({ x, y, z }, { halfExtents: { x: ex, y: ey, z: ez } });
    return found.success && found.polyRef ? found.point : null;
  },
  createCrowd(meshId, maxAgents, maxAgentRadius) {
    const mesh = meshes.get(meshId);
    if (!mesh) return 0;
    const id = nextId++;
    crowds.set(id, { crowd: new Crowd(mesh.navMesh, { maxAgents, maxAgentRadius }), agents: new Map() });
    return id;
  },
  freeCrowd(id) {
    const entry = crowds.get(id);
    if (!entry) return;
    entry.crowd.destroy();
    crowds.delete(id);
  },
  addAgent(crowdId, x, y, z, params) {
    const entry = crowds.get(crowdId);
    if (!entry || entry.crowd.getActiveAgentCount() >= entry.crowd.raw.getAgentCount()) return -1;
    const agent = entry.crowd.addAgent({ x, y, z }, params);
    if (!agent || agent.agentIndex < 0) return -1;
    entry.agents.set(agent.agentIndex, { agent, key: '' });
    return agent.agentIndex;
  },
  removeAgent(crowdId, index) {
    const entry = crowds.get(crowdId);
    if (!entry) return;
    entry.crowd.removeAgent(index);
    entry.agents.delete(index);
  },
  target(crowdId, index, x, y, z) {
    const slot = crowds.get(crowdId)?.agents.get(index);
    return slot ? slot.agent.requestMoveTarget({ x, y, z }) : false;
  },
  reset(crowdId, index) {
    crowds.get(crowdId)?.agents.get(index)?.agent.resetMoveTarget();
  },
  // Sets each agent's settings when they changed, steps the crowd and writes back, per
  // agent: position, velocity, target state and remaining path length.
  step(crowdId, dt, settings, readings) {
    const entry = crowds.get(crowdId);
    if (!entry) return;
    const count = settings.length / 5;
    for (let i = 0; i < count; i++) {
      const slot = entry.agents.get(settings[5 * i]);
      if (!slot) continue;
      const key = settings.subarray(5 * i + 1, 5 * i + 5).join();
      if (key === slot.key) continue;
      slot.key = key;
      slot.agent.updateParameters({
        maxSpeed: settings[5 * i + 1], maxAcceleration: settings[5 * i + 2],
        radius: settings[5 * i + 3], height: settings[5 * i + 4],
        collisionQueryRange: settings[5 * i + 3] * 8,
        pathOptimizationRange: settings[5 * i + 3] * 30 });
    }
    if (dt > 0) entry.crowd.update(dt);
    for (let i = 0; i < count; i++) {
      const slot = entry.agents.get(settings[5 * i]);
      if (!slot) continue;
      const agent = slot.agent;
      const p = agent.position();
      const v = agent.velocity();
      const state = agent.raw.targetState;
      readings.set([p.x, p.y, p.z, v.x, v.y, v.z, state,
                    state === kTargetValid ? remaining(agent) : 0], 8 * i);
    }
  },
};

window.Module.rotwalkerNavigation = api;
window.Module.onNavigationReady?.();
