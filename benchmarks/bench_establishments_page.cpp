// The establishments page built from a long list, as the shell builds it when the list arrives or when a
// new order reloads everything while the page is shown: build, lay out and draw once. Prints the CPU time of
// that turn and what it added to the resident memory. Run:
//   QT_QPA_PLATFORM=offscreen ./benchmarks/bench_establishments_page [COUNT, 20000 by default]

#include "data/selvane_account.h"
#include "pages/establishments/establishments_page.h"
#include "theme/app_theme.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <cstdio>
#include <ctime>

using namespace Qt::StringLiterals;

namespace {

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// VmRSS of this process, in KiB.
qint64 residentKiB()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpressionMatch match =
        QRegularExpression(uR"(VmRSS:\s+(\d+) kB)"_s).match(QString::fromLatin1(status.readAll()));
    return match.captured(1).toLongLong();
}

QList<SelvaneEstablishment> establishments(int count)
{
    QList<SelvaneEstablishment> list;
    list.reserve(count);
    for (int index = 1; index <= count; ++index) {
        list.append(SelvaneEstablishment::fromJson({{"id", index},
                                                    {"name", "Maquis numéro " + std::to_string(index)},
                                                    {"kind", "restaurant"},
                                                    {"cuisine", "Ivoirienne"},
                                                    {"address", "Rue " + std::to_string(index) + ", Plateau"},
                                                    {"is_active", index % 3 != 0},
                                                    {"role", index % 2 ? "owner" : "manager"},
                                                    {"order_count", index * 7}}));
    }
    return list;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    AppTheme::apply(application);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20000;
    const QList<SelvaneEstablishment> list = establishments(count);

    const qint64 memoryBefore = residentKiB();
    const double start = threadCpuMs();
    EstablishmentsPage page(list);
    page.resize(1280, 800);
    page.show();
    (void)QTest::qWaitForWindowExposed(&page);
    page.grab();
    const double elapsed = threadCpuMs() - start;
    const qint64 memoryAfter = residentKiB();

    std::printf(
        "%d establishments: %lld cards built, %.0f ms CPU to build, lay out and draw, +%.1f MiB resident\n",
        count, static_cast<long long>(page.cards().size()), elapsed,
        double(memoryAfter - memoryBefore) / 1024.0);
    return 0;
}
