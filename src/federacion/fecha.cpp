/*
 * Reads the federation's day and time texts into a Saque and gives its moment and time text back.
 * The static readers of Saque split the text and leave the decision to the constructor, which
 * settles the kind from what proved valid.
 */
#include "federacion/fecha.h"

#include <QStringList>

namespace {

// "15/10/2023" (pieces not padded); an invalid day for anything else, "00/00/0000" included.
QDate leeDia(const QString &texto) {
    const QStringList partes = texto.split(u'/');
    if (partes.size() != 3)
        return {};
    bool okD = false, okM = false, okA = false;
    const int d = partes[0].toInt(&okD);
    const int m = partes[1].toInt(&okM);
    const int a = partes[2].toInt(&okA);
    if (!okD || !okM || !okA)
        return {};
    // Numbers that make no real day, as in "31/02/2024", give an invalid QDate here.
    return QDate(a, m, d);
}

// "17:30" or "17:30:00"; invalid for an hour "00" (not fixed yet) and for anything else.
QTime leeHora(const QString &texto) {
    // Seconds may follow but are not read: "17:30:45" gives 17:30.
    const QStringList partes = texto.split(u':');
    if (partes.size() < 2 || horaPorDeterminar(texto))
        return {};
    bool okH = false, okM = false;
    const int h = partes[0].toInt(&okH);
    const int m = partes[1].toInt(&okM);
    if (!okH || !okM)
        return {};
    return QTime(h, m);
}

} // namespace

bool horaPorDeterminar(const QString &hora) {
    return hora.startsWith(u"00:");
}

QTimeZone zonaFederacion() {
    static const QTimeZone madrid(QByteArrayLiteral("Europe/Madrid"));
    return madrid;
}

QDate hoyEn(const QDateTime &ahora, const QTimeZone &zona) {
    // The day depends on the zone: 22:30 UTC on 15 October 2023 is already the 16th in Madrid.
    return ahora.toTimeZone(zona).date();
}

// A time without a day is dropped, so equal kinds compare equal whatever came in. _hora reads
// _tipo, which must stay declared before it.
Saque::Saque(QDate dia, QTime hora)
    : _tipo(!dia.isValid()   ? Tipo::Indeterminada
            : hora.isValid() ? Tipo::Hora
                             : Tipo::PorDeterminar),
      _dia(dia.isValid() ? dia : QDate()), _hora(_tipo == Tipo::Hora ? hora : QTime()) {}

Saque Saque::deFecha(const QString &fecha) {
    const QDate dia = leeDia(fecha.section(u' ', 0, 0));
    const QString hora = fecha.section(u' ', 1, 1);
    // In "15/10/2023 por determinar." the second word is "por": no colon, so no time.
    return Saque(dia, hora.contains(u':') ? leeHora(hora) : QTime());
}

Saque Saque::deHora(QDate dia, const QString &hora) {
    return Saque(dia, leeHora(hora));
}

Saque Saque::dePrevia(const QString &fecha, const QString &hora) {
    return deHora(leeDia(fecha.trimmed()), hora.trimmed());
}

QDateTime Saque::momento() const {
    if (_tipo != Tipo::Hora)
        return {};
    // 17:30 on 15/10/2023 is 15:30 UTC, as Madrid is two hours ahead in summer time.
    return QDateTime(_dia, _hora, zonaFederacion());
}

QString Saque::textoHora() const {
    switch (_tipo) {
    case Tipo::Hora:
        return _hora.toString(QStringLiteral("HH:mm"));
    case Tipo::PorDeterminar:
        return QStringLiteral("por determinar");
    case Tipo::Indeterminada:
        break;
    }
    return {};
}
