#pragma once

#include "widgets/painted_button.h"

#include <QColor>

// One choice of the profile menu: a row 52 high with an icon, the text and, when asked, a chevron
// pointing right at the far end. Activated by a click, Enter or Space.
class ProfileMenuEntry : public PaintedButton
{
    Q_OBJECT

public:
    static constexpr int kHeight = 52;

    ProfileMenuEntry(const QString &icon, const QString &text, const QColor &iconColor,
                     const QColor &textColor, bool chevron, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_icon;
    QColor m_iconColor;
    QColor m_textColor;
    bool m_chevron;
};
