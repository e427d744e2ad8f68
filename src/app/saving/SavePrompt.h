#pragma once
// The question asked before unsaved work goes: Save, Don't Save or Cancel, as a message box
// modal for the window (application-modal without one). The answer is delivered on the next
// turn of the event loop, once the box has gone, so that what it starts (a save panel, closing
// the window, opening another photo) never runs under the box.
#include <QString>

#include <functional>

class QMessageBox;
class QWidget;

class SavePrompt {
public:
    enum class Answer { Save, DontSave, Cancel };
    static inline const QString kObjectName = QStringLiteral("savePrompt");

    // Shows the question; answered gets the user's choice. Returns the box (it deletes itself
    // when it closes).
    static QMessageBox* ask(QWidget* window, std::function<void(Answer)> answered);
};
