#pragma once
// The edition-1 program's own windows: its weighing form, its receipt
// view-and-edit form, its master-data window (goods, customers, empty
// weights of 5-digit plates) and its report window.

// Replaces the registry's entries for those windows; the edition-1 program
// calls it at start, after registerStationWindows() and
// registerAdminWindows().
void registerEdition1Windows();
