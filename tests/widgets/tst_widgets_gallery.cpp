/*
 * Renders the application's widgets with sample French texts, saves the pictures as PNG files and
 * checks that they are not cut off. Small helpers build unparented widgets which are nested into
 * rows, columns and panels, and gallery() sets them on a two-column grid. The same gallery is
 * drawn alone in one test and behind an open dialog and a message in another, while a third test
 * draws a menu. The tests show the window and wait for its exposure before they grab it.
 */
#include "harness/widget_lookup.h"
#include "support/portal_frame.h"
#include "support/test_paths.h"
#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/action_button.h"
#include "widgets/check_tile.h"
#include "widgets/inline_empty.h"
#include "widgets/loading_state.h"
#include "widgets/message_banner.h"
#include "widgets/overlay_dialog.h"
#include "widgets/page_header.h"
#include "widgets/page_scroll.h"
#include "widgets/panel.h"
#include "widgets/snackbar_host.h"
#include "widgets/state_message_panel.h"
#include "widgets/status_pill.h"
#include "widgets/text_field.h"
#include "widgets/toggle_switch.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The label has no parent yet; the layout that takes it in gives it one, as with the other helpers
// here.
QLabel *title(const QString &text, const TextStyle &style = AppTheme::headlineSmall())
{
    auto *label = new QLabel(text);
    style.applyTo(label);
    return label;
}

// The layout is installed on the widget first, so each added child becomes the widget's child and
// is deleted with it.
QWidget *row(std::initializer_list<QWidget *> widgets)
{
    auto *widget = new QWidget;
    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (QWidget *child : widgets)
        layout->addWidget(child);
    // The stretch takes up the spare width, which keeps the children packed to the left at their
    // own sizes.
    layout->addStretch();
    return widget;
}

// Unlike row(), this adds no stretch at the end, so spare height is shared among the children.
QWidget *column(std::initializer_list<QWidget *> widgets, int spacing = 14)
{
    auto *widget = new QWidget;
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget *child : widgets)
        layout->addWidget(child);
    return widget;
}

QWidget *buttons()
{
    auto *filled = new ActionButton(u"Réessayer"_s);
    filled->setIconName(u"refresh"_s);
    auto *accent = new ActionButton(u"Valider la commande"_s);
    accent->setIconName(u"check"_s);
    accent->setColors(AppColors::kOrange, AppColors::kWhite);
    // Same text and colours as the accent button, so the two can be compared side by side with and
    // without the busy state. This one passes its own busy text, while the saving button below
    // passes none.
    auto *busy = new ActionButton(u"Valider la commande"_s);
    busy->setColors(AppColors::kOrange, AppColors::kWhite);
    busy->setBusy(true, u"Validation en cours…"_s);
    auto *outlined = new ActionButton(u"Fermer"_s, ActionButton::Variant::Outlined);
    // An empty text with an icon covers the button that has no label.
    auto *iconOnly = new ActionButton(QString(), ActionButton::Variant::Outlined);
    iconOnly->setIconName(u"refresh"_s);
    auto *disabled = new ActionButton(u"Enregistrer"_s);
    disabled->setEnabled(false);
    auto *saving = new ActionButton(u"Enregistrer"_s);
    saving->setBusy(true);
    saving->setMinimumWidth(140);
    return column({row({filled, accent, busy}), row({outlined, iconOnly, disabled, saving})});
}

QWidget *inputs()
{
    auto *rest = new TextField;
    rest->setLeadingIcon(u"search"_s);
    rest->lineEdit()->setPlaceholderText(u"Rechercher une commande…"_s);
    auto *error = new TextField;
    error->setLeadingIcon(u"mail"_s);
    // An unfinished address, to go with the error text set on the next line.
    error->lineEdit()->setText(u"awa@"_s);
    error->setErrorText(u"Saisissez une adresse e-mail valide."_s);
    auto *combo = new QComboBox;
    combo->addItems({u"30 minutes"_s, u"45 minutes"_s, u"60 minutes"_s});
    auto *toggleOn = new ToggleSwitch;
    toggleOn->setChecked(true);
    auto *check = new CheckTile(u"Se souvenir de moi"_s, u"Rester connecté sur cet ordinateur sécurisé."_s);
    check->setChecked(true);
    auto *banner = new MessageBanner(u"error_outline"_s, AppColors::kRed, AppColors::kRedTint);
    banner->setText(u"Numéro ou mot de passe incorrect."_s);
    // The second switch is left unchecked, so both states appear next to the combo box.
    return column({rest, error, row({combo, toggleOn, new ToggleSwitch}), check, banner});
}

QWidget *pills()
{
    // The green pair differs in its text and in the last argument, so the effect of that flag can
    // be seen in the picture.
    return row({new StatusPill(u"En attente"_s, AppColors::kOrange, AppColors::kOrangeTint),
                new StatusPill(u"En préparation"_s, AppColors::kNavy, AppColors::kNavyTint),
                new StatusPill(u"Livrée"_s, AppColors::kGreen, AppColors::kGreenTint),
                new StatusPill(u"Annulée"_s, AppColors::kRed, AppColors::kRedTint),
                new StatusPill(u"Payé"_s, AppColors::kGreen, AppColors::kGreenTint, true)});
}

QWidget *gallery()
{
    auto *grid = new QWidget;
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(24);
    // The heading spans both columns of row 0, and the rows below hold two blocks each. That makes
    // 1 + 3 × 2 = 7 blocks, the count that renderGallery() expects, so adding a block here means
    // changing that number too.
    layout->addWidget(
        column({new Eyebrow(u"ESPACE PARTENAIRE"_s), title(u"Composants"_s, AppTheme::displaySmall())}, 6), 0,
        0, 1, 2);
    layout->addWidget(new Panel(column({title(u"Boutons"_s), buttons(), title(u"Statuts"_s), pills()})), 1,
                      0);
    layout->addWidget(new Panel(column({title(u"Saisie"_s), inputs()})), 1, 1);
    layout->addWidget(new Panel(new InlineEmpty(u"inbox"_s, u"Aucune commande"_s,
                                                u"Aucune donnée ne correspond aux critères sélectionnés."_s)),
                      2, 0);
    layout->addWidget(new Panel(new LoadingState), 2, 1);
    layout->addWidget(new ErrorState(u"Réponse serveur invalide."_s), 3, 0);
    layout->addWidget(
        new PermissionState(u"lock"_s, u"Accès financier non autorisé"_s,
                            u"Demandez au propriétaire de vous accorder la permission view_finances."_s),
        3, 1);
    return grid;
}

QWidget *dialogContent()
{
    auto *content = column({title(u"Détail du mouvement"_s, AppTheme::headlineMedium()),
                            new QLabel(u"Crédit de vente · 12 500 F CFA"_s),
                            new ActionButton(u"Fermer"_s, ActionButton::Variant::Outlined)});
    // column() sets its margins to zero, so the dialog's inner space has to be put back here.
    content->layout()->setContentsMargins(24, 24, 24, 24);
    return content;
}

// Compares every seventh pixel in both directions with the top left one and stops at the first
// difference. It is a coarse test: a mark that falls between the sampled points goes unnoticed.
// The image must not be empty, as pixel (0, 0) is read without a check.
bool isBlank(const QImage &image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

} // namespace

// Renders every building block for a person to look at: build/<dir>/tests/output/widgets_*.png.
class TestWidgetsGallery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::apply(*qApp); }

    void renderGallery()
    {
        PageScroll page(gallery());
        page.resize(1280, 1180);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Exposure means the window is on screen; the extra pause lets pending layout and paint
        // events run before the grab.
        QTest::qWait(50);
        const QImage image = page.grab().toImage();
        // A failed QVERIFY leaves the test function, so a blank gallery is not saved.
        QVERIFY(!isBlank(image));
        QVERIFY(image.save(testOutputPath(u"widgets_gallery.png"_s)));
        // Every block of the gallery, from the heading to the permission notice, fits the picture.
        QList<const QWidget *> blocks;
        for (int index = 0; index < page.child()->layout()->count(); ++index)
            blocks << page.child()->layout()->itemAt(index)->widget();
        // Guards the loop above: a block that was dropped from the grid would otherwise just not
        // be checked.
        QCOMPARE(blocks.size(), 7);
        expectShownWhole(&page, u"widgets_gallery"_s, blocks);
    }

    void renderDialogAndMessage()
    {
        QWidget window;
        window.setAutoFillBackground(true);
        window.resize(1000, 640);
        auto *scroll = new PageScroll(gallery(), &window);
        // The window has no layout, so the scroll area is sized by hand. The window must have its
        // final size by then, because nothing here resizes it later.
        scroll->setGeometry(window.rect());
        auto *messages = new SnackbarHost(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Five seconds outlast the 250 ms wait below, so the message is still up when the picture
        // is taken.
        messages->showMessage(u"Nouvelle commande #QNT-1042 reçue"_s, 5s);
        OverlayDialogOptions options;
        options.accessibleName = u"Détail du mouvement"_s;
        options.maximumSize = {520, 640};
        auto *dialog = new OverlayDialog(&window, dialogContent(), options);
        dialog->open();
        // Lets the dialog and the message settle before the grab.
        QTest::qWait(250);
        QVERIFY(window.grab().toImage().save(testOutputPath(u"widgets_overlay.png"_s)));
        // Checks the dialog's box rather than the dialog itself, plus its button and the message,
        // so none of them may be cut off while they are shown together.
        expectShownWhole(&window, u"widgets_overlay"_s,
                         {dialog->frame(), findByText<ActionButton>(dialog, u"Fermer"_s), messages});
        dialog->done();
    }

    void renderMenu()
    {
        QMenu menu;
        menu.addAction(u"Mon profil"_s);
        menu.addSeparator();
        menu.addAction(u"Se déconnecter"_s);
        // popup() returns at once, whereas exec() would block here until the menu closed.
        menu.popup(QPoint(100, 100));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        const QImage image = menu.grab().toImage();
        // Saved before the blank check, so the picture is there to look at even when that check
        // fails.
        QVERIFY(image.save(testOutputPath(u"widgets_menu.png"_s)));
        QVERIFY(!isBlank(image));
        // The list includes the separator, so its line must lie inside the menu as well.
        for (QAction *action : menu.actions())
            QVERIFY2(menu.rect().contains(menu.actionGeometry(action)),
                     qPrintable(action->text() + u" is not drawn whole"_s));
    }
};

QTEST_MAIN(TestWidgetsGallery)
#include "tst_widgets_gallery.moc"
