/*
 * Keeps a currency amount in PlayerPrefs with a cached copy, and opens the windows that announce
 * or confirm a change. Set, Add, Spend and ReceivePending end in StoreAndReport, which updates the
 * cache, the store and the listeners in that order. Reads go through ReadAmount, which turns
 * whatever text is stored into a value from 0 to INT32_MAX.
 */
#include "game/economy/Balance.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/Prefab.h"
#include "game/economy/BalanceOperationData.h"
#include "game/economy/CurrencyBalanceOperationWindow.h"
#include "game/economy/CurrencyBalanceSpendingWindow.h"
#include "game/economy/CurrencyManager.h"

#include <algorithm>
#include <charconv>

namespace game {

// The cached value starts at 0 and nothing is read here; UpdateBalance brings it in line with the
// store.
Balance::Balance(CurrencyManager* manager, std::shared_ptr<engine::Prefab> balanceOperationWindow,
                 std::shared_ptr<engine::Prefab> balanceSpendingWindow,
                 std::shared_ptr<engine::Sprite> itemImage, std::string balanceId, std::string pendingId)
    : _manager(manager),
      _balanceOperationWindow(std::move(balanceOperationWindow)),
      _balanceSpendingWindow(std::move(balanceSpendingWindow)),
      _itemImage(std::move(itemImage)),
      _balanceId(std::move(balanceId)),
      _pendingId(std::move(pendingId)) {}

// Parsing in 64 bits tells a number just past the int range from text that is no number:
// '3000000000' gives INT32_MAX, while '-5' and '12x' give 0. lastBad holds the text last warned
// about, so repeated reads log it once; a good read clears it.
int Balance::ReadAmount(const std::string& key, std::string& lastBad) const {
    const std::optional<std::string> text = engine::PlayerPrefs::GetAsText(key);
    if (!text) return 0;
    int64_t value = 0;
    const char* end = text->data() + text->size();
    const auto [ptr, ec] = std::from_chars(text->data(), end, value);
    const bool number = ec == std::errc() && ptr == end && !text->empty();
    if (number && value >= 0 && value <= INT32_MAX) {
        lastBad.clear();
        return int(value);
    }
    const bool tooLarge = number && value > INT32_MAX;
    if (*text != lastBad) {
        lastBad = *text;
        engine::Log::Warning("gems: the stored {} '{}' is {}; counted as {}", key, *text,
                             tooLarge ? "above the largest amount" : number ? "negative" : "not a number",
                             tooLarge ? INT32_MAX : 0);
    }
    return tooLarge ? INT32_MAX : 0;
}

int Balance::ReadStored() const { return ReadAmount(_balanceId, _lastBadStored); }

int Balance::Pending() const { return _pendingId.empty() ? 0 : ReadAmount(_pendingId, _lastBadPending); }

void Balance::AddPending(int value) {
    if (value <= 0) return;
    if (_pendingId.empty()) {  // nowhere to wait: it arrives at once
        Add(value);
        return;
    }
    // With 2147483640 pending, adding 10 makes 2147483650 in 64 bits, which is stored as
    // 2147483647.
    const int64_t sum = int64_t(Pending()) + value;
    engine::PlayerPrefs::SetInt(_pendingId, int(std::min<int64_t>(sum, INT32_MAX)));
    _lastBadPending.clear();
}

// Without a pending key Pending gives 0 and nothing moves. With 50 pending, a request for 20
// leaves 30 and adds 20 to the balance; a request for 80 moves the 50 and deletes the key.
void Balance::ReceivePending(int value) {
    const int pending = Pending();
    const int amount = std::min(value, pending);
    if (amount <= 0) return;
    const int64_t sum = int64_t(ReadStored()) + amount;
    {
        engine::PlayerPrefs::Batch arrive;  // the gems leave the pending amount as they reach the balance
        if (pending > amount)
            engine::PlayerPrefs::SetInt(_pendingId, pending - amount);
        else
            engine::PlayerPrefs::DeleteKey(_pendingId);
        _lastBadPending.clear();
        // Still inside the batch's scope, so BalanceChanged listeners run before the transaction
        // ends.
        StoreAndReport(int(std::min<int64_t>(sum, INT32_MAX)));
    }
}

// The cache is set before the listeners run, so a handler that asks Value() gets the new amount.
// An unchanged value is stored and reported too.
void Balance::StoreAndReport(int value) {
    _value = value;
    engine::PlayerPrefs::SetInt(_balanceId, value);
    _lastBadStored.clear();
    if (BalanceChanged.HasListeners()) BalanceChanged.Invoke(value);
}

void Balance::Set(int value) {
    StoreAndReport(std::max(value, 0));
}

void Balance::Add(int value) {
    const int stored = ReadStored();
    // Saturate rather than wrap: a balance never turns negative through an overflow.
    const int64_t sum = int64_t(stored) + (value > 0 ? value : 0);
    StoreAndReport(int(std::min<int64_t>(sum, INT32_MAX)));
}

void Balance::Spend(int value) {
    const int stored = ReadStored();
    // This cannot overflow, as stored is at least 0 and value is positive here. With 5 stored,
    // spending 8 gives -3, which is kept as 0.
    const int v = value > 0 ? stored - value : stored;
    StoreAndReport(std::max(v, 0));
}

// Writes nothing: unreadable text stays in the store, and listeners are told only when the amount
// read differs from the cache.
Balance& Balance::UpdateBalance() {
    const int stored = ReadStored();
    if (stored != _value) {
        _value = stored;
        if (BalanceChanged.HasListeners()) BalanceChanged.Invoke(stored);
    }
    return *this;
}

namespace {

// Callers must expect nullptr. Without a manager the window is still made, but with no parent.
template <typename W>
W* MakeWindow(const std::shared_ptr<engine::Prefab>& templ, CurrencyManager* manager) {
    if (!templ) {
        engine::Log::Error("Failed to get component... (no window template)");
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(*templ, manager ? manager->WindowsParent() : nullptr);
    if (!go) return nullptr;
    W* window = go->GetComponent<W>();
    if (!window) engine::Log::Error("Failed to get component... ({} has no {})", templ->Path(), W::kTypeName);
    return window;
}

}  // namespace

// When no window can be made, closedCallback is dropped without being called, so gems that wait
// for it stay pending.
void Balance::ShowOperationWindow(const std::string& text, int itemsCount,
                                  std::function<void()> closedCallback) {
    auto* window = MakeWindow<CurrencyBalanceOperationWindow>(_balanceOperationWindow, _manager);
    if (!window) return;
    window->Show(BalanceOperationData{_itemImage, text, itemsCount}, std::move(closedCallback),
                 engine::Vector3(0.0f));
}

void Balance::ShowSpendWindow(const std::string& text, int itemsCount,
                              std::function<void()> confirmedCallback,
                              std::function<void()> canceledCallback) {
    auto* window = MakeWindow<CurrencyBalanceSpendingWindow>(_balanceSpendingWindow, _manager);
    if (!window) return;
    window->Show(BalanceOperationData{_itemImage, text, itemsCount}, std::move(confirmedCallback),
                 std::move(canceledCallback));
}

}  // namespace game
