/*
 * Moves the static hand along a list of points at constant speed. The path setters, whether given
 * two ends, a list or an arc, all end in StartPath, which puts the hand on the first point; Update
 * then calls StepPath each frame to move it on. Path, index, speed and pause are one shared state,
 * so a new path replaces the one that is running. Setters taking a time turn it into a speed from
 * the path's length.
 */
#include "game/tutorial/UITutorialFingers.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/meta/Reflect.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
constexpr float kDeg = 3.14159265f / 180.0f;
constexpr float kPassPause = 0.25f;

// Zero degrees lies on +x and angles grow towards +y; z stays that of the centre.
engine::Vector3 OnCircle(engine::Vector3 centre, float radius, float degrees) {
    return centre + engine::Vector3(std::cos(degrees * kDeg) * radius, std::sin(degrees * kDeg) * radius, 0.0f);
}
}  // namespace

void UITutorialFingers::HideAll() {
    // Only hides the pictures: the path is kept, and goes on from where it stood if the static
    // hand is shown again.
    for (auto* go : {&_pinchOut, &_pinchIn, &_swipeLeft, &_swipeRight, &_arrowStatic, &_arrowAnimated})
        SetShown(*go, false);
}

void UITutorialFingers::SetArrowAnimatedPosition(engine::Vector2 pos, float z) {
    auto* hand = _arrowAnimated.Get();
    if (!hand) return;
    hand->transform()->SetPosition({pos.x, pos.y, 0.0f});
    hand->transform()->SetLocalEulerAngles({0.0f, 0.0f, z});
}

float UITutorialFingers::PathLength(const std::vector<engine::Vector3>& path) {
    float length = 0.0f;
    for (size_t i = 1; i < path.size(); ++i) length += glm::distance(path[i - 1], path[i]);
    return length;
}

void UITutorialFingers::StartPath(float speed) {
    // The hand is placed on point 0, so the first point to head for is 1.
    _pathIndex = 1;
    _speed = speed;
    _pathDelay = 0.0f;
    if (auto* hand = _arrowStatic.Get(); hand && !_path.empty()) hand->transform()->SetPosition(_path[0]);
}

void UITutorialFingers::SetArrowStaticAnimatePath(std::vector<engine::Vector3> path, float time) {
    _path = std::move(path);
    // Measured after the move, since the argument is empty by then. A path from (0,0) to (3,4) is
    // 5 long, so a time of 2 gives speed 2.5. A time of zero or less gives speed 0 and the hand
    // rests at the start.
    StartPath(time > 0.0f ? PathLength(_path) / time : 0.0f);
}

void UITutorialFingers::AnimatePathWithConstSpeed(std::vector<engine::Vector3> path, float speed) {
    _path = std::move(path);
    StartPath(speed);
}

void UITutorialFingers::SetArrowStaticAnimateFromTo(engine::Vector3 from, engine::Vector3 to, float time) {
    SetArrowStaticAnimatePath({from, to}, time);
}

void UITutorialFingers::AnimateFromToWithConstSpeed(engine::Vector3 from, engine::Vector3 to, float speed) {
    AnimatePathWithConstSpeed({from, to}, speed);
}

// Index, speed and hand position are left alone, so a pass under way bends towards the new end
// without restarting. As the speed is not worked out again, ends that move apart make a pass take
// longer.
void UITutorialFingers::UpdateArrowStaticAnimateFromTo(engine::Vector3 from, engine::Vector3 to) {
    if (_path.size() != 2) return;
    _path[0] = from;
    _path[1] = to;
}

void UITutorialFingers::SetArrowStaticAnimateArc(engine::Vector3 position, float radius, float time,
                                                 float angleoffset, float rotAngle, bool clockwise) {
    std::vector<engine::Vector3> points;
    points.reserve(32);
    // The last point is at 31/32 of rotAngle: for offset 0 and 360 degrees the points are 11.25
    // apart and end at 348.75, so the first point is not doubled.
    for (int i = 0; i < 32; ++i) points.push_back(OnCircle(position, radius, angleoffset + rotAngle * i / 32.0f));
    if (clockwise) std::reverse(points.begin(), points.end());
    SetArrowStaticAnimatePath(std::move(points), time);
}

void UITutorialFingers::AnimateArc(engine::Vector3 position, float radius, float speed, float startAngle,
                                   float endAngle) {
    // Brings the end angle into 0 to 360. The loop below then picks the shortest signed turn: from
    // 350 to 10 the plain difference is -340, but adding 360 gives 20, so the sweep goes upwards
    // through 360.
    float e = std::fmod(endAngle, 360.0f);
    if (e < 0.0f) e += 360.0f;
    float best = e - startAngle;
    for (float d : {e - startAngle + 360.0f, e - startAngle - 360.0f})
        if (std::abs(d) < std::abs(best)) best = d;
    const float step = best >= 0.0f ? 1.0f : -1.0f;
    auto arrived = [e](float a) { return a > e - 2.0f && a <= e + 2.0f; };
    // Already there, so there is nothing to sweep and the hand is hidden.
    if (arrived(startAngle)) {
        SetArrowStatic(false);
        return;
    }
    std::vector<engine::Vector3> points;
    float a = startAngle;
    // At most one turn: an end angle the sweep can never land near stops after 360 steps.
    for (int guard = 0; guard < 362; ++guard) {
        a += step;
        points.push_back(OnCircle(position, radius, a));
        // Wrapped after each step so that the angle can meet the end's window. From 350 to 10 it
        // runs 351 to 360, goes on from 0 and stops at 9, the first angle above 8.
        if (a >= 360.0f) a -= 360.0f;
        if (a < 0.0f) a += 360.0f;
        if (arrived(a)) break;
    }
    AnimatePathWithConstSpeed(std::move(points), speed);
}

void UITutorialFingers::StepPath(float dt) {
    auto* hand = _arrowStatic.Get();
    if (!hand || !hand->ActiveInHierarchy() || _path.size() < 2) return;
    if (_pathDelay > 0.0f) {
        _pathDelay -= dt;
        return;
    }
    auto* t = hand->transform();
    const engine::Vector3 target = _path[std::min<size_t>(_pathIndex, _path.size() - 1)];
    const engine::Vector3 p = t->Position();
    const engine::Vector3 d = target - p;
    const float dist = glm::length(d);
    const float move = _speed * dt;
    // Lands exactly on a target within reach, so the hand never overshoots and at most one point
    // is passed per frame. At speed 100 and dt 0.02 the move is 2: a target 5 away is approached
    // by 2/5 of the gap. The zero test also avoids dividing by zero.
    t->SetPosition(dist <= move || dist == 0.0f ? target : p + d * (move / dist));
    // The index advances only once the target is reached. Past the last point the hand jumps back
    // to the first, pauses, and heads for point 1 again.
    if (glm::distance(t->Position(), target) < 0.01f && ++_pathIndex >= static_cast<int>(_path.size())) {
        t->SetPosition(_path[0]);
        _pathDelay = kPassPause;
        _pathIndex = 1;
    }
}

void UITutorialFingers::Update() {
    StepPath(engine::Time::deltaTime());
}

void UITutorialFingers::RegisterType() {
    // Only the picture references are registered; the path and its progress are run-time state.
    engine::meta::Class<UITutorialFingers>("UITutorialFingers")
        .Base<UIElement>()
        .Field("_pinchOut", &UITutorialFingers::_pinchOut)
        .Field("_pinchIn", &UITutorialFingers::_pinchIn)
        .Field("_swipeLeft", &UITutorialFingers::_swipeLeft)
        .Field("_swipeRight", &UITutorialFingers::_swipeRight)
        .Field("_arrowStatic", &UITutorialFingers::_arrowStatic)
        .Field("_arrowAnimated", &UITutorialFingers::_arrowAnimated);
}

}  // namespace game
