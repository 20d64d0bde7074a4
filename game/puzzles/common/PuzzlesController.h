#pragma once
// Shows, caches, fades in and hides the level's puzzles. Lives on a full-screen canvas object
// above the level; overlay puzzles are copied under it on first show, scene puzzles stay where
// they are. The cache is keyed by the template object's instance id, so two activators naming
// one template share one live puzzle.
#include "engine/core/RectTransform.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "game/core/MonoSingleton.h"
#include "game/puzzles/common/Puzzle.h"

#include <cstdint>
#include <map>

namespace Puzzles::Common {

class PuzzleActivator;

class PuzzlesController : public game::MonoSingleton<PuzzlesController> {
public:
    const char* TypeName() const override { return "PuzzlesController"; }
    static void RegisterType();

    static constexpr float kFadeDuration = 0.5f;

    void ShowPuzzle(PuzzleActivator* activator);
    void HidePuzzle(Puzzle* puzzle);
    void HideActivePuzzle();
    /// Destroys every cached puzzle (scene puzzles included) and empties the cache.
    void Clear();
    static void SetFullscreen(engine::RectTransform* rect);
    void EnableUIBackground();
    void DisableUIBackground();

    Puzzle* ActivePuzzle() const { return _activePuzzle.Get(); }
    size_t CachedCount() const { return _puzzles.size(); }
    float GroupAlpha() const;

protected:
    void Init() override;
    void OnDestroy() override;

private:
    static bool IsScenePuzzle(Puzzle* templ);
    void SetGroupAlpha(float alpha);

    engine::Ref<engine::ui::CanvasGroup> _group;
    engine::Ref<engine::ui::Graphic> _background;
    std::map<uint64_t, engine::Ref<Puzzle>> _puzzles;
    engine::Ref<Puzzle> _activePuzzle;
    engine::Tween _fade;
};

}  // namespace Puzzles::Common
