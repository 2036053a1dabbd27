/*
 * Switches the glow on both materials of a figure, keeping each head material's own highlight
 * colour in a map from the first On until Off, which restores and forgets it.
 */
#include "game/FigureSilhouette.h"

#include <map>

#include "engine/render/Material.h"
#include "units/Figure_Ctrl_0.h"

namespace figure_silhouette {
namespace {
// The head materials' own highlight colours while they glow (materials are shared per figure).
std::map<Material*, Color>& Borrowed() {
  static std::map<Material*, Color> borrowed;
  return borrowed;
}
}  // namespace

void Glow(Figure_Ctrl_0* figure, bool on) {
  if (!figure) return;
  Material* body = figure->bodyMaterial;
  Material* head = figure->headMaterial;
  if (body) body->SetFloat("_High", on ? 1.f : 0.f);
  if (!head) return;
  auto& borrowed = Borrowed();
  if (on) {
    // Recorded only once: a second On would otherwise save the borrowed colour as the head's own.
    if (!borrowed.count(head)) borrowed[head] = head->GetColor("_HighColor");
    head->SetColor("_Color", Color::black());
    if (body) head->SetColor("_HighColor", body->GetColor("_HighColor"));
    head->SetFloat("_High", 1);
    return;
  }
  head->SetColor("_Color", Color::white());
  // An Off with no recorded On leaves the head's highlight values as they are.
  if (auto it = borrowed.find(head); it != borrowed.end()) {
    head->SetColor("_HighColor", it->second);
    head->SetFloat("_High", 0);
    borrowed.erase(it);
  }
}

}  // namespace figure_silhouette
