#pragma once
// The administration windows that windows of the station layer open through
// the window registry.

// Fills the registry's entries for the administration windows; each program
// calls it at start, after registerStationWindows().
void registerAdminWindows();

class QWidget;

// Shows the indicator tool modally over parent (the settings window).
void openIndicatorTool(QWidget *parent);
