#pragma once
// Positions and sizes given in twips (1/1440 inch) become pixels here and
// nowhere else: 15 twips per pixel at 96 dpi.

#include <QtGlobal>

namespace twips {
constexpr int PerPixel = 15;
inline int toPixels(int t) { return t / PerPixel; }
inline int fromPixels(int px) { return px * PerPixel; }
} // namespace twips
