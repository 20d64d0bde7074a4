#pragma once
// The one place orbit rigs read their axes from. The game installs its own provider (which
// knows about the user interface, tutorials and focus); by default axes come from Input.
#include <functional>
#include <string_view>

namespace engine {

class CameraInput {
public:
    using AxisProvider = std::function<float(std::string_view axisName)>;

    static void SetAxisProvider(AxisProvider provider);
    /// Back to Input::GetAxis.
    static void ResetAxisProvider();
    /// The provider's value for the axis (0 for an empty name).
    static float GetAxis(std::string_view axisName);
};

}  // namespace engine
