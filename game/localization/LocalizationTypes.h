#pragma once

namespace game::localization {

/// Registers LocalizedText, LocalizationSettings and their enums with the type registry
/// (idempotent; the app calls it at start-up).
void RegisterTypes();

}  // namespace game::localization
