/*
 * Builds the style sheet by taking a template written with colour names and swapping each name for
 * a palette colour; the few hex colours in the template are used as they stand. Focus rules trade
 * padding for border so that the contents stay put: a text field goes from 1 + 13 pixels at the
 * top to 2 + 12, and a plain push button from 0 + 12 to 2 + 10. A new colour name needs an entry
 * in the list in appStyleSheet(), placed before any shorter name that it starts with.
 */
#include "theme/app_style_sheet.h"

#include "theme/app_colors.h"

#include <QList>
#include <QPair>

using namespace Qt::StringLiterals;

namespace {

// Written with @names so that every colour is the palette's own.
constexpr auto kTemplate = R"CSS(
QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox {
    background: @quiet;
    color: @ink;
    border: 1px solid @border;
    border-radius: 14px;
    padding: 13px 16px;
    selection-background-color: @navy;
    selection-color: @white;
}
QLineEdit:hover, QPlainTextEdit:hover, QTextEdit:hover, QSpinBox:hover {
    border-color: #B9C8DA;
}
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QSpinBox:focus {
    border: 2px solid @navy;
    padding: 12px 15px;
}
QLineEdit[hasError="true"] {
    border: 1px solid @red;
}
QLineEdit[hasError="true"]:focus {
    border: 2px solid @red;
}
QLineEdit:disabled, QPlainTextEdit:disabled, QTextEdit:disabled, QSpinBox:disabled {
    color: @grey;
    background: #F1F4F8;
    border-color: @border;
}

/* Drop-downs themselves are drawn by AppStyle (the style sheet cannot draw their arrow). */
QComboBox QAbstractItemView {
    background: @white;
    color: @ink;
    border: 1px solid @border;
    padding: 6px;
    outline: none;
    selection-background-color: @navyTint;
    selection-color: @navy;
}

QPushButton {
    background: @navy;
    color: @white;
    border: none;
    border-radius: 14px;
    padding: 12px 22px;
    font-weight: 700;
}
QPushButton:hover {
    background: #0D3C7A;
}
QPushButton:pressed {
    background: #062550;
}
QPushButton:focus {
    border: 2px solid @orange;
    padding: 10px 20px;
}
QPushButton:disabled {
    background: @border;
    color: @grey;
}
QPushButton[variant="outlined"] {
    background: @white;
    color: @navy;
    border: 1px solid @border;
}
QPushButton[variant="outlined"]:hover {
    background: @navyTint;
}
QPushButton[variant="outlined"]:focus {
    border: 2px solid @orange;
}

QToolButton {
    background: transparent;
    color: @grey;
    border: none;
    border-radius: 12px;
    padding: 6px;
}
QToolButton:hover {
    background: @hover;
}
QToolButton:pressed {
    background: #1F082F63;
}
QToolButton:focus {
    background: @focus;
}

QCheckBox, QRadioButton {
    color: @ink;
    spacing: 12px;
}

QMenu {
    background: @white;
    color: @ink;
    border: 1px solid @border;
    border-radius: 14px;
    padding: 6px;
}
QMenu::item {
    padding: 10px 18px;
    border-radius: 10px;
}
QMenu::item:selected {
    background: @navyTint;
    color: @navy;
}
QMenu::item:disabled {
    color: @grey;
}
QMenu::separator {
    height: 1px;
    background: @border;
    margin: 6px 4px;
}

QToolTip {
    background: @tooltip;
    color: @white;
    border: none;
    border-radius: 8px;
    padding: 6px 10px;
    font-size: 12px;
    font-weight: 500;
}

QAbstractScrollArea {
    border: none;
}
QScrollBar:vertical {
    background: transparent;
    width: 12px;
    margin: 2px;
}
QScrollBar:horizontal {
    background: transparent;
    height: 12px;
    margin: 2px;
}
QScrollBar::handle:vertical, QScrollBar::handle:horizontal {
    background: #C3CFDE;
    border-radius: 4px;
}
QScrollBar::handle:vertical {
    min-height: 40px;
}
QScrollBar::handle:horizontal {
    min-width: 40px;
}
QScrollBar::handle:hover {
    background: #98AAC1;
}
QScrollBar::add-line, QScrollBar::sub-line {
    width: 0;
    height: 0;
}
QScrollBar::add-page, QScrollBar::sub-page {
    background: transparent;
}

QTableView, QTreeView, QListView {
    background: @white;
    alternate-background-color: @quiet;
    color: @ink;
    gridline-color: @border;
    selection-background-color: @navyTint;
    selection-color: @ink;
    outline: none;
}
QTableView::item, QTreeView::item {
    padding: 10px 14px;
    border-bottom: 1px solid @border;
}
QTableView::item:hover, QTreeView::item:hover {
    background: @hover;
}
QHeaderView {
    background: @quiet;
}
QHeaderView::section {
    background: @quiet;
    color: @grey;
    font-size: 12px;
    font-weight: 800;
    padding: 12px 14px;
    border: none;
    border-bottom: 1px solid @border;
}
)CSS";

// Qt's style sheet parser reads eight hex digits as alpha first, then red, green and blue, and
// HexArgb writes them in that order. A colour with alpha 31, red 8, green 47 and blue 99 becomes
// "#1f082f63". The six-digit form would drop the alpha of a translucent colour.
QString argb(const QColor &color)
{
    return color.name(QColor::HexArgb);
}

} // namespace

// The rules with [hasError="true"] and [variant="outlined"] match dynamic properties, which Qt
// evaluates when it polishes a widget. Code that changes such a property on a widget already
// polished has to unpolish and polish it again before the other rule shows.
QString appStyleSheet()
{
    using namespace AppColors;
    // Longer names first, so "@navyTint" is not read as "@navy" followed by "Tint".
    const QList<QPair<QString, QColor>> colors = {
        {u"@navyTint"_s, kNavyTint},
        {u"@navy"_s, kNavy},
        {u"@orange"_s, kOrange},
        {u"@ink"_s, kInk},
        {u"@grey"_s, kGrey},
        {u"@border"_s, kBorder},
        {u"@red"_s, kRed},
        {u"@white"_s, kWhite},
        {u"@quiet"_s, kQuietSurface},
        {u"@tooltip"_s, kTooltip},
        {u"@hover"_s, kHoverHighlight},
        {u"@focus"_s, kFocusHighlight},
    };
    QString sheet = QString::fromUtf8(kTemplate);
    // Each pass replaces every occurrence of one name, with case taken into account. The values
    // put in hold only "#" and hex digits, so a later pass cannot match inside an earlier result.
    // A name without an entry would stay in the sheet as it is, and Qt cannot read it as a colour.
    for (const auto &[name, color] : colors)
        sheet.replace(name, argb(color));
    return sheet;
}
