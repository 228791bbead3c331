// The position chart's geometry from arbitrary `progreso` lists and window sizes. The input is a
// window width and height (two 16-bit numbers), the selected matchday up to the first newline,
// then a teamClassification reply; the same bytes also give a list of their own, two bytes per
// matchday and two per position. The geometry must stay finite and never crash or spin.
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

void dibuja(const QJsonArray &progreso, QSizeF ventana, const QString &jornada) {
    const Serie serie = serieProgreso(progreso);
    const double lado = ladoEvolucion(ventana);
    compruebaFinito(dibujaEvolucion(serie, QSizeF(lado, lado * 0.8), jornada, mide));
    compruebaFinito(dibujaEvolucion(serie, ventana, jornada, mide));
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

    // Values around the accepted range (0 to 999) and beyond it, and texts that are no numbers.
    QJsonArray lista;
    for (qsizetype i = 0; i + 3 < cuerpo.size() && lista.size() < 200; i += 4) {
        const auto *p = reinterpret_cast<const uint8_t *>(cuerpo.constData() + i);
        const int j = std::abs(int(numero(p))) % 1100;
        const int q = std::abs(int(numero(p + 2))) % 1100;
        QJsonObject o{{QStringLiteral("jornada"), QString::number(j)},
                      {QStringLiteral("posicion"), QString::number(q)}};
        if (p[0] == 0xFF)
            o.insert(QStringLiteral("jornada"), QStringLiteral("x"));
        lista.append(o);
    }
    dibuja(lista, ventana, jornada);
    return 0;
}
