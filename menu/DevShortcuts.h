#pragma once
// Development shortcuts (the A key that unlocks a level without an advert).
// Off for players: only a run started with --dev turns them on.
namespace DevShortcuts {
// True while the running engine was started in development mode.
bool enabled();
}  // namespace DevShortcuts
