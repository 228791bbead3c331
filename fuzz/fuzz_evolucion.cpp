// The position chart's geometry from arbitrary `progreso` lists and window sizes. The input is a
// window width and height (two 16-bit numbers), the selected matchday up to the first newline,
// then a teamClassification reply; the same bytes also give a list of their own. The geometry
// must stay finite and never crash or spin.
#include "team/equipo.h"
#include "team/evolucion.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QSizeF mide(const QString &texto, double escala) {
    return {7.0 * escala * double(texto.size()), 14.0 * escala};
}

bool finito(QPointF p) {
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

void compruebaFinito(const DibujoEvolucion &d) {
    bool bien = finito(d.rotuloPosicion.origen);
    for (const Trazo &t : d.trazos)
        bien = bien && finito(t.linea.p1()) && finito(t.linea.p2());
    for (const QPointF &p : d.puntos)
        bien = bien && finito(p);
    for (const Rotulo &r : d.rotulos)
        bien = bien && finito(r.caja.topLeft()) && finito(r.caja.bottomRight());
    if (!bien)
        std::abort();
}

// As the chart card draws it: a box of ladoEvolucion for the window, 0.8 as high as wide.
void dibuja(const QJsonArray &progreso, QSizeF ventana, const QString &jornada) {
    const Serie serie = serieProgreso(progreso);
    const double lado = ladoEvolucion(ventana);
    compruebaFinito(dibujaEvolucion(serie, QSizeF(lado, lado * 0.8), jornada, mide));
    describeEvolucion(serie, jornada);
}

int16_t numero(const uint8_t *p) {
    return static_cast<int16_t>(p[0] | (p[1] << 8));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tamano) {
    if (tamano < 4)
        return 0;
    const QSizeF ventana(numero(datos), numero(datos + 2));
    const QByteArray resto(reinterpret_cast<const char *>(datos + 4),
                           static_cast<qsizetype>(tamano - 4));
    const qsizetype salto = resto.indexOf('\n');
    const QString jornada = QString::fromUtf8(resto.left(salto < 0 ? 0 : salto));
    const QByteArray cuerpo = salto < 0 ? resto : resto.mid(salto + 1);

    Equipo equipo;
    equipo.setProgreso(QString::fromUtf8(cuerpo));
    dibuja(equipo.progreso, ventana, jornada);

    // A season's worth of matchdays and positions, two bytes each; a byte 0xFF takes the next
    // two as a value around or beyond the accepted range (0 to 999), and 0xFE gives a text that
    // is no number.
    QJsonArray lista;
    const auto *b = reinterpret_cast<const uint8_t *>(cuerpo.constData());
    const qsizetype n = cuerpo.size();
    const auto valor = [&](qsizetype &i) -> QString {
        if (i >= n)
            return {};
        if (b[i] == 0xFF && i + 2 < n) {
            const int v = std::abs(int(numero(b + i + 1))) % 1100;
            i += 3;
            return QString::number(v);
        }
        if (b[i] == 0xFE) {
            ++i;
            return QStringLiteral("x");
        }
        return QString::number(b[i++] % 64);
    };
    for (qsizetype i = 0; i < n && lista.size() < 64;) {
        const QString j = valor(i);
        const QString p = valor(i);
        lista.append(QJsonObject{{QStringLiteral("jornada"), j}, {QStringLiteral("posicion"), p}});
    }
    dibuja(lista, ventana, jornada);
    return 0;
}
