/*
 * Answers axis reads from one shared provider when it is set and from Input otherwise, deciding
 * afresh on each call.
 */
#include "engine/camera/CameraInput.h"

#include "engine/input/Input.h"

namespace engine {
namespace {
CameraInput::AxisProvider& Provider() {
    static CameraInput::AxisProvider provider;
    return provider;
}
}  // namespace

void CameraInput::SetAxisProvider(AxisProvider provider) { Provider() = std::move(provider); }

void CameraInput::ResetAxisProvider() { Provider() = nullptr; }

float CameraInput::GetAxis(std::string_view axisName) {
    if (axisName.empty()) return 0.0f;
    // An empty std::function tests as false, which is how a reset leads back to Input.
    if (auto& p = Provider()) return p(axisName);
    return Input::GetAxis(axisName);
}

}  // namespace engine
