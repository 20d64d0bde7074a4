/*
 * Lends a carried note to the reader: showing removes it from the level inventory and keeps it in
 * _currentNoteItem, and hiding adds that same item back. A non-null _currentNoteItem therefore
 * means a note is out.
 */
#include "game/inventory/NoteHint.h"

#include "engine/meta/Reflect.h"
#include "game/level/Level.h"

namespace game {

void NoteHint::RegisterType() {
    engine::meta::Class<NoteHint>("NoteHint")
        .Base<engine::Component>()
        .Field("_NoteCombinedItem", &NoteHint::_NoteCombinedItem)
        .Field("_Note1Item", &NoteHint::_Note1Item)
        .Field("_HintObject", &NoteHint::_HintObject)
        .Method("ShowNoteHint", &NoteHint::ShowNoteHint)
        .Method("HideNoteHint", &NoteHint::HideNoteHint);
}

void NoteHint::Start() {
    _currentNoteItem.reset();
    if (auto* content = _HintObject.Get()) content->SetActive(false);
}

void NoteHint::ShowNoteHint() {
    Level* level = Level::Instance();
    // A second show while one note is out would take the other one too and lose the first.
    if (!level || _currentNoteItem) return;
    const LevelInventory& inventory = level->Inventory();
    ItemPtr note;
    if (_NoteCombinedItem && inventory.Contains(_NoteCombinedItem.get()))
        note = _NoteCombinedItem;
    else if (_Note1Item && inventory.Contains(_Note1Item.get()))
        note = _Note1Item;
    // When neither note is carried, the content is left as it was.
    if (!note) return;
    if (auto* content = _HintObject.Get()) content->SetActive(true);
    level->InventoryRemove(note);
    _currentNoteItem = note;
}

void NoteHint::HideNoteHint() {
    if (auto* content = _HintObject.Get()) content->SetActive(false);
    // The member is emptied before the item goes back, so code that reacts to the add already
    // finds no note out.
    ItemPtr note = std::move(_currentNoteItem);
    _currentNoteItem.reset();
    if (!note || !(note == _NoteCombinedItem || note == _Note1Item)) return;
    if (Level* level = Level::Instance()) level->InventoryAdd(note);
}

}  // namespace game
