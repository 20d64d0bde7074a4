/*
 * Moves a rendering camera to the enabled virtual camera with the highest priority, mixing it with
 * the outgoing side while a blend runs. ManualUpdate drives the work: it advances the running
 * blend, compares the winner with _live and may start a new Blend, then updates the cameras
 * involved, evaluates them and applies the result. Blends nest, so an interrupted blend becomes
 * the source side of its successor. Enabled brains share one list, which a system added on the
 * first enable walks in the camera phase.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/camera/detail/CameraSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace engine {

// A blend from a camera (or from a running blend) to a camera. The source side keeps moving.
struct CameraBrain::Blend {
    // Unset while fromBlend supplies the source side; Advance fills it in when the inner blend
    // finishes.
    Ref<VirtualCamera> camA;
    std::unique_ptr<Blend> fromBlend;
    CameraState lastA;  // used when camA is gone
    std::string descA;
    Ref<VirtualCamera> camB;
    // Evaluate refreshes this while camB exists, so a destroyed camera leaves its last state in
    // the mix.
    CameraState lastB;
    CameraBlendDefinition def;
    float elapsed = 0.0f;

    float Progress() const { return def.duration > 0.0f ? std::min(1.0f, elapsed / def.duration) : 1.0f; }
    bool Finished() const { return elapsed >= def.duration; }

    void Advance(float dt) {
        elapsed += dt;
        if (fromBlend) {
            fromBlend->Advance(dt);
            if (fromBlend->Finished()) {
                // The inner blend has arrived: this side is just its camera now.
                camA = fromBlend->camB;
                // Everything needed is copied out before the reset below destroys the inner blend.
                lastA = fromBlend->lastB;
                descA = fromBlend->camB ? fromBlend->camB->Description() : fromBlend->DescribeB();
                fromBlend.reset();
            }
        }
    }

    std::string DescribeB() const { return camB ? camB->Description() : std::string("(none)"); }
    std::string Describe() const { return DescribeA() + " -> " + DescribeB(); }
    std::string DescribeA() const {
        if (fromBlend) return "(" + fromBlend->Describe() + ")";
        if (VirtualCamera* a = camA.Get()) return a->Description();
        return descA;
    }

    template <typename Fn>
    void ForEachCamera(Fn&& fn) {
        if (fromBlend) fromBlend->ForEachCamera(fn);
        else if (VirtualCamera* a = camA.Get()) fn(a);
        if (VirtualCamera* b = camB.Get()) fn(b);
    }

    // Goes down to the innermost blend first, and each level keeps the result in lastA. It reads
    // camera states without updating them, so ForEachCamera must have updated them earlier in the
    // frame.
    CameraState Evaluate() {
        if (fromBlend) lastA = fromBlend->Evaluate();
        else if (VirtualCamera* a = camA.Get()) lastA = a->State();
        if (VirtualCamera* b = camB.Get()) lastB = b->State();
        return CameraState::Lerp(lastA, lastB, def.Weight(Progress()));
    }
};

namespace {
std::vector<CameraBrain*>& Brains() {
    static std::vector<CameraBrain*> list;
    return list;
}
}  // namespace

namespace cameradetail {
void EnsureCameraSystem() {
    // The initializer of a local static runs once, so enabling many cameras and brains still adds
    // a single system.
    static bool registered = [] {
        Runtime::Get().AddSystem(FramePhase::Camera, kCameraSystemOrder, "camera brain", [] {
            // Listeners may enable or disable brains: walk a copy, re-checking each.
            static std::vector<Ref<CameraBrain>> brains;
            brains.assign(Brains().begin(), Brains().end());
            for (auto& ref : brains)
                if (CameraBrain* b = ref.Get(); b && b->IsActiveAndEnabled())
                    b->ManualUpdate(b->IgnoreTimeScale() ? Time::unscaledDeltaTime() : Time::deltaTime());
        });
        return true;
    }();
    (void)registered;
}
}  // namespace cameradetail

CameraBrain::CameraBrain() = default;
CameraBrain::~CameraBrain() {
    // Repeats the removal done in OnDisable so that no pointer to a dead brain stays listed; it
    // does nothing when the entry is already gone.
    auto& list = Brains();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

const std::vector<CameraBrain*>& CameraBrain::AllEnabled() { return Brains(); }

void CameraBrain::OnEnable() {
    cameradetail::EnsureCameraSystem();
    Brains().push_back(this);
}

void CameraBrain::OnDisable() {
    auto& list = Brains();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

CameraBlendDefinition CameraBrain::BlendFor(const VirtualCamera* from, const VirtualCamera* to) const {
    const std::string a = from ? from->Description() : std::string();
    const std::string b = to ? to->Description() : std::string();
    const CustomCameraBlend* anyFrom = nullptr;
    const CustomCameraBlend* anyTo = nullptr;
    // An exact pair returns at once, while wildcard matches are only remembered until the whole
    // list has been searched. With "*" -> B listed before A -> B, going from A to B still uses the
    // second entry.
    for (const auto& c : _customBlends) {
        if (c.from == a && c.to == b) return c.blend;
        if (c.from == "*" && c.to == b && !anyFrom) anyFrom = &c;
        if (c.from == a && c.to == "*" && !anyTo) anyTo = &c;
    }
    if (anyFrom) return anyFrom->blend;
    if (anyTo) return anyTo->blend;
    return _defaultBlend;
}

float CameraBrain::BlendProgress() const { return _blend ? _blend->Progress() : 0.0f; }

float CameraBrain::BlendWeight() const { return _blend ? _blend->def.Weight(_blend->Progress()) : 0.0f; }

VirtualCamera* CameraBrain::BlendIncomingCamera() const { return _blend ? _blend->camB.Get() : nullptr; }

VirtualCamera* CameraBrain::BlendOutgoingCamera() const {
    return _blend && !_blend->fromBlend ? _blend->camA.Get() : nullptr;
}

std::string CameraBrain::BlendOutgoingDescription() const {
    if (!_blend) return {};
    return _blend->fromBlend ? _blend->fromBlend->Describe() : _blend->DescribeA();
}

void CameraBrain::ManualUpdate(float deltaTime) {
    // A listener may destroy this brain during CameraActivated; self shows that before a member is
    // touched again.
    Ref<CameraBrain> self(this);
    VirtualCamera* previous = _live.Get();
    VirtualCamera* next = VirtualCamera::HighestPriority();

    // Advancing comes before the choice of camera, so a blend created below shows progress 0 in
    // its first frame, and a finished one is dropped before it can become a source.
    if (_blend) {
        _blend->Advance(deltaTime);
        if (_blend->Finished()) _blend.reset();
    }

    // A destroyed live camera reads as null while its id stays set, so when next is null too, only
    // the id reveals the change.
    if (next != previous || (!next && _live.Id().index != 0)) {
        const bool hadLive = _live.Id().index != 0;  // set before, possibly destroyed since
        if (next && _hasOutput && hadLive) {
            const CameraBlendDefinition def = BlendFor(previous, next);
            if (def.IsCut()) {
                _blend.reset();
            } else {
                // A zero time step refreshes the incoming camera's state without advancing it, so
                // lastB starts out current.
                if (next) next->UpdateCameraState(0.0f);
                auto blend = std::make_unique<Blend>();
                if (_blend) {
                    // Taking the whole running blend as the source keeps the picture from jumping:
                    // A -> B interrupted by C becomes (A -> B) -> C.
                    blend->fromBlend = std::move(_blend);
                } else {
                    blend->camA.Reset(previous);
                    // A destroyed camera has no state to read, so the last output serves as the
                    // starting pose.
                    blend->lastA = previous ? previous->State() : _output;
                    blend->descA = previous ? previous->Description() : std::string("(previous)");
                }
                blend->camB.Reset(next);
                blend->lastB = next->State();
                blend->def = def;
                _blend = std::move(blend);
            }
        } else {
            _blend.reset();
        }
        _live.Reset(next);
        // _live is already set, so listeners see the new camera. It is read again afterwards
        // because they may have changed or destroyed it.
        CameraActivated.Invoke(next, previous);
        if (!self) return;
        next = _live.Get();
    }

    if (_blend) {
        // The blend holds its cameras by Ref, so an outgoing camera that has been disabled is
        // still updated here.
        _blend->ForEachCamera([deltaTime](VirtualCamera* c) { c->UpdateCameraState(deltaTime); });
        _output = _blend->Evaluate();
        _hasOutput = true;
    } else if (next) {
        next->UpdateCameraState(deltaTime);
        _output = next->State();
        _hasOutput = true;
    }
    // With no live camera the last output is applied again, which holds the view where it was.
    if (_hasOutput) ApplyOutput();
    CameraUpdated.Invoke(this);
}

void CameraBrain::ApplyOutput() {
    Transform* t = transform();
    t->SetPosition(_output.position);
    t->SetRotation(_output.rotation);
    if (Camera* cam = GetComponent<Camera>()) {
        cam->SetOrthographic(_output.lens.orthographic);
        cam->SetFieldOfView(_output.lens.fieldOfView);
        cam->SetOrthographicSize(_output.lens.orthographicSize);
        cam->SetNearClipPlane(_output.lens.nearClipPlane);
        cam->SetFarClipPlane(_output.lens.farClipPlane);
    }
}

}  // namespace engine
