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
    l.filas = lamina::filasLista(modelo, std::make_shared<DelegadoPartido>(),
                                 [modelo](int i) { return modelo->texto(i).split(u'\n'); });
    if (l.filas.isEmpty())
        l.filas.append(lamina::titulo(QStringLiteral("No hay resultados de esta jornada")));
    return l;
}

lamina::Lamina laminaClasificacion(const Equipo &e) {
    lamina::Lamina l = base(e, u"clasificacion"_qs);
    l.subtitulo = subtituloJornada(e);

    const Serie serie = serieProgreso(e.progreso);
    if (!serie.jornadas.isEmpty()) {
        lamina::Fila grafica;
        const QSizeF superficie(lamina::anchoContenido, std::round(lamina::anchoContenido * 0.6));
        grafica.alto = superficie.height() + 12;
        grafica.pinta = [serie, superficie, jornada = e.jornada](QPainter &p, const QRectF &caja) {
            const QRectF marco(caja.topLeft(), superficie);
            p.fillRect(marco, Qt::black);
            p.translate(marco.topLeft());
            pintaEvolucion(p, serie, superficie, jornada, lamina::fuente());
        };
        grafica.textosPintados.append(describeEvolucion(serie, e.jornada));
        l.filas.append(grafica);
    }

    ModeloClasificacion modelo;
    modelo.ponFilas(filasClasificacion(e.clasificacion, e.idEquipo));
    if (modelo.rowCount() == 0) {
        l.filas.append(lamina::titulo(QStringLiteral("No hay datos de la clasificación")));
        return l;
    }
    QList<double> anchos(ModeloClasificacion::Columnas, 36);
    anchos[ModeloClasificacion::Posicion] = 34;
    anchos[ModeloClasificacion::Nombre] = 0;
    l.filas.append(lamina::filasTabla(modelo, anchos));
    return l;
}
