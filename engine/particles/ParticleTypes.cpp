/*
 * Describes the particle emitter's settings to the reflection registry, so they can be reached by
 * string name. Enums and small value structs are registered first, then the settings struct whose
 * fields use them, and last the component, which exposes that struct and a few playback methods.
 * Each string stands by hand beside its member pointer, so renaming a C++ member leaves the
 * registered name unchanged, and a new setting stays unknown to the registry until a line is added
 * here.
 */
#include "engine/meta/Reflect.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Texture.h"

namespace engine {

void ParticleSystem::RegisterType() {
    meta::Enum<ParticleShapeType>("ParticleShapeType")
        .Value("Point", ParticleShapeType::Point)
        .Value("Cone", ParticleShapeType::Cone)
        .Value("Sphere", ParticleShapeType::Sphere)
        .Value("Box", ParticleShapeType::Box);
    meta::Enum<ParticleSimulationSpace>("ParticleSimulationSpace")
        .Value("Local", ParticleSimulationSpace::Local)
        .Value("World", ParticleSimulationSpace::World);
    meta::Enum<ParticleBlend>("ParticleBlend").Value("Alpha", ParticleBlend::Alpha).Value("Additive", ParticleBlend::Additive);
    // A constant is stored as two equal ends: startLifetime{5.0f} has min 5 and max 5, and Pick()
    // then returns min without drawing a random number. Editing just one end by name turns the
    // constant into a range.
    meta::Struct<MinMax>("MinMax").Field("min", &MinMax::min).Field("max", &MinMax::max);
    meta::Struct<ParticleBurst>("ParticleBurst")
        .Field("time", &ParticleBurst::time)
        .Field("count", &ParticleBurst::count)
        .Field("cycles", &ParticleBurst::cycles)
        .Field("interval", &ParticleBurst::interval);
    meta::Struct<ParticleShape>("ParticleShape")
        .Field("type", &ParticleShape::type)
        .Field("angle", &ParticleShape::angle)
        .Field("radius", &ParticleShape::radius)
        .Field("boxSize", &ParticleShape::boxSize)
        .Field("fromVolume", &ParticleShape::fromVolume);
    // These pointers lead straight to the key vectors, so keys written through them do not pass
    // through AddColorKey or AddAlphaKey.
    meta::Struct<ParticleGradient>("ParticleGradient")
        .Field("color", &ParticleGradient::color)
        .Field("alpha", &ParticleGradient::alpha);
    meta::Struct<ParticleSystemDesc>("ParticleSystemDesc")
        .Field("duration", &ParticleSystemDesc::duration)
        .Field("loop", &ParticleSystemDesc::loop)
        .Field("playOnAwake", &ParticleSystemDesc::playOnAwake)
        .Field("startDelay", &ParticleSystemDesc::startDelay)
        .Field("startLifetime", &ParticleSystemDesc::startLifetime)
        .Field("startSpeed", &ParticleSystemDesc::startSpeed)
        .Field("startSize", &ParticleSystemDesc::startSize)
        .Field("startRotation", &ParticleSystemDesc::startRotation)
        .Field("rotationSpeed", &ParticleSystemDesc::rotationSpeed)
        .Field("startColor", &ParticleSystemDesc::startColor)
        .Field("gravityModifier", &ParticleSystemDesc::gravityModifier)
        .Field("simulationSpace", &ParticleSystemDesc::simulationSpace)
        .Field("maxParticles", &ParticleSystemDesc::maxParticles)
        .Field("rateOverTime", &ParticleSystemDesc::rateOverTime)
        .Field("bursts", &ParticleSystemDesc::bursts)
        .Field("shape", &ParticleSystemDesc::shape)
        .Field("sizeOverLifetime", &ParticleSystemDesc::sizeOverLifetime)
        .Field("colorOverLifetime", &ParticleSystemDesc::colorOverLifetime)
        .Field("texture", &ParticleSystemDesc::texture)
        .Field("blend", &ParticleSystemDesc::blend)
        .Field("layer", &ParticleSystemDesc::layer);
    // Being a static member gives this function access to the private _desc. Play, Stop, Pause and
    // Clear also have overloads with parameters, so each cast picks the one without arguments,
    // which includes children; Emit has a single form and needs no cast.
    meta::Class<ParticleSystem>("ParticleSystem")
        .Base<Component>()
        .Field("_desc", &ParticleSystem::_desc)
        .Method("Play", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Play))
        .Method("Stop", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Stop))
        .Method("Pause", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Pause))
        .Method("Clear", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Clear))
        .Method("Emit", &ParticleSystem::Emit);
}

namespace particles {
void RegisterTypes() { ParticleSystem::RegisterType(); }
}  // namespace particles

}  // namespace engine
