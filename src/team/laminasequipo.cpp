/*
 * Builds the shareable pictures of a team: one with the results of a matchday, one with the
 * standings and the position chart. Both start from the same title, data time and file name, then
 * append rows that are painted later. The standings picture is rebuilt at shrinking scales until
 * its laid-out height fits the screen or the limits are reached.
 */
#include "team/laminasequipo.h"

#include "federacion/archivo.h"
#include "team/evolucionchart.h"
#include "team/filasequipo.h"
#include "team/modelosequipo.h"
#include "team/vistasequipo.h"

#include <QPainter>

#include <memory>

namespace {

QDateTime datosDe(const Equipo &e) {
    return e.edad.guardada.isValid() ? e.edad.guardada : e.edad.red;
}

lamina::Lamina base(const Equipo &e, const QString &que) {
    lamina::Lamina l;
    l.titulo = e.nombreEquipo;
    l.datosDe = datosDe(e);
    l.nombreArchivo = nombreArchivo(u"burnaleda "_qs + e.nombreEquipo + u' ' + que);
    return l;
}

// Starts from the bare matchday and upgrades to the label with its date if a matching entry has
// one. The loop does not stop at a match, so the last dated match wins.
QString subtituloJornada(const Equipo &e) {
    QString jornada = QStringLiteral("Jornada ") + e.jornada;
    for (const FilaJornada &f : filasJornada(e.jornadas))
        if (f.jornada == e.jornada && !f.fecha.isEmpty())
            jornada = f.etiqueta();
    return e.nombreCompeticion.isEmpty() ? jornada : e.nombreCompeticion + u" · " + jornada;
}

} // namespace

lamina::Lamina laminaJornada(const Equipo &e) {
    lamina::Lamina l = base(e, u"jornada "_qs + e.jornada);
    l.subtitulo = subtituloJornada(e);

    // The tab's own cards, painted by its delegate from its model.
    auto modelo = std::make_shared<ModeloPartidos>(ModeloPartidos::Pestana::Jornada);
    modelo->ponFilas(filasPartido(e.resultados, e.idEquipo), e.lastJor);
    // The model must be filled first, as the rows are made from its entries. It is held by shared
    // pointer because the callback reads it after this function has returned.
    l.filas = lamina::filasLista(modelo, std::make_shared<DelegadoPartido>(),
                                 [modelo](int i) { return modelo->texto(i).split(u'\n'); });
    if (l.filas.isEmpty())
        l.filas.append(lamina::titulo(QStringLiteral("No hay resultados de esta jornada")));
    return l;
}

namespace {

// Rows are made smaller, then the chart lower, so that the whole table fits one phone screen;
// never below these, where a taller picture is better than an unreadable one.
constexpr double escalaMinima = 0.6;
constexpr double graficaMinima = 0.4;

lamina::Lamina clasificacion(const Equipo &e, const Serie &serie, const ModeloClasificacion &modelo,
                             double escala, double grafica) {
    lamina::Lamina l = base(e, u"clasificacion"_qs);
    l.subtitulo = subtituloJornada(e);
    if (!serie.jornadas.isEmpty()) {
        lamina::Fila fila;
        const QSizeF superficie(lamina::anchoContenido,
                                std::round(lamina::anchoContenido * 0.6 * grafica));
        fila.alto = superficie.height() + 12;
        // The closure runs after this function has returned, so it holds copies of the series,
        // size and matchday. The row is 12 higher than the chart, which leaves a gap beneath it.
        fila.pinta = [serie, superficie, jornada = e.jornada](QPainter &p, const QRectF &caja) {
            const QRectF marco(caja.topLeft(), superficie);
            p.fillRect(marco, Qt::black);
            p.translate(marco.topLeft());
            pintaEvolucion(p, serie, superficie, jornada, lamina::fuente());
        };
        // Painted strokes carry no readable text, so the chart's description goes along with the
        // row.
        fila.textosPintados.append(describeEvolucion(serie, e.jornada));
        l.filas.append(fila);
    }
    if (modelo.rowCount() == 0) {
        l.filas.append(lamina::titulo(QStringLiteral("No hay datos de la clasificación")));
        return l;
    }
    QList<double> anchos(ModeloClasificacion::Columnas, 36);
    anchos[ModeloClasificacion::Posicion] = 34;
    anchos[ModeloClasificacion::Nombre] = 0;
    l.filas.append(lamina::filasTabla(modelo, anchos, escala));
    return l;
}

bool cabe(const lamina::Lamina &l) {
    return lamina::dispon(l).tamano.height() <= lamina::altoPantalla;
}

} // namespace

// The table shrinks first, from 1.0 in steps of 0.025 down to 0.6; only then does the chart, in
// steps of 0.05 down to 0.4. qMax stops each scale exactly at its limit, which ends the loop even
// if the sheet is still too tall. Without a series the second loop is skipped, since grafica would
// change nothing.
lamina::Lamina laminaClasificacion(const Equipo &e) {
    const Serie serie = serieProgreso(e.progreso);
    ModeloClasificacion modelo;
    modelo.ponFilas(filasClasificacion(e.clasificacion, e.idEquipo));
    double escala = 1.0;
    double grafica = 1.0;
    lamina::Lamina l = clasificacion(e, serie, modelo, escala, grafica);
    while (!cabe(l) && escala > escalaMinima) {
        escala = qMax(escalaMinima, escala - 0.025);
        l = clasificacion(e, serie, modelo, escala, grafica);
    }
    while (!cabe(l) && !serie.jornadas.isEmpty() && grafica > graficaMinima) {
        grafica = qMax(graficaMinima, grafica - 0.05);
        l = clasificacion(e, serie, modelo, escala, grafica);
    }
    return l;
}
