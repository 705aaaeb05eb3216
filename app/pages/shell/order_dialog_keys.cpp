#include "pages/shell/order_dialog_keys.h"

#include "pages/shell/order_details_dialog.h"

#include <QComboBox>
#include <QPushButton>
#include <QShortcut>

using namespace Qt::StringLiterals;

namespace {

void addKey(OrderDetailsDialog *dialog, const QKeySequence &key, std::function<void()> action)
{
    auto *shortcut = new QShortcut(key, dialog);
    // The whole window: the dialog is modal over it, and the focus may be on the overlay's frame around
    // the dialog when it opens.
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, dialog, std::move(action));
}

} // namespace

void installOrderDialogKeys(OrderDetailsDialog *dialog, QComboBox *preparationSelector,
                            QPushButton *validateButton)
{
    const auto step = [preparationSelector](int delta) {
        if (!preparationSelector->isEnabled())
            return;
        const int index =
            std::clamp(preparationSelector->currentIndex() + delta, 0, preparationSelector->count() - 1);
        if (index == preparationSelector->currentIndex())
            return;
        preparationSelector->setCurrentIndex(index);
        // The same road as a choice made with the mouse.
        Q_EMIT preparationSelector->activated(index);
    };
    addKey(dialog, QKeySequence(Qt::Key_Up), [step] { step(-1); });
    addKey(dialog, QKeySequence(Qt::Key_Down), [step] { step(1); });
    // Both Enter keys, with Ctrl only.
    addKey(dialog, QKeySequence(Qt::CTRL | Qt::Key_Return), [dialog] { dialog->validateOrder(); });
    addKey(dialog, QKeySequence(Qt::CTRL | Qt::Key_Enter), [dialog] { dialog->validateOrder(); });

    preparationSelector->setToolTip(u"Temps de préparation (flèches haut et bas)"_s);
    validateButton->setToolTip(u"Valider la commande (Ctrl+Entrée)"_s);
}
