#pragma once
// Shows a note's content (the whole note when the player holds it, else its first piece) and
// takes that note out of the bar while it is read; hiding the content puts it back.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/inventory/ItemScriptableObject.h"

namespace game {

class NoteHint : public engine::Component {
public:
    const char* TypeName() const override { return "NoteHint"; }
    static void RegisterType();

    void ShowNoteHint();
    void HideNoteHint();

    const ItemPtr& CurrentNote() const { return _currentNoteItem; }

protected:
    void Start() override;

private:
    ItemPtr _NoteCombinedItem;
    ItemPtr _Note1Item;
    engine::Ref<engine::GameObject> _HintObject;
    ItemPtr _currentNoteItem;
};

}  // namespace game
