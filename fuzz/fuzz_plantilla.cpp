// The season figures summed from arbitrary replies: the input is the team id up to the first
// newline, the category up to the second, then line-up and match-record bodies separated by the
// byte 0x1E, taken in pairs as one match each. Every figure must come out whole and never
// negative, whatever the replies hold.
#include "team/plantilla.h"

#include "lista.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tamano) {
    const QByteArray bytes(reinterpret_cast<const char *>(datos), static_cast<qsizetype>(tamano));
    const QList<QByteArray> lineas = bytes.split('\n');
    const QString idEquipo = QString::fromUtf8(lineas.value(0));
    const QString categoria = QString::fromUtf8(lineas.value(1));
    const QList<QByteArray> cuerpos = lineas.mid(2).join('\n').split('\x1e');
    QList<ActaTemporada> actas;
    for (qsizetype i = 0; i < cuerpos.size(); i += 2) {
        ActaTemporada a;
        a.duracion = duracionPartido(categoria);
        a.alineacion = listaDeCuerpo(cuerpos.at(i));
        a.acta = listaDeCuerpo(cuerpos.value(i + 1)).at(0).toObject();
        actas << a;
    }
    const QList<CifrasJugador> filas =
        cifrasTemporada(actas, idEquipo, {{QStringLiteral("1"), QStringLiteral("Ana")}});
    for (const CifrasJugador &f : filas) {
        const int cifras[] = {f.convocatorias, f.titularidades, f.partidos,   f.minutos,
                              f.goles,         f.amarillas,     f.expulsiones};
        for (int c : cifras)
            if (c < 0)
                std::abort();
        // No one plays more than the matches they were in, nor longer than those matches.
        if (f.partidos > f.convocatorias || f.titularidades > f.partidos ||
            f.minutos > 130 * f.partidos || f.expulsiones > f.convocatorias)
            std::abort();
        textoTemporada(f, temporadaDe(QDate(2026, 9, 1)));
    }
    for (const QByteArray &l : lineas)
        minutoActa(QString::fromUtf8(l), 90);
    return 0;
}
