/*
 * Drives a TimelineAsset from a moving play head. Bind() resolves targets and cameras and gathers
 * the signals; Play() and Evaluate() run it when _bound is false. Each Advance() moves the head,
 * applies the tracks with ApplyTracks(), then lets FireSignals() report the stretch just covered,
 * so handlers see the frame in place. Stop() undoes camera and activation changes from what
 * ApplyTracks() saved. Signal handlers can stop, swap or destroy the director, so code running
 * after them checks again before touching members.
 */
#include "engine/anim/PlayableDirector.h"

#include "engine/anim/detail/AnimJson.h"
#include "engine/anim/detail/AnimSystem.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

using animdetail::WarnOnce;

// Playback state of one track, at the same index as its definition. def points into the asset held
// by _timeline, so entries must go when the timeline changes.
struct PlayableDirector::TrackRuntime {
    const TimelineTrackDef* def = nullptr;
    bool skip = false;
    Ref<GameObject> target;
    // animation
    std::vector<animdetail::BoundClip> clips;
    int lastClip = -1;
    // activation
    bool originalActive = false;
    bool touched = false;
    // camera shots, one per clip
    std::vector<Ref<VirtualCamera>> cameras;
    // Meaningful only while raised[ci] is 1; each entry into a shot saves the camera's priority
    // anew.
    std::vector<int> savedPriority;
    std::vector<char> raised;
};

// Defined here because the vector of TrackRuntime needs the complete type, which the header only
// declares.
PlayableDirector::PlayableDirector() = default;

void PlayableDirector::SetTimeline(std::shared_ptr<TimelineAsset> timeline) {
    // Stop first: restoring reads the saved priorities in _tracks and the definitions of the old
    // timeline, both dropped below.
    if (_state != PlayState::Stopped) Stop();
    _timeline = std::move(timeline);
    _bound = false;
    _tracks.clear();
    _signals.clear();
    _time = 0.0;
}

void PlayableDirector::SetBinding(std::string_view trackName, GameObject* target) {
    for (auto& [name, ref] : _bindings)
        if (name == trackName) {
            ref.Reset(target);
            _bound = false;
            return;
        }
    _bindings.emplace_back(std::string(trackName), Ref<GameObject>(target));
    _bound = false;
}

GameObject* PlayableDirector::ResolveTarget(const TimelineTrackDef& track) const {
    // A matching binding ends the search even when its Ref is empty: the track is then skipped
    // rather than sent to its authored target.
    for (auto& [name, ref] : _bindings)
        if (name == track.name) return ref.Get();
    if (track.target.empty()) return gameObject();
    if (Transform* t = transform()->Find(track.target)) return t->gameObject();
    return GameObject::Find(track.target);
}

void PlayableDirector::Bind() {
    _bound = true;
    _tracks.clear();
    _signals.clear();
    if (!_timeline) return;
    const std::string& tlName = _timeline->name;
    _tracks.resize(_timeline->tracks.size());
    for (size_t ti = 0; ti < _timeline->tracks.size(); ++ti) {
        const TimelineTrackDef& def = _timeline->tracks[ti];
        TrackRuntime& rt = _tracks[ti];
        rt.def = &def;
        rt.skip = def.muted;
        // Leaving before the switch also keeps a muted track's signals out of _signals.
        if (rt.skip) continue;
        switch (def.type) {
        case TimelineTrackType::Animation:
        case TimelineTrackType::Activation: {
            GameObject* target = ResolveTarget(def);
            if (!target) {
                WarnOnce("timeline-target:" + tlName + "/" + def.target,
                         fmt::format("Timeline '{}': no target '{}', track '{}' skipped", tlName, def.target, def.name));
                rt.skip = true;
                break;
            }
            rt.target.Reset(target);
            if (def.type == TimelineTrackType::Animation) {
                rt.clips.resize(def.clips.size());
                for (size_t ci = 0; ci < def.clips.size(); ++ci) rt.clips[ci].Bind(target, def.clips[ci].clip);
            }
            break;
        }
        case TimelineTrackType::CameraShot:
            rt.cameras.resize(def.clips.size());
            rt.savedPriority.assign(def.clips.size(), 0);
            rt.raised.assign(def.clips.size(), 0);
            for (size_t ci = 0; ci < def.clips.size(); ++ci) {
                const std::string& path = def.clips[ci].camera;
                GameObject* go = nullptr;
                if (Transform* t = path.empty() ? nullptr : transform()->Find(path)) go = t->gameObject();
                if (!go && !path.empty()) go = GameObject::Find(path);
                VirtualCamera* cam = go ? go->GetComponent<VirtualCamera>() : nullptr;
                if (!cam) {
                    WarnOnce("timeline-camera:" + tlName + "/" + path,
                             fmt::format("Timeline '{}': no virtual camera '{}', shot skipped", tlName, path));
                    continue;
                }
                rt.cameras[ci].Reset(cam);
            }
            break;
        case TimelineTrackType::Signal:
            for (size_t si = 0; si < def.signals.size(); ++si)
                _signals.push_back({def.signals[si].time, int(ti), int(si)});
            break;
        }
    }
    // Signals were added track by track; a stable sort keeps that order for equal times.
    std::stable_sort(_signals.begin(), _signals.end(), [](const SignalRef& a, const SignalRef& b) { return a.time < b.time; });
}

void PlayableDirector::Play() {
    if (!_timeline || _state == PlayState::Playing) return;
    if (!_bound) Bind();
    // Only a start from Stopped counts as fresh. After a pause at 2.5, a signal at 2.5 has already
    // fired and must not fire again.
    if (_state == PlayState::Stopped) _fresh = true;
    _state = PlayState::Playing;
    animdetail::AnimSystem::Get();  // make sure the frame system runs
    ApplyTracks(_time);
    Played.Invoke(this);
}

void PlayableDirector::Pause() {
    if (_state != PlayState::Playing) return;
    _state = PlayState::Paused;
    Paused.Invoke(this);
}

void PlayableDirector::Resume() {
    if (_state != PlayState::Paused) return;
    _state = PlayState::Playing;
    Played.Invoke(this);
}

void PlayableDirector::Stop() {
    if (_state == PlayState::Stopped) return;
    _state = PlayState::Stopped;
    RestoreAfterPlayback();
    _time = 0.0;
    Stopped.Invoke(this);
}

void PlayableDirector::SetTime(double seconds) {
    const double d = Duration();
    // std::clamp needs an upper bound not below the lower one, even without a timeline.
    _time = std::clamp(seconds, 0.0, d > 0.0 ? d : 0.0);
    _fresh = false;
}

void PlayableDirector::Evaluate() {
    if (!_timeline) return;
    if (!_bound) Bind();
    ApplyTracks(_time);
}

void PlayableDirector::ApplyTracks(double time) {
    for (TrackRuntime& rt : _tracks) {
        if (rt.skip) continue;
        const TimelineTrackDef& def = *rt.def;
        switch (def.type) {
        case TimelineTrackType::Animation: {
            int current = -1;
            // Both ends count and the last match wins: with clips 0-2 and 2-4, time 2 picks the
            // second.
            for (size_t ci = 0; ci < def.clips.size(); ++ci)
                if (time >= def.clips[ci].start && time <= def.clips[ci].End()) current = int(ci);
            auto sample = [&](int ci, double t) {
                const TimelineClipDef& c = def.clips[size_t(ci)];
                const auto& clip = c.clip;
                // With start 1, clipIn 0.5 and speed 2, time 2 gives 0.5 + 1 * 2 = 2.5. A negative
                // speed can go below 0, which WrapClipTime() does not take, hence the max().
                const double local = c.clipIn + (t - c.start) * c.speed;
                const AnimWrapMode wrap = clip->IsLooping() ? clip->wrap : AnimWrapMode::ClampForever;
                rt.clips[size_t(ci)].Apply(animdetail::WrapClipTime(std::max(0.0, local), clip->length, wrap));
            };
            // Leaving a clip between two frames still shows its last frame once.
            if (rt.lastClip >= 0 && rt.lastClip != current && time > def.clips[size_t(rt.lastClip)].End())
                sample(rt.lastClip, def.clips[size_t(rt.lastClip)].End());
            if (current >= 0) sample(current, time);
            rt.lastClip = current;
            break;
        }
        case TimelineTrackType::Activation: {
            GameObject* go = rt.target.Get();
            if (!go) break;
            // The end is exclusive here: a clip from 0.5 to 5.5 turns its object off at 5.5.
            bool on = false;
            for (const auto& c : def.clips)
                if (time >= c.start && time < c.End()) on = true;
            // Record the state before the first SetActive(); later frames would only see what this
            // track set.
            if (!rt.touched) {
                rt.touched = true;
                rt.originalActive = go->ActiveSelf();
            }
            if (go->ActiveSelf() != on) go->SetActive(on);
            break;
        }
        case TimelineTrackType::CameraShot:
            // Clips are in start order, so when two shots of one camera meet at 3, the first puts
            // the old priority back before the second saves it.
            for (size_t ci = 0; ci < def.clips.size(); ++ci) {
                VirtualCamera* cam = rt.cameras[ci].Get();
                if (!cam) continue;
                const auto& c = def.clips[ci];
                const bool inside = time >= c.start && time < c.End();
                if (inside && !rt.raised[ci]) {
                    rt.savedPriority[ci] = cam->Priority();
                    cam->SetPriority(c.priority);
                    rt.raised[ci] = 1;
                } else if (!inside && rt.raised[ci]) {
                    cam->SetPriority(rt.savedPriority[ci]);
                    rt.raised[ci] = 0;
                }
            }
            break;
        case TimelineTrackType::Signal:
            break;
        }
    }
}

// Puts back cameras and activation only; properties written by animation clips keep their last
// sampled values.
void PlayableDirector::RestoreAfterPlayback() {
    for (TrackRuntime& rt : _tracks) {
        if (rt.skip) continue;
        const TimelineTrackDef& def = *rt.def;
        rt.lastClip = -1;
        if (def.type == TimelineTrackType::CameraShot) {
            for (size_t ci = 0; ci < rt.cameras.size(); ++ci)
                if (rt.raised[ci]) {
                    if (VirtualCamera* cam = rt.cameras[ci].Get()) cam->SetPriority(rt.savedPriority[ci]);
                    rt.raised[ci] = 0;
                }
        } else if (def.type == TimelineTrackType::Activation && rt.touched) {
            GameObject* go = rt.target.Get();
            rt.touched = false;
            if (!go) continue;
            switch (def.postPlayback) {
            case ActivationPostPlayback::LeaveAsIs: break;
            case ActivationPostPlayback::Active: go->SetActive(true); break;
            case ActivationPostPlayback::Inactive: go->SetActive(false); break;
            case ActivationPostPlayback::Revert: go->SetActive(rt.originalActive); break;
            }
        }
    }
}

// Raises OnSignal for times in (from, to], or [from, to] when inclusiveFrom is set. Going 1.0 to
// 1.5 and then 1.5 to 2.0, a signal at 1.5 fires in the first step only.
void PlayableDirector::FireSignals(double from, double to, bool inclusiveFrom) {
    if (_signals.empty()) return;
    Ref<PlayableDirector> self(this);
    auto timeline = _timeline;  // a handler may change the timeline: keep this one alive
    for (size_t i = 0; i < _signals.size(); ++i) {
        // Copied, and the size read again each round, because a handler may cause a Bind() that
        // rebuilds _signals.
        const SignalRef s = _signals[i];
        const bool after = inclusiveFrom ? s.time >= from : s.time > from;
        if (!after || s.time > to) continue;
        const std::string name = timeline->tracks[size_t(s.track)].signals[size_t(s.index)].name;
        OnSignal.Invoke(name);
        // self comes first: if the handler destroyed the director, the members must not be read.
        if (!self || _timeline != timeline || _state != PlayState::Playing) return;
    }
}

void PlayableDirector::Advance(double dt) {
    if (_state != PlayState::Playing || !_timeline) return;
    Ref<PlayableDirector> self(this);
    auto timeline = _timeline;
    const double duration = timeline->duration;
    const double from = _time;
    double to = from + dt;
    const bool fresh = _fresh;
    // Cleared before any handler runs; later it could wipe the flag set by a handler that stops
    // and plays again.
    _fresh = false;

    // A looping timeline of zero length runs on here, since the Loop case below would subtract 0
    // from the rest without end.
    if (to < duration || (duration <= 0.0 && _wrap == DirectorWrapMode::Loop)) {
        _time = to;
        ApplyTracks(to);
        FireSignals(from, to, fresh);
        return;
    }
    switch (_wrap) {
    case DirectorWrapMode::Hold:
        _time = duration;
        ApplyTracks(duration);
        FireSignals(from, duration, fresh);
        break;
    case DirectorWrapMode::None:
        _time = duration;
        ApplyTracks(duration);
        FireSignals(from, duration, fresh);
        // A handler may have paused, stopped or swapped the timeline; then there is nothing left
        // to end here.
        if (self && _state == PlayState::Playing && _timeline == timeline) Stop();
        break;
    case DirectorWrapMode::Loop: {
        // The end of this pass, then whole passes, then the start of the last one.
        ApplyTracks(duration);
        FireSignals(from, duration, fresh);
        double rest = to - duration;
        // With duration 2, from 1.5 and dt 5, rest starts at 4.5: two whole passes fire signals
        // without applying tracks, and the last pass ends at 0.5.
        while (self && _state == PlayState::Playing && _timeline == timeline) {
            // Time jumps back to 0, so the clip of the last pass must not count as just left.
            for (auto& rt : _tracks) rt.lastClip = -1;
            if (rest < duration) {
                _time = rest;
                ApplyTracks(rest);
                FireSignals(0.0, rest, true);
                break;
            }
            FireSignals(0.0, duration, true);
            rest -= duration;
        }
        break;
    }
    }
}

void PlayableDirector::OnEnable() {
    animdetail::AnimSystem::Get().directors.Add(this);
    _registered = true;
    if (_playOnAwake && _timeline && _state == PlayState::Stopped) Play();
}

void PlayableDirector::OnDisable() {
    animdetail::AnimSystem::Get().directors.Remove(this);
    _registered = false;
    // Also rewinds to 0, so a director enabled again with _playOnAwake starts from the beginning.
    Stop();
}

void PlayableDirector::OnDestroy() {
    if (_registered) animdetail::AnimSystem::Get().directors.Remove(this);
    _registered = false;
}

// The flag covers destruction without OnDisable() or OnDestroy() having run, and avoids a second
// Remove() otherwise.
PlayableDirector::~PlayableDirector() {
    if (_registered) animdetail::AnimSystem::Get().directors.Remove(this);
}

}  // namespace engine
