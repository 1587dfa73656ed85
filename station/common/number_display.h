#pragma once
// A button used as the display of a number (the live weight): the number
// reads left to right, a sign in front ("-12340"), as on the indicator, also
// in a right-to-left window of a right-to-left program.

#include <QPushButton>

class NumberDisplay : public QPushButton {
public:
    explicit NumberDisplay(const QString &name, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
