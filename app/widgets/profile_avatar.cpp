/*
 * Derives initials from a name once, at construction, and paints them centred on a filled circle.
 * The font scales with the radius, so one widget serves several sizes.
 */
#include "widgets/profile_avatar.h"

#include "theme/app_colors.h"
#include "theme/app_theme.h"

#include <QPainter>
#include <QRegularExpression>
#include <QStringList>

using namespace Qt::StringLiterals;

QString initials(const QString &name)
{
    // The Unicode option lets \s match spaces beyond ASCII, such as the no-break space.
    static const QRegularExpression kWhiteSpace(u"\\s+"_s, QRegularExpression::UseUnicodePropertiesOption);
    const QStringList parts = name.trimmed().split(kWhiteSpace, Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return u"P"_s;
    QString result;
    // Only the first two words count: "jean paul dupont" gives "JP", and a single word gives one
    // letter.
    for (const QString &part : parts.mid(0, 2)) {
        // The first character, both halves of it when it lies outside the basic plane.
        const qsizetype length = part.at(0).isHighSurrogate() && part.size() > 1 ? 2 : 1;
        result += part.first(length).toUpper();
    }
    return result;
}

ProfileAvatar::ProfileAvatar(const QString &name, int radius, QWidget *parent)
    : QWidget(parent)
    , m_initials(initials(name))
    , m_radius(radius)
{
    setFixedSize(2 * radius, 2 * radius);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ProfileAvatar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::kNavy);
    painter.drawEllipse(rect());
    // The pixel size follows the radius: 20 gives 14.4, rounded to 14.
    painter.setFont(TextStyle{AppColors::kWhite, qRound(m_radius * 0.72), AppTheme::kHeaviest}.font());
    painter.setPen(AppColors::kWhite);
    painter.drawText(rect(), Qt::AlignCenter, m_initials);
}
