/*
 * Turns matchday and position records into the geometry of a line chart and into a summary in
 * words, without touching a painter or widget. serieProgreso filters the records into two parallel
 * lists, which dibujaEvolucion maps onto a surface as strokes, dots and text boxes, measuring its
 * texts through the function the caller passes in. describeEvolucion applies the same cut-off for
 * what is dotted or faint, so a change to that rule has to be made in both.
 */
#include "team/evolucion.h"

#include <QJsonObject>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// Far beyond any season, and it keeps the tick loops short whatever a reply holds.
constexpr int mayorValor = 999;

constexpr double xL = 40;
constexpr double yT = 20;
constexpr double escalaEtiqueta = 0.8;
constexpr double cuartoDeVuelta = -3.14159 / 2;

// Accepts only a JSON string of ASCII digits: "12" gives 12, while the JSON number 12, "-3", " 7"
// and "" all fail. toInt rejects what overflows an int, and the last test rejects 1000 and above.
// valor may be overwritten even when the result is false.
bool enteroEn(const QJsonObject &objeto, QLatin1String clave, int &valor) {
    const QJsonValue v = objeto.value(clave);
    if (!v.isString())
        return false;
    const QString texto = v.toString();
    if (texto.isEmpty() || !std::all_of(texto.begin(), texto.end(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        }))
        return false;
    bool ok = false;
    valor = texto.toInt(&ok);
    return ok && valor <= mayorValor;
}

QSizeF redondeaArriba(QSizeF s) {
    return {std::ceil(s.width()), std::ceil(s.height())};
}

// The selected matchday, or the number of points when it is not a number.
qint64 jornadaElegida(const QString &jornada, qsizetype puntos) {
    bool ok = false;
    const qint64 j = jornada.toLongLong(&ok);
    return ok ? j : puntos;
}

} // namespace

Serie serieProgreso(const QJsonArray &progreso) {
    Serie s;
    for (const QJsonValue &elemento : progreso) {
        const QJsonObject objeto = elemento.toObject();
        int jornada = 0;
        int posicion = 0;
        // Both members must parse before either is appended, so index k means the same record in
        // both lists.
        if (enteroEn(objeto, QLatin1String("jornada"), jornada) &&
            enteroEn(objeto, QLatin1String("posicion"), posicion)) {
            s.jornadas.append(jornada);
            s.posiciones.append(posicion);
        }
    }
    return s;
}

DibujoEvolucion dibujaEvolucion(const Serie &serie, QSizeF superficie, const QString &jornada,
                                const MideTexto &mide) {
    DibujoEvolucion d;
    // Every index below n exists in both lists, and the early return keeps min_element and
    // max_element from running on nothing.
    const qsizetype n = std::min(serie.jornadas.size(), serie.posiciones.size());
    if (n == 0)
        return d;
    const QList<int> jornadas = serie.jornadas.first(n);
    const QList<int> posiciones = serie.posiciones.first(n);

    const double W = superficie.width();
    const double H = superficie.height();
    const double xR = W - 10;
    const double yB = H - 40;
    const auto mideArriba = [&](const QString &texto, double escala) {
        return redondeaArriba(mide(texto, escala));
    };

    d.trazos.append({QLineF(xL, yB, xL, yT), Pintura::Eje});
    d.trazos.append({QLineF(xL, yB, xR, yB), Pintura::Eje});

    const int mdMin = *std::min_element(jornadas.begin(), jornadas.end());
    const int mdMax = *std::max_element(jornadas.begin(), jornadas.end());
    const int pMax = *std::max_element(posiciones.begin(), posiciones.end());
    // The axis starts one matchday early, which keeps the first point off the vertical axis:
    // matchdays 3 to 8 give x0 = 2 and nx = 6. A lone matchday 5 gets an extra column, x0 = 4 and
    // nx = 2, so its dot sits halfway across. nx is at least 1, so dx never divides by zero.
    const int x0 = mdMin - 1;
    const int nx = std::abs(mdMax + (n == 1 ? 1 : 0) - x0);
    const double dx = (xR - xL) / nx;
    // Positions are whole numbers, so pMax + 1 is positive.
    const int ny = pMax + 1;
    // a is negative, which puts position 1 near the top and pMax + 1 on the bottom axis. With H =
    // 240 and pMax = 5, yB is 200 and a is 180 / -6 = -30, so position 1 lands at y = 50 and
    // position 5 at y = 170.
    const double a = (yB - yT) / -(pMax + 1);
    const auto enX = [&](int m) { return xL + (m - x0) * dx; };
    const auto enY = [&](int p) { return yB - (p - (pMax + 1)) * a; };

    const QString titulo = QStringLiteral("Evolución del equipo");
    const QSizeF tamTitulo = mideArriba(titulo, 1.0);
    d.rotulos.append({titulo, QRectF(QPointF((xL + W) / 2 - tamTitulo.width() / 2, 2), tamTitulo)});

    for (int i = 0; i <= nx; ++i) {
        const double x = xL + i * dx;
        d.trazos.append({QLineF(x, yB, x, yB + 4), Pintura::Eje});
        const int valor = x0 + i;
        // The tick is already drawn; only the label is skipped. Matchdays 1 to 12 give nx = 12,
        // and the labels left are 1, 3, 5, 7, 9 and 11.
        if (valor < 1 || (nx >= 11 && i % 2 == 0))
            continue;
        const QString texto = QString::number(valor);
        const QSizeF t = mideArriba(texto, escalaEtiqueta);
        d.rotulos.append({texto, QRectF(QPointF(x - t.width() / 2, yB + 6), t), escalaEtiqueta});
    }

    const QString jornadaTexto = QStringLiteral("Jornada");
    const QSizeF tamJornada = mideArriba(jornadaTexto, 1.0);
    d.rotulos.append({jornadaTexto, QRectF(QPointF((xR + xL) / 2 - tamJornada.width() / 2,
                                                   H - tamJornada.height() - 2),
                                           tamJornada)});

    for (int i = 0; i <= ny; ++i) {
        const double y = yB - i * std::abs(a);
        d.trazos.append({QLineF(xL, y, 36, y), Pintura::Eje});
        const int v = (pMax + 1) - i;
        // Skipping the label here skips the grid line below as well, so a row without a label is
        // never ruled.
        if (v < 1 || (ny >= 11 && i % 2 == 0))
            continue;
        const QString texto = QString::number(v);
        const QSizeF t = mideArriba(texto, escalaEtiqueta);
        d.rotulos.append(
            {texto, QRectF(QPointF(36 - t.width(), y - t.height() / 2), t), escalaEtiqueta});
        // With pMax = 5, ny is 6: the labels run from 6 to 1, but the grid lines lie at 5, 3 and
        // 1.
        if (ny <= 4 || i % 2 == 1)
            d.trazos.append({QLineF(xL, y, xR, y), Pintura::Rejilla});
    }

    const qint64 J = jornadaElegida(jornada, n);
    for (qsizetype k = 0; k < n; ++k) {
        const QPointF punto(enX(jornadas[k]), enY(posiciones[k]));
        if (n == 1 || jornadas[k] <= J)
            d.puntos.append(punto);
        if (k > 0) {
            const QPointF anterior(enX(jornadas[k - 1]), enY(posiciones[k - 1]));
            // A segment is painted by the matchday it ends at: with matchday 3 selected, 2 to 3 is
            // solid and 3 to 4 is faint.
            d.trazos.append(
                {QLineF(anterior, punto), jornadas[k] > J ? Pintura::Tenue : Pintura::Solida});
        }
    }

    const QString posicion = QStringLiteral("Posición");
    const QSizeF tamPosicion = mideArriba(posicion, 1.0);
    // Turned a quarter anticlockwise, the text runs upwards from its origin, so the origin lies
    // half the text's width below the middle of the axis.
    d.rotuloPosicion = {posicion, QPointF(2, (yB + yT) / 2 + tamPosicion.width() / 2), tamPosicion,
                        cuartoDeVuelta};
    return d;
}

QString describeEvolucion(const Serie &serie, const QString &jornada) {
    const qsizetype n = std::min(serie.jornadas.size(), serie.posiciones.size());
    if (n == 0)
        return QStringLiteral("No hay datos de la clasificación");
    const qint64 J = jornadaElegida(jornada, n);

    // The points drawn with a dot, and the matchdays drawn faint.
    QList<qsizetype> dibujados;
    QList<int> tenues;
    for (qsizetype k = 0; k < n; ++k) {
        if (n == 1 || serie.jornadas[k] <= J)
            dibujados.append(k);
        else
            tenues.append(serie.jornadas[k]);
    }

    QStringList frases;
    if (dibujados.isEmpty()) {
        frases << QStringLiteral("Sin posiciones hasta la jornada %1.").arg(J);
    } else {
        // The latest matchday drawn; of equal ones, the last in the list.
        qsizetype actual = dibujados.first();
        qsizetype mejor = actual;
        qsizetype peor = actual;
        for (qsizetype k : dibujados) {
            if (serie.jornadas[k] >= serie.jornadas[actual])
                actual = k;
            // Strict comparisons keep the first of equal positions: 4, 2, 2, 5 over matchdays 1 to
            // 4 name matchday 2 as the best and 4 as the worst.
            if (serie.posiciones[k] < serie.posiciones[mejor])
                mejor = k;
            if (serie.posiciones[k] > serie.posiciones[peor])
                peor = k;
        }
        frases << QStringLiteral("Posición %1 en la jornada %2.")
                      .arg(serie.posiciones[actual])
                      .arg(serie.jornadas[actual]);
        if (serie.posiciones[mejor] == serie.posiciones[peor]) {
            if (dibujados.size() > 1)
                frases << QStringLiteral("Siempre en la posición %1.").arg(serie.posiciones[mejor]);
        } else {
            frases << QStringLiteral("Mejor posición: %1, en la jornada %2.")
                          .arg(serie.posiciones[mejor])
                          .arg(serie.jornadas[mejor]);
            frases << QStringLiteral("Peor posición: %1, en la jornada %2.")
                          .arg(serie.posiciones[peor])
                          .arg(serie.jornadas[peor]);
        }
    }
    if (!tenues.isEmpty()) {
        const auto [menor, mayor] = std::minmax_element(tenues.begin(), tenues.end());
        if (*menor == *mayor)
            frases << QStringLiteral("La jornada %1 aparece atenuada.").arg(*menor);
        else
            frases << QStringLiteral("Las jornadas %1 a %2 aparecen atenuadas.")
                          .arg(*menor)
                          .arg(*mayor);
    }
    return frases.join(QLatin1Char(' '));
}

// A 400 x 800 window gives min(392, 640) = 392, and 1280 x 720 gives min(1272, 576) = 576. A
// window narrower than 8 would give a negative side, hence the clamp to 0.
double ladoEvolucion(QSizeF ventana) {
    return std::max(0.0, std::min(ventana.width() - 8, ventana.height() * 0.8));
}
