#pragma once
// One currency's balance (the game has one, for gems): a cached value that always equals the
// integer stored under its key, changed only through Set / Add / Spend / ReceivePending, each of
// which stores the new value and then tells BalanceChanged.
//
// A reward marks itself granted in the same store transaction (PlayerPrefs::Batch) that keeps
// its gems: either added at once, or added as pending when they arrive later (when a window
// closes). Pending gems left by a run that ended first arrive when the next run's manager is made.
//
// Add and Spend work from the stored value, not the cached one, so a writer that changed the
// store behind the balance's back (a progress wipe) is picked up at the next change.
#include "engine/event/Event.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Prefab;
class Sprite;
}  // namespace engine

namespace game {

class CurrencyManager;

class Balance {
public:
    Balance(CurrencyManager* manager, std::shared_ptr<engine::Prefab> balanceOperationWindow,
            std::shared_ptr<engine::Prefab> balanceSpendingWindow, std::shared_ptr<engine::Sprite> itemImage,
            std::string balanceId, std::string pendingId);

    int Value() const { return _value; }

    /// Stores max(value, 0).
    void Set(int value);
    /// Adds a positive amount; 0 or less keeps the value but still stores and reports it.
    void Add(int value);
    /// Takes a positive amount away, never below 0; nothing refuses an overdraft.
    void Spend(int value);
    /// Re-reads the stored value (reporting it when it differs from the cached one).
    Balance& UpdateBalance();

    /// Keeps a positive amount as granted but not yet arrived.
    void AddPending(int value);
    /// Moves up to `value` of the pending amount into the balance, in one store transaction.
    void ReceivePending(int value);
    /// The stored pending amount (bad stored values count as 0, like the balance's).
    int Pending() const;

    /// Announces a change: a fresh operation window with the currency's picture.
    void ShowOperationWindow(const std::string& text, int itemsCount, std::function<void()> closedCallback);
    /// Asks before spending: a fresh spending window.
    void ShowSpendWindow(const std::string& text, int itemsCount, std::function<void()> confirmedCallback,
                         std::function<void()> canceledCallback);

    /// The stored integer, 0 when absent. A stored value that is negative or not a number
    /// counts as 0, one above the 32-bit range as its top (one log line per bad value); the
    /// store keeps it until the next change.
    int ReadStored() const;

    const std::string& BalanceId() const { return _balanceId; }
    const std::shared_ptr<engine::Sprite>& ItemImage() const { return _itemImage; }
    CurrencyManager* Manager() const { return _manager; }

    engine::Event<int> BalanceChanged;

private:
    void StoreAndReport(int value);
    int ReadAmount(const std::string& key, std::string& lastBad) const;

    CurrencyManager* _manager = nullptr;
    std::shared_ptr<engine::Prefab> _balanceOperationWindow;
    std::shared_ptr<engine::Prefab> _balanceSpendingWindow;
    std::shared_ptr<engine::Sprite> _itemImage;
    std::string _balanceId;
    std::string _pendingId;
    int _value = 0;
    mutable std::string _lastBadStored;
    mutable std::string _lastBadPending;
};

}  // namespace game
