/*
 * Builds a scene in code, makes it the active one, unloads the rest and then fills it with a
 * camera, a canvas and three lines of text. Each line is placed by anchors, as fractions of the
 * canvas, so the layout follows the window's size.
 */
#include "app/StartupError.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace app {
namespace {

using namespace engine;
using namespace engine::ui;

Text* Line(Transform* canvas, const std::string& text, Vector2 anchorMin, Vector2 anchorMax, int size,
           const Color& color) {
    GameObject* go = GameObject::CreateUI("Line", canvas);
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetAnchorMin(anchorMin);
    rt->SetAnchorMax(anchorMax);
    // No size beyond the anchors, so the box is exactly the area between them: {0.08, 0.22} to
    // {0.92, 0.7} is 84% of the width and 48% of the height.
    rt->SetSizeDelta({0, 0});
    auto* t = go->AddComponent<Text>();
    t->SetSupportRichText(false);  // the reason is file text, not markup
    t->SetText(text);
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetAlignment(TextAnchor::UpperLeft);
    t->SetHorizontalOverflow(HorizontalWrapMode::Wrap);
    return t;
}

}  // namespace

void ShowStartupError(const std::string& reason) {
    Runtime& rt = Runtime::Get();
    Scene* scene = rt.CreateScene("StartupError");
    rt.SetActiveScene(scene);
    // The other scenes are gathered into a separate list first, because unloading while walking
    // Scenes() would change the container under the loop. The new scene is already active by then,
    // so unloading never takes away the active one.
    for (Scene* old : [&] {
             std::vector<Scene*> others;
             for (auto& s : rt.Scenes())
                 if (s.get() != scene) others.push_back(s.get());
             return others;
         }())
        rt.UnloadScene(old);
    GameObject::Create("Camera")->AddComponent<Camera>()->SetBackgroundColor(Color(0.12f, 0.1f, 0.1f, 1));
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    const Color light(0.95f, 0.92f, 0.86f, 1);
    Line(canvas->transform(), "The game could not start", {0.08f, 0.72f}, {0.92f, 0.88f}, 48,
         Color(1.0f, 0.62f, 0.45f, 1));
    Line(canvas->transform(), reason, {0.08f, 0.22f}, {0.92f, 0.7f}, 26, light);
    Line(canvas->transform(), "The same line is in the log. Close the window to quit.", {0.08f, 0.08f},
         {0.92f, 0.18f}, 24, Color(0.7f, 0.68f, 0.64f, 1));
}

}  // namespace app
