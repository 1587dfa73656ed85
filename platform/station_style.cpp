/*
 * A proxy style over the application's own style that turns off icons on dialog button box buttons
 * and returns '*' as the password character, leaving every other hint to the base style;
 * installStationStyle puts it in place once.
 */
#include "platform/station_style.h"

#include <QApplication>
#include <QProxyStyle>

namespace {
class StationStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override {
        switch (hint) {
        case SH_DialogButtonBox_ButtonsHaveIcons:
            return 0;
        case SH_LineEdit_PasswordCharacter:
            return '*';
        default:
            return QProxyStyle::styleHint(hint, option, widget, returnData);
        }
    }
};
} // namespace

void installStationStyle() {
    // Returning here when the style is already a StationStyle keeps a second call from wrapping
    // the proxy in another proxy.
    if (dynamic_cast<StationStyle *>(QApplication::style()))
        return;
    // The application takes the style over, and the proxy the base style.
    QApplication::setStyle(new StationStyle(QApplication::style()->name()));
}
