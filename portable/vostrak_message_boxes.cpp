#include "vostrak_message_boxes.h"

#include "vostrak_texts.h"

#include <QMessageBox>

namespace {

// The texts keep their Windows line ends; a label here wants plain line feeds. Plain text
// format, too, so nothing in a message is ever taken for markup.
void Prepare(QMessageBox& box, const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box.setWindowTitle(VostrakTitle());
    box.setTextFormat(Qt::PlainText);
    box.setText(shown);
}

} // namespace

void CVostrakMessageBoxes::Tell(const QString& text, EVostrakTone tone) {
    QMessageBox box;
    Prepare(box, text);
    box.setIcon(tone == EVostrakTone::Warning ? QMessageBox::Warning : QMessageBox::Information);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

bool CVostrakMessageBoxes::AskOkCancel(const QString& text) {
    QMessageBox box;
    Prepare(box, text);
    box.setIcon(QMessageBox::Question);
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}
