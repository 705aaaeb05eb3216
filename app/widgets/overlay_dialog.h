#pragma once

#include "theme/app_colors.h"

#include <QCoroTask>

#include <QPointer>
#include <QWidget>

#include <coroutine>
#include <vector>

class OverlayDialogFrame;

struct OverlayDialogOptions
{
    // The dialog's accessible name (it is announced as a dialog).
    QString accessibleName;
    // Largest size of the dialog box; it also stays `minimumMargin` away from the window's edges.
    QSize maximumSize{560, 720};
    int minimumMargin = 20;
    int radius = 24;
    // Covers the rest of the window while the dialog is open.
    QColor barrierColor = AppColors::kDialogBarrier;
    // Whether a click on the barrier closes the dialog (Escape closes it in any case, unless the
    // dialog was made not closable).
    bool closeOnBarrierClick = true;
};

// A modal dialog drawn inside the window, not as a window of its own: a barrier covers the window and
// takes every click, the dialog box is centred, at most `maximumSize` and at least `minimumMargin` away
// from the window's edges; its height follows the content (which scrolls on its own when it needs more
// than it gets). The keyboard focus stays inside the dialog while it is open and returns to where it
// was when it closes.
//
//   OverlayDialogOptions options;
//   options.accessibleName = title;
//   options.closeOnBarrierClick = false;
//   auto *dialog = new OverlayDialog(anchor, options);
//   dialog->setContent(new Form(dialog->frame())); // or new OverlayDialog(anchor, content, options)
//   connect(closeButton, &QPushButton::clicked, dialog, &OverlayDialog::done);
//   co_await dialog->exec(); // opens it and completes once it has closed
//
// The dialog deletes itself (and its content) after closing.
class OverlayDialog : public QWidget
{
    Q_OBJECT

public:
    // `anchor` is any widget of the window to cover. The content is set once, before opening.
    explicit OverlayDialog(QWidget *anchor, OverlayDialogOptions options = {});
    OverlayDialog(QWidget *anchor, QWidget *content, OverlayDialogOptions options = {});
    ~OverlayDialog() override;

    // Shows the dialog above everything else of the window and moves the focus into it.
    void open();

    // Opens the dialog if it is not yet open and completes after it has closed, also when it is
    // destroyed with its window. Resumes on a later turn of the event loop, never inside `done()`.
    QCoro::Task<> exec();

    // While not closable, Escape and barrier clicks are ignored (done() still closes).
    void setClosable(bool closable) { m_closable = closable; }
    bool isClosable() const { return m_closable; }

    bool isClosed() const { return m_closed; }
    QWidget *content() const { return m_content; }
    // The content's parent. Content made with it as parent is not moved (moving a built widget tree has
    // the style sheet worked out again for every widget of it: milliseconds for a dialog).
    QWidget *frame() const;
    void setContent(QWidget *content);

    // The open dialog that holds `widget`, if any.
    static OverlayDialog *of(const QWidget *widget);

public Q_SLOTS:
    // Closes the dialog: emits `closed` once, gives the focus back and deletes the dialog later.
    void done();

Q_SIGNALS:
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    struct CloseAwaiter;

    void layoutFrame();
    void releaseWaiters();

    QWidget *m_content = nullptr;
    OverlayDialogOptions m_options;
    OverlayDialogFrame *m_frame;
    QPointer<QWidget> m_previousFocus;
    std::vector<std::coroutine_handle<>> m_waiters;
    bool m_closable = true;
    bool m_closed = false;
};
