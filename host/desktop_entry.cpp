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

} // namespace DesktopEntry
