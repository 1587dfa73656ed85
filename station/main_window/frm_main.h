#pragma once
#include <QWidget>
class FrmMain : public QWidget {
    Q_OBJECT
public:
    explicit FrmMain(QWidget *parent = nullptr);
};
