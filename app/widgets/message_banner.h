#pragma once

#include <QColor>
#include <QWidget>

class IconLabel;
class QLabel;

// A boxed message with an icon: text in `foreground` on `background`, with a border of the foreground
// at 35 % opacity and corners of radius 14. Showing it or changing its text announces it to
// accessibility tools as an alert.
class MessageBanner : public QWidget
{
    Q_OBJECT

public:
    MessageBanner(const QString &icon, const QColor &foreground, const QColor &background,
                  QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;

Q_SIGNALS:
    // Sent with each alert raised for accessibility tools (also where no tool listens).
    void announced(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void announce();

    QColor m_foreground;
    QColor m_background;
    QLabel *m_text;
};
