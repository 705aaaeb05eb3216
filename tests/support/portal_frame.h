#pragma once

// Header only: it needs the screens, which the support library does not link.

#include "support/account_fixtures.h"
#include "support/test_paths.h"

#include "data/selvane_account.h"
#include "pages/shell/nav_item.h"
#include "pages/shell/selvane_shell.h"
#include "pages/shell/sidebar.h"
#include "pages/shell/top_bar.h"
#include "theme/app_colors.h"
#include "widgets/snackbar_host.h"

#include <QHBoxLayout>
#include <QTest>
#include <QVBoxLayout>

#include <initializer_list>
#include <memory>

// The portal's frame around one page, as `profile` (by default the fixtures' merchant) sees it signed
// in: the sidebar (expanded from 1080 wide) with the page `shown` chosen, the top bar (compact below 820)
// and the page below it, shown at `size`.
inline std::unique_ptr<QWidget> framedPage(QWidget *page, PortalState::Page shown, QSize size,
                                           const SelvaneProfile &profile = fixtures::profile())
{
    auto window = std::make_unique<QWidget>();
    window->setAutoFillBackground(true);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, AppColors::kPageBackground);
    window->setPalette(palette);

    auto *row = new QHBoxLayout(window.get());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(
        new Sidebar(size.width() >= SelvaneShell::kExpandedSidebarFrom, portalNavItems(), int(shown)));
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    column->addWidget(new TopBar(size.width() < SelvaneShell::kFullTopBarFrom, profile));
    column->addWidget(page, 1);
    row->addLayout(column, 1);
    new SnackbarHost(window.get());

    window->resize(size);
    window->show();
    return window;
}

// Whether `part` is shown whole inside `window`: visible, not empty, and cut neither by the window's edge
// nor by any of the widgets that hold it (a scrolled area's viewport). `part` may also be a window of
// its own that stands over `window` (a popup menu).
inline bool shownWhole(const QWidget *window, const QWidget *part)
{
    if (!part || !part->isVisible() || part->size().isEmpty())
        return false;
    QRect room(window->mapToGlobal(QPoint(0, 0)), window->size());
    for (const QWidget *holder = part; !holder->isWindow() && holder->parentWidget() != window;) {
        holder = holder->parentWidget();
        room &= QRect(holder->mapToGlobal(QPoint(0, 0)), holder->size());
    }
    return room.contains(QRect(part->mapToGlobal(QPoint(0, 0)), part->size()));
}

// Fails unless each of `parts` is shown whole inside `window`; `picture` names what is looked at.
inline void expectShownWhole(const QWidget *window, const QString &picture,
                             const QList<const QWidget *> &parts)
{
    for (const QWidget *part : parts) {
        QString what = QStringLiteral("a part that is missing");
        if (part) {
            const QString name =
                part->accessibleName().isEmpty() ? part->objectName() : part->accessibleName();
            what = QString::fromLatin1(part->metaObject()->className()) + QLatin1Char(' ') + name;
        }
        QVERIFY2(shownWhole(window, part),
                 qPrintable(QStringLiteral("%1: %2 is not shown whole").arg(picture, what.trimmed())));
    }
}

// "_1280x720.png" for a picture at that size.
inline QString pictureSuffix(QSize size)
{
    return QStringLiteral("_%1x%2.png").arg(size.width()).arg(size.height());
}

// Saves a picture of a framed page, with `also` on top of it (a dialog), for a person to look at (under
// the build folder), once the sidebar's and the dialogs' own animations have settled. The picture must
// show what it is named for: the sidebar, the top bar, the page and `also`, each whole inside the frame.
inline void saveFramed(QWidget *window, const QString &name, std::initializer_list<const QWidget *> also = {})
{
    QTest::qWait(400);
    const QLayoutItem *page = window->layout()->itemAt(1)->layout()->itemAt(1);
    QList<const QWidget *> parts{window->findChild<Sidebar *>(), window->findChild<TopBar *>(),
                                 page->widget()};
    parts.append(QList<const QWidget *>(also));
    expectShownWhole(window, name, parts);
    if (QTest::currentTestFailed())
        return;
    const QString path = testOutputPath(name);
    QVERIFY2(window->grab().save(path), qPrintable(path));
    qInfo("%s", qPrintable(path));
}
