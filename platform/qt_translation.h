#pragma once
// Qt's own texts (the buttons of message boxes, the print and file dialogs)
// in Persian, from the translation that comes with Qt.

// Loads Qt's Persian translation into the application; false when it is not
// installed (Qt's texts then stay English, nothing else changes).
bool loadQtPersianTranslation();
