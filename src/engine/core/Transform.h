#pragma once
#include <cstdint>
// Placement of a GameObject in its parent: position, Euler rotation in degrees (x, y, z; drawing uses z)
// and scale. Every GameObject has exactly one Transform as a fixed member (it is not in the component list).
// World values are derived through the parents and cached until something above changes.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

class GameObject;
class Scene;

class Transform {
public:
  explicit Transform(GameObject* owner) : gameObject_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return gameObject_; }

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p);
  Vector3 position() const;  // world
  void SetPosition(Vector3 worldPosition);
  Vector3 localEulerAngles() const { return localEuler_; }
  void SetLocalEulerAngles(Vector3 degrees);
  // World rotation as the sum of the parents' Euler angles (exact for rotations about z, which is
  // what the game uses).
  Vector3 eulerAngles() const;
  void SetEulerAngles(Vector3 degrees);
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s);
  Vector3 lossyScale() const;  // product of the scales up to the root

  // Directions of the local axes in the world (normalised).
  Vector3 right() const;
  Vector3 up() const;

  Transform* parent() const { return parent_; }
  Transform* root() const;
  // Moves this transform under `parent` (null: a scene root) as its last child. With worldPositionStays
  // the world placement is kept; otherwise the local values are kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  // Grows whenever an object is created under a parent, re-parented, activated or deactivated: a layout
  // that depends on the tree's shape (the UI canvas) compares it to skip a pass when nothing moved.
  static uint64_t treeVersion() { return treeVersion_; }
  static void TreeChanged() { ++treeVersion_; }
  // Grows whenever an object moves to another parent (SetParent, DetachChildren): what a component found
  // among its ancestors stays true until then. Creating and destroying objects do not move those that stay.
  static uint64_t parentingVersion() { return parentingVersion_; }
  // Grows whenever any transform's scale is set or any transform changes parent: the scales up every tree
  // (lossyScale) stand still while it does.
  static uint64_t scaleVersion() { return scaleVersion_; }
  Transform* GetChild(int index) const;  // null when out of range
  const std::vector<Transform*>& children() const { return children_; }
  // Relative path "a/b/c" of descendants by name; at each step the first child with the name wins.
  // Destroyed objects are skipped. Null when any step is missing.
  Transform* Find(std::string_view path) const;
  // The first object named `name` in this subtree, itself included, depth first in child order; destroyed
  // objects and their subtrees are skipped, and with `activeOnly` inactive ones too. Null when none.
  Transform* FindDescendant(std::string_view name, bool activeOnly = false) const;
  bool IsChildOf(const Transform* ancestor) const;  // true for itself too
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);  // clamped to the sibling range
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  void DetachChildren();

  Vector3 TransformPoint(Vector3 localPoint) const;
  Vector3 InverseTransformPoint(Vector3 worldPoint) const;
  Vector3 TransformVector(Vector3 localVector) const;
  Vector3 InverseTransformVector(Vector3 worldVector) const;
  void Translate(Vector3 delta, bool inWorldSpace = false);
  void Rotate(Vector3 eulerDelta) { SetLocalEulerAngles(localEuler_ + eulerDelta); }

  const Matrix4x4& localToWorldMatrix() const;
  // A number that changes whenever this transform's world placement may have changed: it or one above it
  // moved, turned, scaled or changed parent. No two transforms share one. Reading it works out the world
  // matrix, so that any later change gives a new number: what is worked out from the placement or the
  // scales up the tree (a label's size on its canvas, an element's box) can be kept until it changes.
  uint64_t placementStamp() const {
    if (dirty_) localToWorldMatrix();
    return stamp_;
  }
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
  // Absolute path from the scene root: "/Canvas/Panel/Game".
  std::string GetPath() const;

private:
  friend class GameObject;
  friend class Scene;
  void MarkDirty();

  GameObject* gameObject_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_;
  Vector3 localEuler_;
  Vector3 localScale_{1, 1, 1};
  mutable Matrix4x4 world_;
  mutable bool dirty_ = true;
  uint64_t stamp_ = ++stamps_;  // renewed whenever the transform turns dirty
  static inline uint64_t stamps_ = 0;
  static inline uint64_t treeVersion_ = 0;
  static inline uint64_t parentingVersion_ = 0;
  static inline uint64_t scaleVersion_ = 0;
};
