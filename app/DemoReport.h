#pragma once
// What a demo run prints as it plays: the active scene, the open windows, the carried items and
// the active puzzle's state, one line whenever one of them changes, and a summary at the end.

namespace app {

/// Starts reporting from the next frame on (once per process).
void StartDemoReport();

/// Logs the summary of what the demo went through.
void LogDemoSummary();

}  // namespace app
