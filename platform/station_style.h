#pragma once
// The look that Qt's style leaves to the program: dialog and message box
// buttons show their caption alone, centred, without an icon, and password
// boxes show "*" for each character typed.

// Puts the station's style over the application's style; calling it again
// does no harm. Called at program start, and by the tests' fixture so that
// windows are tested as the operator sees them.
void installStationStyle();
