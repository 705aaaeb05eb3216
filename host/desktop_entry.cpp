/*
 * Writes and reads the text of a freedesktop.org desktop entry. Writing fills the fields from the
 * identity constants and escapes the program path in two layers: first as a quoted argument, then
 * as a string of the file. Reading picks the raw values out of the main group and undoes the two
 * layers in the opposite order. The functions share no state, but the escaping and its undoing
 * must change together.
 */
#include "desktop_entry.h"

using namespace Qt::StringLiterals;

namespace DesktopEntry {

QString execValue(const QString &program)
{
    // Inside quotes, ", `, $ and \ take a backslash; % starts a field code, so it is doubled.
    QString quoted = u"\""_s;
    for (const QChar c : program) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        else if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    quoted += u'"';
    // The file's own string escapes are undone before the quoting is read.
    QString value;
    // A program a$b is "a\$b" after the first pass and "a\\$b" after this one.
    for (const QChar c : std::as_const(quoted)) {
        if (c == u'\\')
            value += u"\\\\"_s;
        else if (c == u'\n')
            value += u"\\n"_s;
        else if (c == u'\t')
            value += u"\\t"_s;
        else if (c == u'\r')
            value += u"\\r"_s;
        else
            value += c;
    }
    return value;
}

QString entryText(const QString &program)
{
    return u"[Desktop Entry]\n"
           u"Type=Application\n"
           u"Name="_s
           + kName + u"\nGenericName="_s + kGenericName + u"\nComment="_s + kComment + u"\nExec="_s
           + execValue(program) + u"\nIcon="_s + kIcon + u"\nTerminal=false\nCategories="_s + kCategories
           + u"\nStartupWMClass="_s + kStartupWmClass + u"\n"_s;
}

QHash<QString, QString> mainGroup(const QString &text)
{
    QHash<QString, QString> keys;
    bool inMainGroup = false;
    for (const QString &rawLine : text.split(u'\n')) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(u'[')) {
            // Each header sets the flag afresh, so an Exec under another group is never taken for
            // the program's own.
            inMainGroup = line == u"[Desktop Entry]"_s;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Drops lines without = and lines with an empty key. Only the first = splits, so a value
        // may hold more of them.
        if (!inMainGroup || line.startsWith(u'#') || equals <= 0)
            continue;
        // The first occurrence of a key holds.
        const QString key = line.left(equals).trimmed();
        if (!keys.contains(key))
            keys.insert(key, line.mid(equals + 1).trimmed());
    }
    return keys;
}

QString programOfExec(const QString &value)
{
    // The file's own string escapes first.
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash at the very end has nothing to escape and is kept as it stands.
        if (c != u'\\' || i + 1 == value.size()) {
            unescaped += c;
            continue;
        }
        const QChar next = value.at(++i);
        unescaped += next == u's'   ? u' '
                     : next == u'n' ? u'\n'
                     : next == u't' ? u'\t'
                     : next == u'r' ? u'\r'
                                    : next;
    }
    // Then the first argument: quoted with backslash escapes inside, or up to the first blank.
    QString program;
    qsizetype i = 0;
    while (i < unescaped.size() && unescaped.at(i).isSpace())
        ++i;
    // An empty or blank value leaves i at the end: the loop below does not run and the result is
    // empty.
    const bool quoted = i < unescaped.size() && unescaped.at(i) == u'"';
    if (quoted)
        ++i;
    for (; i < unescaped.size(); ++i) {
        const QChar c = unescaped.at(i);
        if (quoted && c == u'"')
            break;
        if (!quoted && c.isSpace())
            break;
        // The escaped character is taken as it is, so \" does not close the argument.
        if (quoted && c == u'\\' && i + 1 < unescaped.size()) {
            program += unescaped.at(++i);
            continue;
        }
        // Skips the first of two percent signs: 100%% gives 100%, while a single one stays.
        if (c == u'%' && i + 1 < unescaped.size() && unescaped.at(i + 1) == u'%')
            ++i;
        program += c;
    }
    return program;
}

} // namespace DesktopEntry
