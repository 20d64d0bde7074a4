#pragma once
// The remote: a press sequence whose buttons stand in the level. A button flashes white for a
// moment on every press; it is pressed by a tap on it, or through the level's Clickable on the
// same object when `useClickable` is set.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "engine/event/SceneEvent.h"
#include "engine/routine/Routine.h"
#include "game/level/Interact.h"
#include "game/puzzles/common/PuzzleItem.h"
#include "game/puzzles/common/RendererWrap.h"
#include "game/puzzles/sequence/SequencePuzzle.h"

#include <memory>
#include <string>

namespace engine {
class Animation;
}

namespace game {

class RemotePuzzleItem : public Puzzles::Common::PuzzleItem, public Puzzles::Common::IClickHandler {
public:
    static constexpr float kFlashSeconds = 0.3f;

    const char* TypeName() const override { return "RemotePuzzleItem"; }
    Puzzles::Common::InteractType GetInteractType() const override { return Puzzles::Common::InteractType::Click; }
    void Click(Puzzles::Common::IInteract&) override { Click(); }
    void Click() override;
    void UpdateState() override;
    /// Plays the named clip of the button's animation, if it has one.
    void PlayAnimation(const std::string& name);
    bool Flashing() const { return _routine.IsRunning(); }
    engine::Color RestColor() const { return _color; }

    /// Raised by every press that counts.
    engine::Event<> OnClick;
    bool useClickable = false;
    engine::SceneEvent<> _onClick;

protected:
    friend void RegisterRemoteTypes();
    void Awake() override;
    /// A flash cut short by the button going away leaves it on its rest colour.
    void OnDisable() override;
    void OnDestroy() override;
    void ListenToClickable();
    void OnClickableClicked();
    engine::Routine Flash();

    engine::Color _color{1.0f, 1.0f, 1.0f, 1.0f};
    Puzzles::Common::RendererWrap _renderer;
    bool _wrapped = false;
    int32_t _flashedState = 0;  ///< the state the last flash showed: only a new state flashes
    engine::RoutineHandle _routine;
    engine::Ref<engine::Animation> _animation;
    engine::Ref<engine::Component> _clickable;  ///< the Clickable listened to
    uint64_t _clickableToken = 0;
};

class RemotePuzzle : public SequencePuzzle {
public:
    const char* TypeName() const override { return "RemotePuzzle"; }
    /// Collects the buttons when none are listed and sets the inventory bar; no lesson text.
    void OnStart(std::shared_ptr<Puzzles::Common::PuzzleStartData> startData) override;
};

void RegisterRemoteTypes();

}  // namespace game
