#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTest>
#include <QTimeZone>

// Empty when the process's local time follows the zone that TZ names; otherwise what is wrong.
// Without the zone's data, local time silently falls back to UTC, and a run meant to show faults
// between local time and UTC would show none.
inline QString zonaNoVigente() {
    const QByteArray tz = qgetenv("TZ");
    if (tz.isEmpty())
        return {};
    const QTimeZone zona(tz);
    if (!zona.isValid())
        return QStringLiteral("no data for the zone ") + QString::fromUtf8(tz);
    // A winter and a summer day: both offsets of a zone with a clock change.
    for (const QDate dia : {QDate(2024, 1, 15), QDate(2024, 7, 15)}) {
        const QDateTime local(dia, QTime(12, 0));
        if (local.offsetFromUtc() != zona.offsetFromUtc(local))
            return QStringLiteral("local time does not follow ") + QString::fromUtf8(tz);
    }
    return {};
}

// Fails the test function when local time does not follow TZ, saying why.
#define EXIGE_ZONA_VIGENTE()                                                                       \
    do {                                                                                           \
        const QString problemaZona = zonaNoVigente();                                              \
        QVERIFY2(problemaZona.isEmpty(), qPrintable(problemaZona));                                \
    } while (false)
