#pragma once
// Small helpers shared by the user-interface tests: a 1280x720 screen, a canvas with a ray
// caster, rectangles placed by centre and size, and frames with injected touches.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

namespace engine::ui::testing {

class UITest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Get().Reset();
        Input::Reset();
        EventSystem::Current().Reset();
        Screen::Set(1280, 720);
        Runtime::Get().SetActiveScene(Runtime::Get().CreateScene("UITest"));
    }
    void TearDown() override {
        Runtime::Get().Reset();
        Input::Reset();
        EventSystem::Current().Reset();
    }

    static Canvas* MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
        GameObject* go = GameObject::CreateUI(name);
        auto* c = go->AddComponent<Canvas>();
        c->SetSortOrder(sortOrder);
        go->AddComponent<GraphicRaycaster>();
        Canvas::ForceUpdateCanvases();
        return c;
    }
    /// A rectangle centred at `centre` (parent-relative, parent centre = origin) of `size`.
    static RectTransform* MakeRect(const std::string& name, Component* parent, Vector2 centre, Vector2 size) {
        GameObject* go = GameObject::CreateUI(name, parent ? parent->transform() : nullptr);
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(centre);
        return rt;
    }
    /// A plain white image filling a new rectangle.
    static Image* MakeImage(const std::string& name, Component* parent, Vector2 centre, Vector2 size) {
        return MakeRect(name, parent, centre, size)->gameObject()->AddComponent<Image>();
    }

    static void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) Runtime::Get().Tick(1.0f / 60.0f);
    }
    static void Press(Vector2 p) {
        Input::InjectTouch(0, TouchPhase::Began, p);
        Frame();
    }
    static void Move(Vector2 p) {
        Input::InjectTouch(0, TouchPhase::Moved, p);
        Frame();
    }
    static void Release(Vector2 p) {
        Input::InjectTouch(0, TouchPhase::Ended, p);
        Frame();
    }
    static void Tap(Vector2 p) {
        Press(p);
        Release(p);
    }
    /// Screen point of a canvas point (canvas centre = origin) on a 1280x720 screen at scale 1.
    static Vector2 At(Vector2 canvasPoint) { return canvasPoint + Vector2(640.0f, 360.0f); }
};

}  // namespace engine::ui::testing
