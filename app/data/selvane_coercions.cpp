#include "data/selvane_coercions.h"

#include <QDate>
#include <QTime>

#include <charconv>
#include <cmath>
#include <limits>

using nlohmann::ordered_json;

namespace {

const ordered_json kNull;
const ordered_json kEmptyList = ordered_json::array();
const ordered_json kEmptyMap = ordered_json::object();

constexpr qint64 kIntMax = std::numeric_limits<qint64>::max();
constexpr qint64 kIntMin = std::numeric_limits<qint64>::min();

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The text of a JSON string as sent, or the compact text form of a number or a boolean. A list or an
// object in a text field is a backend mistake, not a text: it gives the empty text rather than its JSON,
// which no screen could show sensibly and whose writing would recurse over every nested level.
QString textForm(const ordered_json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get_ref<const std::string &>());
    if (value.is_null() || value.is_discarded() || value.is_structured())
        return {};
    if (value.is_number_unsigned())
        return QString::number(value.get<quint64>());
    if (value.is_number_integer())
        return QString::number(value.get<qint64>());
    return QString::fromStdString(value.dump(-1, ' ', false, ordered_json::error_handler_t::replace));
}

qint64 truncateToInt(double number)
{
    // 2^63 is exactly representable; anything at or beyond it would overflow the conversion.
    constexpr double kLimit = 9223372036854775808.0;
    if (std::isnan(number))
        return 0;
    if (number >= kLimit)
        return kIntMax;
    if (number < -kLimit)
        return kIntMin;
    return static_cast<qint64>(number);
}

// The text as single bytes for std::from_chars; a character outside Latin-1 becomes '?', which no
// number accepts.
QByteArray numberBytes(QStringView text)
{
    return text.trimmed().toLatin1();
}

// A leading '+' that from_chars does not accept itself; false when a second sign follows it.
bool skipPlus(const char *&begin, const char *end)
{
    if (begin == end || *begin != '+')
        return true;
    ++begin;
    return begin == end || *begin != '-';
}

// Optional sign then ASCII digits only; 0 when anything else is there or the value does not fit.
qint64 parseWholeNumber(QStringView text)
{
    const QByteArray bytes = numberBytes(text);
    const char *begin = bytes.constBegin();
    const char *end = bytes.constEnd();
    qint64 number = 0;
    if (!skipPlus(begin, end))
        return 0;
    const auto [stop, error] = std::from_chars(begin, end, number);
    return error == std::errc() && stop == end ? number : 0;
}

// Optional sign, digits with an optional decimal point (at least one digit), optional exponent.
// Anything else, "NaN", "Infinity" and a decimal comma included, gives 0.0, as does an overflow.
double parseDecimal(QStringView text)
{
    const QByteArray bytes = numberBytes(text);
    const char *begin = bytes.constBegin();
    const char *end = bytes.constEnd();
    if (!skipPlus(begin, end))
        return 0.0;
    const char *p = begin;
    const auto skipDigits = [&p, end] {
        const char *from = p;
        while (p != end && *p >= '0' && *p <= '9')
            ++p;
        return p - from;
    };
    if (p != end && *p == '-')
        ++p;
    auto mantissaDigits = skipDigits();
    if (p != end && *p == '.') {
        ++p;
        mantissaDigits += skipDigits();
    }
    if (mantissaDigits == 0) // from_chars alone would also take "inf" and "nan"
        return 0.0;

    double number = 0.0;
    const auto [stop, error] = std::from_chars(begin, end, number, std::chars_format::general);
    return error == std::errc() && stop == end && std::isfinite(number) ? number : 0.0;
}

// Reads an ISO 8601 timestamp left to right.
class TimestampReader
{
public:
    explicit TimestampReader(QStringView text)
        : m_text(text)
    {}

    std::optional<QDateTime> read()
    {
        const auto year = number(4);
        accept(u"-");
        const auto month = number(2);
        accept(u"-");
        const auto day = number(2);
        if (!year || !month || !day)
            return std::nullopt;
        const QDate date(*year, *month, *day);
        if (!date.isValid())
            return std::nullopt;
        if (atEnd())
            return localTime(date, QTime(0, 0));
        if (!accept(u"Tt "))
            return std::nullopt;

        const auto time = readTime();
        if (!time)
            return std::nullopt;
        if (atEnd())
            return localTime(date, *time);
        const auto offsetSeconds = readZone();
        if (!offsetSeconds || !atEnd())
            return std::nullopt;
        return QDateTime(date, *time, Qt::UTC).addSecs(-*offsetSeconds);
    }

private:
    // A wall time that a clock change skips (02:30 on the night clocks go forward) does not exist; it
    // is read with the offset in force before the change, so it lands just after it (03:30).
    static QDateTime localTime(QDate date, QTime time)
    {
        const QDateTime local(date, time, Qt::LocalTime);
        if (local.isValid())
            return local;
        const int offsetBefore = QDateTime(date.addDays(-1), time, Qt::LocalTime).offsetFromUtc();
        const qint64 instant =
            QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch() - qint64(offsetBefore) * 1000;
        return QDateTime::fromMSecsSinceEpoch(instant, Qt::LocalTime);
    }

    bool atEnd() const { return m_pos == m_text.size(); }

    bool accept(QStringView oneOf)
    {
        if (atEnd() || !oneOf.contains(m_text[m_pos]))
            return false;
        ++m_pos;
        return true;
    }

    std::optional<int> number(int digitCount)
    {
        if (m_pos + digitCount > m_text.size())
            return std::nullopt;
        int value = 0;
        for (int i = 0; i < digitCount; ++i) {
            const QChar c = m_text[m_pos + i];
            if (!isAsciiDigit(c))
                return std::nullopt;
            value = value * 10 + (c.unicode() - u'0');
        }
        m_pos += digitCount;
        return value;
    }

    bool nextIsDigit() const { return !atEnd() && isAsciiDigit(m_text[m_pos]); }

    // Hours, then optional minutes, seconds and fraction of a second (kept to the millisecond).
    std::optional<QTime> readTime()
    {
        const auto hours = number(2);
        if (!hours)
            return std::nullopt;
        int minutes = 0;
        int seconds = 0;
        int milliseconds = 0;
        if (accept(u":") || nextIsDigit()) {
            const auto m = number(2);
            if (!m)
                return std::nullopt;
            minutes = *m;
            if (accept(u":") || nextIsDigit()) {
                const auto s = number(2);
                if (!s)
                    return std::nullopt;
                seconds = *s;
                if (accept(u".,")) {
                    if (!nextIsDigit())
                        return std::nullopt;
                    for (int scale = 100; nextIsDigit(); scale /= 10)
                        milliseconds += (m_text[m_pos++].unicode() - u'0') * scale;
                }
            }
        }
        if (!QTime::isValid(*hours, minutes, seconds, milliseconds))
            return std::nullopt;
        return QTime(*hours, minutes, seconds, milliseconds);
    }

    // "Z", or a sign with hours and optional minutes; the offset east of UTC in seconds.
    std::optional<int> readZone()
    {
        accept(u" ");
        if (accept(u"Zz"))
            return 0;
        const bool west = !atEnd() && m_text[m_pos] == u'-';
        if (!accept(u"+-"))
            return std::nullopt;
        const auto hours = number(2);
        if (!hours || *hours > 23)
            return std::nullopt;
        int minutes = 0;
        if (accept(u":") || nextIsDigit()) {
            const auto m = number(2);
            if (!m || *m > 59)
                return std::nullopt;
            minutes = *m;
        }
        const int seconds = (*hours * 60 + minutes) * 60;
        return west ? -seconds : seconds;
    }

    QStringView m_text;
    qsizetype m_pos = 0;
};

} // namespace

const ordered_json &jsonMember(const ordered_json &object, std::string_view key)
{
    if (!object.is_object())
        return kNull;
    for (const auto &[name, value] : object.get_ref<const ordered_json::object_t &>()) {
        if (name == key)
            return value;
    }
    return kNull;
}

qint64 asInt(const ordered_json &value)
{
    if (value.is_number_unsigned()) {
        const auto number = value.get<quint64>();
        return number > quint64(kIntMax) ? kIntMax : qint64(number);
    }
    if (value.is_number_integer())
        return value.get<qint64>();
    if (value.is_number_float())
        return truncateToInt(value.get<double>());
    if (value.is_string())
        return parseWholeNumber(textForm(value));
    return 0;
}

double asDouble(const ordered_json &value)
{
    if (value.is_number_unsigned())
        return double(value.get<quint64>());
    if (value.is_number_integer())
        return double(value.get<qint64>());
    if (value.is_number_float()) {
        const double number = value.get<double>();
        return std::isfinite(number) ? number : 0.0;
    }
    if (value.is_string())
        return parseDecimal(textForm(value));
    return 0.0;
}

QString asString(const ordered_json &value)
{
    return textForm(value).trimmed();
}

QString asUntrimmedString(const ordered_json &value)
{
    return textForm(value);
}

const ordered_json &asList(const ordered_json &value)
{
    return value.is_array() ? value : kEmptyList;
}

const ordered_json &asMap(const ordered_json &value)
{
    return value.is_object() ? value : kEmptyMap;
}

bool isTrueLiteral(const ordered_json &value)
{
    return value.is_boolean() && value.get<bool>();
}

std::optional<QDateTime> parseTimestamp(QStringView text)
{
    return TimestampReader(text).read();
}

std::optional<QDateTime> asTimestamp(const ordered_json &value)
{
    return parseTimestamp(asString(value));
}

QDateTime asTimestampOrEpoch(const ordered_json &value)
{
    return asTimestamp(value).value_or(selvaneEpoch());
}

QDateTime selvaneEpoch()
{
    return QDateTime::fromMSecsSinceEpoch(0, Qt::LocalTime);
}
