#pragma once

#include <QColor>
#include <QPushButton>

class Spinner;

// The application's button, painted in the theme: filled (navy, white text) by default, outlined or
// text-only on request, with an optional icon from the icon font before the label. A keyboard focus
// draws an orange outline. While busy the button is disabled and shows a small spinner: in place of
// the label, or in place of the icon before `busyText` when one is given. Its accessible name stays
// the label throughout.
class ActionButton : public QPushButton
{
    Q_OBJECT

public:
    enum class Variant { Filled, Outlined, Text };

    explicit ActionButton(const QString &text, Variant variant = Variant::Filled, QWidget *parent = nullptr);

    void setIconName(const QString &name);
    QString iconName() const { return m_iconName; }

    // Colours of a filled button (fill and content), e.g. orange for the main action of an alert.
    void setColors(const QColor &fill, const QColor &content);

    void setBusy(bool busy, const QString &busyText = {});
    bool isBusy() const { return m_busy; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QColor contentColor() const;
    QString shownText() const;
    QRect contentRect() const;
    void placeSpinner();

    Variant m_variant;
    QString m_iconName;
    QColor m_fill;
    QColor m_content;
    bool m_busy = false;
    QString m_busyText;
    bool m_keyboardFocus = false;
    Spinner *m_spinner;
};
