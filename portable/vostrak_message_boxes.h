#pragma once
// vostrak's dialogs as Qt message boxes, titled with the utility's name.

#include "vostrak_dialogs.h"

class CVostrakMessageBoxes : public CVostrakDialogs {
public:
    void Tell(const QString& text, EVostrakTone tone) override;
    bool AskOkCancel(const QString& text) override;
};
