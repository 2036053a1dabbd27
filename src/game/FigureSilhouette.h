#pragma once
// The level-up silhouette: the whole figure glows in its body's highlight colour. The body and the head
// are drawn with two materials; the head's own highlight colour is the red tint of a hard lift, so during
// the show it borrows the body's, evenly, and gets its own back afterwards.
class Figure_Ctrl_0;

namespace figure_silhouette {
// On: body "_High" 1; head "_Color" black and "_High" 1 in the body's highlight colour. Off: both back.
void Glow(Figure_Ctrl_0* figure, bool on);
}  // namespace figure_silhouette
