#pragma once
// The game in a web browser (the Emscripten build). The browser owns the frame loop: the host hands it the
// running engine instead of looping itself, and the page reads the game's state through exported calls.
// Saves live in the browser's IndexedDB: the page (tools/web/pre.js) loads the data folder's files before the
// game starts; every completed write of the preference store is pushed to IndexedDB (one transaction, so a
// tab closed halfway keeps the previous save). One tab owns the saves; a push that fails or never finishes
// is reported and retried with a back-off, and the game's save notice shows meanwhile.
#include <memory>

class Engine;

namespace hoist {
struct HostOptions;
}

namespace hoist::web {

// Takes the engine and the options it points at; the browser calls Engine::Frame once per display frame
// until the game quits. Returns at once (the page keeps running).
void RunInBrowser(std::unique_ptr<Engine> engine, std::unique_ptr<HostOptions> options);

// Pushes the data folder's files to IndexedDB (after the preference store wrote its file). Writes that come
// while one is on its way are folded into one more push after it.
void PersistDataFolder();

// This tab holds the saves (another tab of the game, opened first, may hold them: this one then never writes).
bool OwnsSaveFolder();

// The browser storage is not taking the saves: none in this browser, unreadable, another tab owns it, or the
// last push failed (it is being retried).
bool SavesFailing();

}  // namespace hoist::web
