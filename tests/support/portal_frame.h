#pragma once

// Header only: it needs the screens, which the support library does not link.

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

// The portal's frame around one page, as `profile` sees it signed in: the sidebar (expanded from 1080
// wide) with the page `shown` chosen, the top bar (compact below 820) and the page below it, shown at `size`.
inline std::unique_ptr<QWidget> framedPage(QWidget *page, PortalState::Page shown, QSize size,
                                           const SelvaneProfile &profile)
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

// Whether `part` is shown whole inside `window`.
inline bool shownWhole(const QWidget *window, const QWidget *part)
{
    return part && part->isVisible() && !part->size().isEmpty() &&
           window->rect().contains(QRect(part->mapTo(window, QPoint(0, 0)), part->size()));
}

// Saves a picture of a framed page, with `also` on top of it (a dialog), for a person to look at (under
// the build folder), once the sidebar's and the dialogs' own animations have settled. The picture must
// show what it is named for: the sidebar, the top bar, the page and `also`, each whole inside the frame.
inline void saveFramed(QWidget *window, const QString &name, std::initializer_list<const QWidget *> also = {})
{
    QTest::qWait(400);
    QVERIFY2(shownWhole(window, window->findChild<Sidebar *>()), qPrintable(name));
    QVERIFY2(shownWhole(window, window->findChild<TopBar *>()), qPrintable(name));
    const QLayoutItem *page = window->layout()->itemAt(1)->layout()->itemAt(1);
    QVERIFY2(shownWhole(window, page->widget()), qPrintable(name));
    for (const QWidget *part : also)
        QVERIFY2(shownWhole(window, part), qPrintable(name));
    const QString path = testOutputPath(name);
    QVERIFY2(window->grab().save(path), qPrintable(path));
    qInfo("%s", qPrintable(path));
}
