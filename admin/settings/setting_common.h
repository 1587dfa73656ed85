#pragma once
// What the tabs of the settings window share: placing controls in twips and
// the colours of its boxes.

#include "platform/twips.h"

#include <QColor>
#include <QWidget>

namespace setting {

using twips::place;

// The boxes that wait for input.
inline QColor lightYellow() { return QColor(255, 255, 192); }
// The old-password box once the typed password matched.
inline QColor lightGreen() { return QColor(128, 255, 128); }

} // namespace setting
