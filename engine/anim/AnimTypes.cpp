/*
 * Describes the animation components to the reflection system and teaches the asset database to
 * load their files. The module's RegisterTypes is the entry point: it registers the curve types,
 * then each component with its enums, then the three asset loaders. The strings given here are the
 * names by which data and callers reach the members, so they can differ from the C++ names.
 */
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/meta/Reflect.h"
#include "engine/scene/AssetDatabase.h"

namespace engine {

namespace {
// Enum values are registered by name, so reordering the C++ enum does not change what a name
// means, while renaming a string does.
void RegisterCurves() {
    meta::Enum<CurveInterpolation>("CurveInterpolation")
        .Value("Linear", CurveInterpolation::Linear)
        .Value("Step", CurveInterpolation::Step)
        .Value("Smooth", CurveInterpolation::Smooth)
        .Value("Ease", CurveInterpolation::Ease);
    meta::Struct<AnimationCurve>("AnimationCurve")
        .Field("keys", &AnimationCurve::keys)
        .Field("interpolation", &AnimationCurve::interpolation);
}
}  // namespace

// Being a member function, it can take the address of fields that outside code may not reach.
void Animation::RegisterType() {
    meta::Enum<AnimWrapMode>("AnimWrapMode")
        .Value("Default", AnimWrapMode::Default)
        .Value("Once", AnimWrapMode::Once)
        .Value("Loop", AnimWrapMode::Loop)
        .Value("PingPong", AnimWrapMode::PingPong)
        .Value("ClampForever", AnimWrapMode::ClampForever);
    // Two names differ from their members: "_clip" is _defaultClip, and "_clips" is _clipAssets,
    // the listed clips, not the runtime table _clips that Awake fills from them. The casts pick
    // the overloads of Play and Stop without arguments; playing by name is exposed as "PlayClip".
    meta::Class<Animation>("Animation")
        .Base<Component>()
        .Field("_clip", &Animation::_defaultClip)
        .Field("_clips", &Animation::_clipAssets)
        .Field("_playAutomatically", &Animation::_playAutomatically)
        .Field("_wrapMode", &Animation::_wrapMode)
        .Field("_speed", &Animation::_speed)
        .Field("_unscaled", &Animation::_unscaled)
        .Method("Play", static_cast<bool (Animation::*)()>(&Animation::Play))
        .Method("PlayClip", &Animation::PlayClip)
        .Method("Stop", static_cast<void (Animation::*)()>(&Animation::Stop))
        .Method("Sample", &Animation::Sample);
}

void Animator::RegisterType() {
    meta::Enum<AnimatorUpdateMode>("AnimatorUpdateMode")
        .Value("Normal", AnimatorUpdateMode::Normal)
        .Value("UnscaledTime", AnimatorUpdateMode::UnscaledTime);
    // The cast selects the Play overload that takes just a state name as a string.
    meta::Class<Animator>("Animator")
        .Base<Component>()
        .Field("_controller", &Animator::_controller)
        .Field("_speed", &Animator::_speed)
        .Field("_updateMode", &Animator::_updateMode)
        .Method("SetTrigger", &Animator::SetTrigger)
        .Method("ResetTrigger", &Animator::ResetTrigger)
        .Method("Play", static_cast<void (Animator::*)(const std::string&)>(&Animator::Play));
}

void PlayableDirector::RegisterType() {
    meta::Enum<DirectorWrapMode>("DirectorWrapMode")
        .Value("Hold", DirectorWrapMode::Hold)
        .Value("Loop", DirectorWrapMode::Loop)
        .Value("None", DirectorWrapMode::None);
    meta::Enum<DirectorUpdateMode>("DirectorUpdateMode")
        .Value("GameTime", DirectorUpdateMode::GameTime)
        .Value("UnscaledGameTime", DirectorUpdateMode::UnscaledGameTime)
        .Value("Manual", DirectorUpdateMode::Manual);
    // The playback calls are exposed along with the settings, so a director can be driven by
    // method name.
    meta::Class<PlayableDirector>("PlayableDirector")
        .Base<Component>()
        .Field("_timeline", &PlayableDirector::_timeline)
        .Field("_playOnAwake", &PlayableDirector::_playOnAwake)
        .Field("_wrap", &PlayableDirector::_wrap)
        .Field("_updateMode", &PlayableDirector::_updateMode)
        .Method("Play", &PlayableDirector::Play)
        .Method("Pause", &PlayableDirector::Pause)
        .Method("Resume", &PlayableDirector::Resume)
        .Method("Stop", &PlayableDirector::Stop)
        .Method("Evaluate", &PlayableDirector::Evaluate);
}

namespace anim {
// Component types are registered on each call, but a loader is added just when its type has none,
// so one that is already there is kept.
void RegisterTypes() {
    RegisterCurves();
    Animation::RegisterType();
    Animator::RegisterType();
    PlayableDirector::RegisterType();

    // {"asset": "anim/door_open"} fields; the module's own caches keep one object per file.
    AssetDatabase& db = AssetDatabase::Get();
    // The three loaders share the .json extension, so the extension alone cannot tell the kinds
    // apart; HasLoader looks them up by type. Each one returns the null pointer of a failed load
    // and sets the error text, which says which kind was expected.
    if (!db.HasLoader(typeid(AnimationClip)))
        db.RegisterLoader<AnimationClip>("AnimationClip", {".json"}, [](const AssetFile& f, std::string& error) {
            auto clip = AnimationClip::Load(f.path);
            if (!clip) error = "not an animation clip";
            return clip;
        });
    if (!db.HasLoader(typeid(AnimatorController)))
        db.RegisterLoader<AnimatorController>("AnimatorController", {".json"}, [](const AssetFile& f, std::string& error) {
            auto ctrl = AnimatorController::Load(f.path);
            if (!ctrl) error = "not an animator controller";
            return ctrl;
        });
    if (!db.HasLoader(typeid(TimelineAsset)))
        db.RegisterLoader<TimelineAsset>("TimelineAsset", {".json"}, [](const AssetFile& f, std::string& error) {
            auto timeline = TimelineAsset::Load(f.path);
            if (!timeline) error = "not a timeline";
            return timeline;
        });
}
}  // namespace anim

}  // namespace engine
