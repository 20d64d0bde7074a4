/*
 * Draws one prefab into a PNG whose alpha channel is worked out from the rendered pixels.
 * RenderItemIcon loads the prefab, opens a hidden window, creates the item and makes sure that it
 * has a camera and a light. It then renders the still scene over black and over white, crops the
 * middle square of both frames and combines them into one picture. The window has to be open
 * before the item is created and rendered, and is closed once the pixels have been read, since the
 * remaining work uses only the copied buffers.
 */
#include "app/IconRenderer.h"

#include "app/AppOptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/Prefab.h"

#include <algorithm>
#include <cmath>

namespace app {

using namespace engine;

std::vector<uint8_t> IconFromBackgrounds(const std::vector<uint8_t>& overBlack, const std::vector<uint8_t>& overWhite) {
    std::vector<uint8_t> out(std::min(overBlack.size(), overWhite.size()));
    for (size_t i = 0; i + 3 < out.size(); i += 4) {
        // Over black a pixel is c*a, over white c*a + (1 - a): the difference is 1 - a.
        int diff = 0;
        // The channel that differs most decides, so a pixel gets the lowest coverage that any of
        // its channels suggests.
        for (int c = 0; c < 3; ++c) diff = std::max(diff, int(overWhite[i + size_t(c)]) - int(overBlack[i + size_t(c)]));
        int alpha = std::clamp(255 - diff, 0, 255);
        // Dividing by alpha undoes the c*a of the black render. Half-covered red reads (128, 0, 0)
        // over black and (255, 127, 127) over white: diff is 127, alpha 128, and red returns to
        // 128 * 255 / 128 = 255. Alpha 0 has no colour to recover and would divide by zero.
        for (int c = 0; c < 3; ++c)
            out[i + size_t(c)] = alpha ? uint8_t(std::min(255, int(overBlack[i + size_t(c)]) * 255 / alpha)) : 0;
        out[i + 3] = uint8_t(alpha);
    }
    return out;
}

namespace {

// The square in the middle of the 16:9 frame, top row first.
std::vector<uint8_t> CropSquare(const std::vector<uint8_t>& rgba, int width, int height, int size) {
    std::vector<uint8_t> out(size_t(size) * size_t(size) * 4, 0);
    // A 910x512 frame with size 512 gives x0 = 199 and y0 = 0. A size larger than the frame makes
    // an offset negative; the pixels outside are skipped below and stay transparent black.
    int x0 = (width - size) / 2, y0 = (height - size) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int sx = x0 + x, sy = y0 + y;
            if (sx < 0 || sy < 0 || sx >= width || sy >= height) continue;
            std::copy_n(&rgba[(size_t(sy) * size_t(width) + size_t(sx)) * 4], 4, &out[(size_t(y) * size_t(size) + size_t(x)) * 4]);
        }
    return out;
}

void FrameItem(Camera& cam, GameObject& item) {
    Bounds all;
    bool any = false;
    for (Renderer* r : item.GetComponentsInChildren<Renderer>()) {
        Bounds b = r->WorldBounds();
        // The first box replaces the default one, so the default never widens the result.
        if (!any) all = b, any = true;
        else all.Encapsulate(b);
    }
    // The lower limit keeps the camera away from the centre when the item has no renderers, so
    // LookAt still has a direction.
    float radius = std::max(glm::length(all.extents), 0.01f);
    const float fov = 30.0f;
    // At radius / sin(half the angle) the view's edges just touch the sphere around the item, and
    // 1.05 leaves a margin: radius 1 gives 1 / sin(15°) * 1.05, about 4.06.
    float distance = radius / std::sin(glm::radians(fov * 0.5f)) * 1.05f;
    Vector3 from = glm::normalize(Vector3(-0.45f, 0.5f, -1.0f));
    cam.SetFieldOfView(fov);
    cam.SetNearClipPlane(std::max(distance - radius * 2.0f, 0.01f));
    cam.SetFarClipPlane(distance + radius * 2.0f);
    cam.transform()->SetPosition(all.center + from * distance);
    cam.transform()->LookAt(all.center);
}

}  // namespace

int RenderItemIcon(const AppOptions& options) {
    const int size = options.iconSize;
    const std::string out = options.screenshot.empty() ? "Icon.png" : options.screenshot;
    auto prefab = AssetDatabase::Get().Load<Prefab>(options.renderIcon);
    if (!prefab) {
        Log::Error("render-icon: no prefab '{}'", options.renderIcon);
        return kExitUsage;
    }
    WindowConfig config;
    config.width = int(std::lround(size * Window::kAspect));
    config.height = size;
    config.resizable = false;
    config.vsync = false;
    config.hidden = true;
    if (!Window::Open(config)) {
        Log::Error("render-icon: no window could be opened (try SDL_VIDEODRIVER=offscreen)");
        return kExitFailed;
    }
    GameObject* item = Instantiate(*prefab);
    if (!item) {
        Window::Close();
        return kExitFailed;
    }
    Camera* cam = nullptr;
    for (Camera* c : item->GetComponentsInChildren<Camera>()) cam = cam ? cam : c;
    if (!cam) {
        cam = GameObject::Create("IconCamera")->AddComponent<Camera>();
        FrameItem(*cam, *item);
    }
    if (item->GetComponentsInChildren<Light>().empty()) {
        auto* light = GameObject::Create("IconLight")->AddComponent<Light>();
        light->SetType(LightType::Directional);
        light->SetShadows(LightShadows::None);
        light->transform()->SetRotation(EulerDegrees({45.0f, 30.0f, 0.0f}));
        RenderSettings::SetAmbientLight(Color(0.45f, 0.45f, 0.5f, 1.0f));
    }
    cam->SetClearFlags(CameraClearFlags::SolidColor);
    // The scene advances once, before both renders. A tick between them could move something, and
    // that movement would be taken for transparency.
    Runtime::Get().Tick(1.0f / 60.0f);

    // Only the square in the middle of the frame is drawn, twice, over black and over white.
    std::vector<uint8_t> shots[2];
    int w = 0, h = 0;
    for (int k = 0; k < 2; ++k) {
        Rect area = Window::PlayArea();
        float side = std::min(area.width, area.height);
        cam->SetViewportRect(Rect{(1.0f - side / area.width) * 0.5f, 0.0f, side / area.width, 1.0f});
        cam->SetBackgroundColor(k == 0 ? Color(0, 0, 0, 1) : Color(1, 1, 1, 1));
        Window::RenderFrame();
        if (!Window::ReadPixels(shots[k], w, h)) break;
    }
    Window::Close();
    // The loop stops at a failed read, so after a failed first one the second buffer was never
    // filled: this test covers both.
    if (shots[1].empty()) {
        Log::Error("render-icon: the frame could not be read");
        return kExitFailed;
    }
    std::vector<uint8_t> icon =
        IconFromBackgrounds(CropSquare(shots[0], w, h, std::min(w, h)), CropSquare(shots[1], w, h, std::min(w, h)));
    if (!Window::SavePng(out, icon, std::min(w, h), std::min(w, h))) return kExitFailed;
    Log::Info("render-icon: {} written ({}x{}) from {}", out, std::min(w, h), std::min(w, h), prefab->FileName());
    return kExitOk;
}

}  // namespace app
