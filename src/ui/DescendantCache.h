#pragma once
// Named descendants found once and kept while the tree and the components stand still: the UI looks a few
// of them up every frame (the figure's fit on the menu, the tutorial's tap hand), and a walk by name over
// a panel's whole subtree each frame costs more than the rest of the idle menu's logic.
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

class DescendantCache {
public:
  // root->FindDescendant(name), or null for a null root.
  GameObject* Find(GameObject* root, const char* name) { return Look(root, name).found; }
  // Its RectTransform (null when it has none), kept with it.
  RectTransform* FindRect(GameObject* root, const char* name) {
    Entry& e = Look(root, name);
    if (!e.rectLooked) {
      e.rect = e.found ? e.found->GetComponent<RectTransform>() : nullptr;
      e.rectLooked = true;
    }
    // A destroyed one is still kept until it is freed: look past it as GetComponent does.
    return e.rect && !e.rect->IsValid() ? e.found->GetComponent<RectTransform>() : e.rect;
  }

private:
  struct Entry {
    GameObject* root;
    const char* name;  // the callers' literals
    GameObject* found;
    RectTransform* rect = nullptr;
    bool rectLooked = false;
  };
  Entry& Look(GameObject* root, const char* name) {
    const uint64_t tree = Transform::treeVersion(), lives = Component::livesVersion();
    if (tree != tree_ || lives != lives_) {  // objects were made, moved, switched or freed: look again
      entries_.clear();
      tree_ = tree;
      lives_ = lives;
    }
    for (Entry& e : entries_)
      if (e.root == root && (e.name == name || std::strcmp(e.name, name) == 0)) return e;
    entries_.push_back(Entry{root, name, root ? root->FindDescendant(name) : nullptr});
    return entries_.back();
  }
  uint64_t tree_ = ~0ull, lives_ = ~0ull;
  std::vector<Entry> entries_;
};
