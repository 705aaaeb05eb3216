/*
 * Connects keys to operations the shell already has. The window-wide shortcuts share one helper,
 * which checks at each key press whether the shell may react, so the actions carry no such check.
 * The top bar and sidebar must already be built, since their hints are written here.
 */
#include "pages/shell/shell_shortcuts.h"

#include "pages/shell/selvane_shell.h"
#include "pages/shell/sidebar.h"
#include "pages/shell/sidebar_item.h"
#include "pages/shell/top_bar.h"
#include "widgets/action_button.h"
#include "widgets/overlay_dialog.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>

using namespace Qt::StringLiterals;

namespace {

// A dialog on screen owns the keyboard: pages must not change or reload behind it.
bool coveredByDialog(const SelvaneShell *shell)
{
    // The search covers the whole window, so a dialog counts whichever widget inside it is its
    // parent.
    const QList<OverlayDialog *> dialogs = shell->window()->findChildren<OverlayDialog *>();
    return std::any_of(dialogs.cbegin(), dialogs.cend(), [](const OverlayDialog *dialog) {
        // A closed dialog stops blocking the keys even if its widget is still visible.
        return dialog->isVisible() && !dialog->isClosed();
    });
}

void addShortcut(SelvaneShell *shell, QKeyCombination key, std::function<void()> action)
{
    auto *shortcut = new QShortcut(QKeySequence(key), shell);
    // Fires wherever the focus is inside the window, not only on the shell itself.
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, shell, [shell, action = std::move(action)] {
        if (shell->isShown() && !coveredByDialog(shell))
            action();
    });
}

} // namespace

void installShellShortcuts(SelvaneShell *shell)
{
    addShortcut(shell, Qt::CTRL | Qt::Key_F, [shell] {
        // The compact top bar has no search field.
        if (QLineEdit *field = shell->topBar()->searchField()) {
            field->setFocus(Qt::ShortcutFocusReason);
            field->selectAll();
        }
    });

    addShortcut(shell, QKeyCombination(Qt::Key_F5), [shell] { shell->refreshCurrentPage(); });
    shell->topBar()->refreshButton()->setToolTip(u"Actualiser les données (F5)"_s);

    // The sidebar's entries are the pages, in order.
    const QList<SidebarItem *> &items = shell->sidebar()->items();
    // Index 0 gives Ctrl+1 and index 3 Ctrl+4; the limit of 9 keeps the sum from running past
    // Key_9. The cast needs PortalState::Page to number its pages in the sidebar's order.
    for (int index = 0; index < items.size() && index < 9; ++index) {
        const QKeyCombination key = Qt::CTRL | Qt::Key(Qt::Key_1 + index);
        addShortcut(shell, key, [shell, index] { shell->selectPage(PortalState::Page(index)); });
        items.at(index)->setShortcutText(u"Ctrl+"_s + QString::number(index + 1));
    }
}

void installSearchFieldKeys(QLineEdit *field)
{
    auto *clear = new QShortcut(QKeySequence(Qt::Key_Escape), field);
    // Limited to the focused field, so Escape stays free for other widgets.
    clear->setContext(Qt::WidgetShortcut);
    QObject::connect(clear, &QShortcut::activated, field, [field] {
        if (!field->text().isEmpty())
            field->clear();
    });
    field->setToolTip(u"Rechercher une commande (Ctrl+F)\nÉchap efface la recherche"_s);
}
