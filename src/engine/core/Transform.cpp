/*
 * Keeps the tree of placements and works out world values only when they are asked for. Setters
 * store a local value and mark the subtree dirty; the first read of a world matrix then rebuilds
 * it, parents first, and caches it. World rotation and scale do not come from the matrix: they are
 * summed or multiplied up the parent chain. Changes to the tree also touch the scene's root list,
 * as a transform without a parent is kept there.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

void Transform::MarkDirty() {
  if (dirty_) return;  // the subtree below is dirty already (and stamped since it was last clean)
  dirty_ = true;
  stamp_ = ++stamps_;
  for (Transform* c : children_) c->MarkDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  if (dirty_) {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localEuler_, localScale_);
    // The recursion cleans the parents first. The local placement applies before the parent's,
    // hence its place on the right of the product.
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    dirty_ = false;
  }
  return world_;
}

// A dirty transform has only dirty ones below it (a transform is cleaned after its parents, and turns
// dirty with all that is clean below it), so a change to one that is dirty already has nothing to mark.
void Transform::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  MarkDirty();
}

Vector3 Transform::position() const { return localToWorldMatrix().GetPosition(); }

void Transform::SetPosition(Vector3 worldPosition) {
  // The stored position is relative to the parent, so the world point is first brought into the
  // parent's space.
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition);
}

void Transform::SetLocalEulerAngles(Vector3 degrees) {
  localEuler_ = degrees;
  MarkDirty();
}

Vector3 Transform::eulerAngles() const {
  Vector3 e = localEuler_;
  for (const Transform* p = parent_; p; p = p->parent_) e += p->localEuler_;
  return e;
}

void Transform::SetEulerAngles(Vector3 degrees) {
  // Only the part the parents do not supply is stored: with parents adding up to 50 degrees,
  // asking for 90 stores 40.
  Vector3 above = parent_ ? parent_->eulerAngles() : Vector3();
  SetLocalEulerAngles(degrees - above);
}

void Transform::SetLocalScale(Vector3 s) {
  localScale_ = s;
  ++scaleVersion_;
  MarkDirty();
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
  return s;
}

Vector3 Transform::right() const { return localToWorldMatrix().MultiplyVector({1, 0, 0}).normalized(); }
Vector3 Transform::up() const { return localToWorldMatrix().MultiplyVector({0, 1, 0}).normalized(); }

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  Scene* scene = gameObject_->scene();
  // A cycle would leave the loops that climb parent_ without an end. This returns before anything
  // is changed or counted.
  if (parent == this || (parent && parent->IsChildOf(this))) {
    // A transform cannot go under itself or its own descendants.
    return;
  }
  if (scene) scene->CheckTreeUnlocked("SetParent");
  bool wasActive = gameObject_->activeInHierarchy();
  Vector3 worldPos, worldEuler, worldScale;
  // World values are read through the old parent, so they must be taken before parent_ changes.
  if (worldPositionStays) {
    worldPos = position();
    worldEuler = eulerAngles();
    worldScale = lossyScale();
  }
  if (parent_) {
    auto& sib = parent_->children_;
    // The order of the remaining siblings is kept. Giving the current parent again takes the same
    // route and moves the transform to the end.
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  } else if (scene) {
    scene->RemoveRoot(this);
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  else if (scene) scene->AddRoot(this);
  TreeChanged();
  ++parentingVersion_;
  ++scaleVersion_;
  if (worldPositionStays) {
    Vector3 above = parent_ ? parent_->eulerAngles() : Vector3();
    localEuler_ = worldEuler - above;
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1, 1, 1);
    // A zero parent scale cannot be divided out, so the world scale is stored as it is: 6 under a
    // parent of 3 becomes 2, under 0 it stays 6.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    localScale_ = Vector3(div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z));
    dirty_ = false;
    MarkDirty();
    // Written straight to the field, since the marking below covers it. It needs only the new
    // parent's matrix, not this transform's own.
    localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
  }
  // Clearing the flag gets MarkDirty past its early return, so the move gives a new stamp even to
  // a transform that was dirty already.
  dirty_ = false;
  MarkDirty();
  bool nowActive = gameObject_->activeInHierarchy();
  // The scene is told last, once the links, local values and stamp describe the new place, and
  // only if the move switched the active state.
  if (scene && wasActive != nowActive) {
    if (nowActive) scene->OnHierarchyActivated(gameObject_);
    else scene->OnHierarchyDeactivated(gameObject_);
  }
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
  return children_[static_cast<size_t>(index)];
}

Transform* Transform::FindDescendant(std::string_view name, bool activeOnly) const {
  if (!gameObject_->IsValid() || (activeOnly && !gameObject_->activeInHierarchy())) return nullptr;
  if (gameObject_->name == name) return const_cast<Transform*>(this);
  for (Transform* c : children_)
    if (Transform* found = c->FindDescendant(name, activeOnly)) return found;
  return nullptr;
}

// Empty segments and "." are skipped, so "a//b/" finds the same as "a/b", a leading slash does not
// restart at the root, and an empty path gives this transform. ".." climbs one parent and fails
// above the root.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view seg = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (seg.empty() || seg == ".") continue;
    if (seg == "..") {
      cur = cur->parent_;
      if (!cur) return nullptr;
      continue;
    }
    const Transform* next = nullptr;
    // The search does not back up: once a child matches, a later sibling of the same name is not
    // tried, even if the rest of the path exists only there.
    for (Transform* c : cur->children_) {
      if (c->gameObject_->IsValid() && c->gameObject_->name == seg) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (parent_) {
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
  }
  Scene* scene = gameObject_->scene();
  return scene ? scene->RootIndex(this) : 0;
}

void Transform::SetSiblingIndex(int index) {
  Scene* scene = gameObject_->scene();
  if (scene) scene->CheckTreeUnlocked("SetSiblingIndex");
  if (!parent_) {
    if (scene) {
      scene->RemoveRoot(this);
      scene->AddRoot(this, std::max(index, 0));
    }
    return;
  }
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  // Clamped after the removal, so the size counts only the others: among three siblings the
  // largest index is 2, which inserts at the end.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}

// Each SetParent call takes the child out of children_, which is what ends the loop. Working from
// the back avoids shifting those that remain.
void Transform::DetachChildren() {
  while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

Vector3 Transform::TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint(p); }
Vector3 Transform::InverseTransformPoint(Vector3 p) const { return localToWorldMatrix().inverse().MultiplyPoint(p); }
Vector3 Transform::TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }
Vector3 Transform::InverseTransformVector(Vector3 v) const {
  return localToWorldMatrix().inverse().MultiplyVector(v);
}

// The local form adds the delta along the parent's axes; this transform's own rotation does not
// turn it.
void Transform::Translate(Vector3 delta, bool inWorldSpace) {
  if (inWorldSpace) SetPosition(position() + delta);
  else SetLocalPosition(localPosition_ + delta);
}

// The chain is gathered from this transform upwards and read backwards. The path begins with the
// root's own name, whereas Find starts at the children, so the two do not pair up when searching
// from that root.
std::string Transform::GetPath() const {
  std::vector<const Transform*> chain;
  for (const Transform* t = this; t; t = t->parent_) chain.push_back(t);
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    out += '/';
    out += (*it)->gameObject_->name;
  }
  return out;
}
