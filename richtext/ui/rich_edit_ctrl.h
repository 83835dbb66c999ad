#pragma once
// A rich-text note edit whose web and e-mail addresses are shown as links and open with a click:
// the note of the item editors.

#include <QTextEdit>

class COrgRichEditCtrl : public QTextEdit {
    Q_OBJECT
public:
    explicit COrgRichEditCtrl(QWidget* parent = nullptr);

    // Shows an item's body (RTF or plain text), unmodified and without undo history.
    void LoadBody(const QByteArray& body);

    // The link text at a point of the viewport (an anchor's address, or an address in the
    // text), empty when there is none.
    QString LinkAt(const QPoint& viewportPoint) const;
    // What a click on a link does: the target is handed to the desktop.
    bool OpenLink(const QString& linkText);

signals:
    void LinkOpened(const QString& target);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    class QSyntaxHighlighter* m_links = nullptr;
    QPoint m_pressedAt;
    bool m_pressed = false;
};
