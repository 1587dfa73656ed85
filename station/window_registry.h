#pragma once
// Windows of one layer open windows of a later one (the main window opens the
// weighing, settings and report windows) through this registry, which each
// program's entry point fills. An empty entry opens nothing.

#include <functional>

class QWidget;

struct WindowRegistry {
    using Opener = std::function<void(QWidget *parent)>;
    Opener mainWindow;     // shown after the first login, not modally
    Opener weighingForm;   // new receipt / edit mode (EditMode)
    Opener receiptView;    // edition 1's view-and-edit form
    Opener reports;
    Opener settings;
    Opener help;
    Opener about;
    // The master-data form, opened on a tab (edition 3: 0 goods, 1 customers,
    // 2 drivers, 3 places, 4 empty weights, 5 vehicle types; edition 1:
    // 0 goods, 1 customers, 2 empty weights).
    std::function<void(QWidget *parent, int tab)> define;
    Opener waiting;        // printing pipeline's waiting window
    Opener login;          // change of user
};

WindowRegistry &windows();

// Fills the registry with the station's own windows (both editions); an
// edition may replace entries afterwards.
void registerStationWindows();
