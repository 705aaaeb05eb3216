/*
 * Shows one red warning fed by two sources: the check of the audio output and the ringtone trouble
 * last passed in. The check's statusChanged signal and setRingtoneTrouble() both lead to render(),
 * which reads the two again and sets the text, tooltip, accessible name and visibility together.
 * The child label shows the sentence, while paintEvent() draws the pill and the icon.
 */
#include "pages/shell/audio_output_warning.h"

#include "data/audio_output_check.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "widgets/elided_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace {

constexpr int kHeight = 36;
constexpr int kIconSize = 18;
constexpr int kGapAfter = 12; // before the next item of the bar, only while shown

} // namespace

AudioOutputWarning::AudioOutputWarning(QWidget *parent)
    : QWidget(parent)
    , m_check(new AudioOutputCheck({}, this))
    , m_text(new ElidedLabel(
          AudioOutputCheck::kNoOutputWarning,
          AppTheme::bodyMedium().withSize(13).withColor(AppColors::kRed).withWeight(QFont::Bold), this))
{
    setObjectName(u"audioOutputWarning"_s);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The margins are 12 + 18 + 8 = 38 on the left and 14 + 12 = 26 on the right. paintEvent()
    // places the icon and the pill's edge by the same figures, so change them together.
    auto *row = new QHBoxLayout(this);
    // Room on the left for the icon.
    row->setContentsMargins(12 + kIconSize + 8, 0, 14 + kGapAfter, 0);
    row->addWidget(m_text, 1);
    connect(m_check, &AudioOutputCheck::statusChanged, this, &AudioOutputWarning::render);
    render();
}

QString AudioOutputWarning::text() const
{
    return m_text->fullText();
}

void AudioOutputWarning::setRingtoneTrouble(RingtoneTrouble trouble)
{
    m_ringtoneTrouble = trouble;
    render();
}

void AudioOutputWarning::render()
{
    // The alert under way first: it is what the merchant is waiting to hear.
    const bool ringtoneLost = m_ringtoneTrouble != RingtoneTrouble::None;
    const QString text =
        ringtoneLost ? SelvaneOrderAlert::troubleText(m_ringtoneTrouble) : AudioOutputCheck::kNoOutputWarning;
    m_text->setFullText(text);
    setToolTip(text);
    setAccessibleName(text);
    // With no trouble at all the label still holds the no-output sentence, only hidden.
    setVisible(ringtoneLost || !m_check->status().canSound());
}

void AudioOutputWarning::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath pill;
    // The half pixel puts the 1-pixel border on whole pixels inside the widget. Ending 12 pixels
    // early on the right makes the gap part of this widget, so it goes when the warning hides.
    pill.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5 - kGapAfter, -0.5), kHeight / 2.0,
                        kHeight / 2.0);
    painter.fillPath(pill, AppColors::kRedTint);
    painter.strokePath(pill, QPen(AppColors::withAlpha(AppColors::kRed, 55), 1));
    AppIcons::paint(painter, QRectF(12, (height() - kIconSize) / 2.0, kIconSize, kIconSize), u"volume_off"_s,
                    AppColors::kRed);
}
