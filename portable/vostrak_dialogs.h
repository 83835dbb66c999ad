#pragma once
// How vostrak talks to its user: OK boxes and one OK/Cancel question. The program answers with
// message boxes; tests answer from a script, so the whole run is checked without a screen.

#include <QString>

enum class EVostrakTone {
    Info,    // usage and completion
    Warning, // the marker could not be written
};

class CVostrakDialogs {
public:
    virtual ~CVostrakDialogs() = default;
    // A box with an OK button; returns when the user has closed it.
    virtual void Tell(const QString& text, EVostrakTone tone) = 0;
    // A question with OK and Cancel; true only for OK (closing the box is Cancel).
    virtual bool AskOkCancel(const QString& text) = 0;
};
