#pragma once
// The game in a web browser (the Emscripten build). The browser owns the frame loop: the host hands it the
// running engine instead of looping itself, and the page reads the game's state through exported calls.
// Saves live in the browser's IndexedDB: the data folder is an IndexedDB-backed folder that the page loads
// before the game starts; every completed write of the preference store is pushed to IndexedDB (one
// transaction, so a tab closed halfway keeps the previous save).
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

}  // namespace hoist::web
