/*
 * Gives the rendering components' fields, some of their methods and two enums the names by which
 * the schema knows them. Each Describe pairs a string with a member pointer, and
 * RegisterRenderingComponents enters the component types themselves under their own names. The
 * strings are independent of the C++ identifiers: renaming a member leaves its schema name as it
 * was, and changing a string changes the name seen by whoever looks it up.
 */
#include "platform/rendering.h"
#include "platform/rendering/render_assets.h"
#include "platform/schema.h"

namespace rw {

// An explicit specialisation has to be declared before the first use that would instantiate the
// primary template, so the enum tables stand ahead of the Describe functions.
template <>
struct EnumTraits<LightType> {
  // Pairs each listed value with its name; a new LightType value needs a row here to have one.
  static constexpr EnumName<LightType> kNames[] = {{"Directional", LightType::Directional},
                                                   {"Point", LightType::Point}};
};

template <>
struct EnumTraits<CameraClear> {
  static constexpr EnumName<CameraClear> kNames[] = {{"Color", CameraClear::Color},
                                                     {"DepthOnly", CameraClear::DepthOnly}};
};

// Member pointers carry the field's type to the schema, so no type is spelled out here and a
// change of type in the class reaches this list by itself.
void Camera::Describe(Schema<Camera>& s) {
  s.Field("fieldOfView", &Camera::fieldOfView);
  s.Field("nearClipPlane", &Camera::nearClipPlane);
  s.Field("farClipPlane", &Camera::farClipPlane);
  s.Field("backgroundColor", &Camera::backgroundColor);
  s.Field("clearFlags", &Camera::clearFlags);
  s.Field("cullingMask", &Camera::cullingMask);
  s.Field("depth", &Camera::depth);
  s.Field("postProcessProfile", &Camera::postProcessProfile);
}

void MeshFilter::Describe(Schema<MeshFilter>& s) {
  s.Field("mesh", &MeshFilter::mesh);
}

void MeshRenderer::Describe(Schema<MeshRenderer>& s) {
  s.Field("materials", &MeshRenderer::materials);
  s.Field("castShadows", &MeshRenderer::castShadows);
  s.Field("receiveShadows", &MeshRenderer::receiveShadows);
  s.Field("modelSlot", &MeshRenderer::modelSlot);
}

void SkinnedMeshRenderer::Describe(Schema<SkinnedMeshRenderer>& s) {
  // Names no field of its own and refers to MeshRenderer's description instead of repeating its
  // four fields.
  s.Inherit<MeshRenderer>();
}

void Light::Describe(Schema<Light>& s) {
  s.Field("type", &Light::type);
  s.Field("color", &Light::color);
  s.Field("intensity", &Light::intensity);
  s.Field("range", &Light::range);
  s.Field("shadows", &Light::shadows);
}

void ParticleSystem::Describe(Schema<ParticleSystem>& s) {
  s.Field("duration", &ParticleSystem::duration);
  s.Field("loop", &ParticleSystem::loop);
  s.Field("playOnAwake", &ParticleSystem::playOnAwake);
  s.Field("burstCount", &ParticleSystem::burstCount);
  s.Field("emissionRate", &ParticleSystem::emissionRate);
  s.Field("startLifetime", &ParticleSystem::startLifetime);
  s.Field("startSpeed", &ParticleSystem::startSpeed);
  s.Field("startSize", &ParticleSystem::startSize);
  s.Field("endSize", &ParticleSystem::endSize);
  s.Field("startColor", &ParticleSystem::startColor);
  s.Field("endColor", &ParticleSystem::endColor);
  s.Field("spreadAngle", &ParticleSystem::spreadAngle);
  s.Field("gravity", &ParticleSystem::gravity);
  s.Field("additive", &ParticleSystem::additive);
  s.Field("maxParticles", &ParticleSystem::maxParticles);
  // Methods are entered by name beside the fields, from the same kind of member pointer.
  s.Method("Play", &ParticleSystem::Play);
  s.Method("Stop", &ParticleSystem::Stop);
  s.Method("Clear", &ParticleSystem::Clear);
}

void LineRenderer::Describe(Schema<LineRenderer>& s) {
  s.Field("positions", &LineRenderer::positions);
  s.Field("useWorldSpace", &LineRenderer::useWorldSpace);
  s.Field("startWidth", &LineRenderer::startWidth);
  s.Field("endWidth", &LineRenderer::endWidth);
  s.Field("startColor", &LineRenderer::startColor);
  s.Field("endColor", &LineRenderer::endColor);
  s.Field("additive", &LineRenderer::additive);
}

void TrailRenderer::Describe(Schema<TrailRenderer>& s) {
  s.Field("time", &TrailRenderer::time);
  s.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
  s.Field("startWidth", &TrailRenderer::startWidth);
  s.Field("endWidth", &TrailRenderer::endWidth);
  s.Field("startColor", &TrailRenderer::startColor);
  s.Field("endColor", &TrailRenderer::endColor);
  s.Field("additive", &TrailRenderer::additive);
  s.Method("Clear", &TrailRenderer::Clear);
}

void Glow::Describe(Schema<Glow>& s) {
  s.Field("color", &Glow::color);
  s.Field("size", &Glow::size);
  s.Field("pulseSeconds", &Glow::pulseSeconds);
}

// The nine types are the nine with a Describe above. A new component needs both: its Describe and
// a line here that ties the type to its name.
void RegisterRenderingComponents(ComponentRegistry& registry) {
  registry.Add<Camera>("Camera");
  registry.Add<MeshFilter>("MeshFilter");
  registry.Add<MeshRenderer>("MeshRenderer");
  registry.Add<SkinnedMeshRenderer>("SkinnedMeshRenderer");
  registry.Add<Light>("Light");
  registry.Add<Glow>("Glow");
  registry.Add<ParticleSystem>("ParticleSystem");
  registry.Add<LineRenderer>("LineRenderer");
  registry.Add<TrailRenderer>("TrailRenderer");
}

}  // namespace rw
