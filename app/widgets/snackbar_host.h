#pragma once

#include "theme/app_colors.h"

#include <QTimer>
#include <QWidget>

#include <chrono>

class QVariantAnimation;

// Transient messages at the bottom of a frame, one at a time: showing a message first removes the
// one on screen. Created once over the frame it serves (a child of it, kept at its bottom centre);
// pages find it with SnackbarHost::of(widget). Each message is announced to accessibility tools.
//
//   SnackbarHost::of(this)->showMessage(u"Commande validée et mise en préparation."_s, 4s);
class SnackbarHost : public QWidget
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kDefaultDuration{4000};

    explicit SnackbarHost(QWidget *frame);
    ~SnackbarHost() override;

    // Replaces the message on screen (if any) with `text` for `duration`: one paragraph of at most 300
    // characters, drawn on at most 4 lines. A message shown as holding the screen is not replaced by a
    // later one that does not: that one waits until its time is up.
    void showMessage(const QString &text, std::chrono::milliseconds duration = kDefaultDuration,
                     const QColor &background = AppColors::kInk, bool holdsScreen = false);
    // Removes the message on screen, if any.
    void hideMessage();

    bool hasMessage() const { return !m_text.isEmpty(); }
    QString message() const { return m_text; }

    // The host of the nearest frame around `widget` that has one.
    static SnackbarHost *of(const QWidget *widget);

    QSize sizeHint() const override;

Q_SIGNALS:
    // Sent with the alert raised for accessibility tools when a message appears.
    void announced(const QString &text);
    void messageHidden();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Waiting
    {
        QString text;
        std::chrono::milliseconds duration;
        QColor background;
    };

    void expire();
    void place();
    // The message broken to `textWidth`, the last line that fits ending in "…" when it is cut.
    QStringList lines(int textWidth) const;
    QRect textRect(int width) const;

    QString m_text;
    bool m_holdsScreen = false;
    QList<Waiting> m_waiting;
    QColor m_background;
    QTimer m_timeout;
    QVariantAnimation *m_entrance;
};
