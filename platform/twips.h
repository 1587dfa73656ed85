#pragma once
// Positions and sizes given in twips (1/1440 inch) become pixels here and
// nowhere else: 15 twips per pixel at 96 dpi.

#include <QWidget>
#include <QtGlobal>

namespace twips {
constexpr int PerPixel = 15;
inline int toPixels(int t) { return t / PerPixel; }
inline int fromPixels(int px) { return px * PerPixel; }
// Places a control within its container, everything given in twips.
inline void place(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}
} // namespace twips
