#include "agenda/laminaagenda.h"

#include "agenda/semana.h"
#include "agenda/vistasagenda.h"
#include "core/ajustes.h"
#include "federacion/archivo.h"
#include "widgets/tema.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>

namespace {

// More matches than this, and the list would run over a phone's screen: a square summary.
constexpr int maximoLista = 12;
constexpr double separacionDias = 8;
constexpr double rellenoDia = 6;
// A line of the summary at the sheet's normal text size.
constexpr double altoLineaNormal = 22;

// One day of the summary: its heading and a line per match.
struct DiaResumen {
    QString titulo;
    QStringList lineas;
    int alto() const { return 1 + int(lineas.size()); }
};

// "Cadete B" for "Burnaleda CF Cadete B": the header says the club already.
QString sinClub(const QString &equipo) {
    const QString club = ajustes::nombreClub();
    if (equipo.startsWith(club + u' ', Qt::CaseInsensitive))
        return equipo.mid(club.size() + 1);
    return equipo;
}

// "10:00 Cadete B – Rival", the home side first.
QString lineaResumen(const PartidoAgenda &p) {
    const QString club = sinClub(p.equipoClub.isEmpty()
                                     ? (p.enCasa() ? p.fila.local.nombre : p.fila.visitante.nombre)
                                     : p.equipoClub);
    const QString partido = p.enCasa() ? club + u" – " + p.rival() : p.rival() + u" – " + club;
    return p.fila.saque.textoHora() + u"  " + partido;
}

QList<DiaResumen> diasResumen(const Agenda &agenda, const QList<FilaAgenda> &filas) {
    QList<DiaResumen> dias;
    QStringList fallidos;
    for (const FilaAgenda &f : filas) {
        switch (f.tipo) {
        case FilaAgenda::Tipo::Fallo:
            fallidos << f.texto;
            break;
        case FilaAgenda::Tipo::Dia:
            dias.append({f.texto, {}});
            break;
        case FilaAgenda::Tipo::Partido:
            if (dias.isEmpty())
                dias.append(DiaResumen{});
            dias.last().lineas << lineaResumen(agenda.partidos.at(f.partido));
            break;
        }
    }
    if (!fallidos.isEmpty())
        dias.prepend({QStringLiteral("Sin datos"), fallidos});
    return dias;
}

// The days in two columns, in order, the first `corte` on the left: where the taller column is
// the shortest.
qsizetype corteColumnas(const QList<DiaResumen> &dias) {
    qsizetype mejor = dias.size();
    int menor = std::numeric_limits<int>::max();
    // From the right: of two cuts as good, the one with more on the left.
    for (qsizetype corte = dias.size(); corte >= 0; --corte) {
        int izquierda = 0, derecha = 0;
        for (qsizetype i = 0; i < dias.size(); ++i)
            (i < corte ? izquierda : derecha) += dias[i].alto();
        if (qMax(izquierda, derecha) < menor) {
            menor = qMax(izquierda, derecha);
            mejor = corte;
        }
    }
    return mejor;
}

// The whole week in one row of day cards, two columns, as tall as `alto`: the lines get smaller
// until the taller column fits.
lamina::Fila filaResumen(const QList<DiaResumen> &dias, double alto) {
    const qsizetype corte = corteColumnas(dias);
    const std::array<std::pair<qsizetype, qsizetype>, 2> columnas{
        {{0, corte}, {corte, dias.size()}}};
    double altoLinea = altoLineaNormal;
    for (const auto &[desde, hasta] : columnas) {
        int lineas = 0;
        for (qsizetype i = desde; i < hasta; ++i)
            lineas += dias[i].alto();
        const double fijo = double(hasta - desde) * (2 * rellenoDia + separacionDias);
        if (lineas > 0)
            altoLinea = qMin(altoLinea, (alto - fijo) / lineas);
    }
    const double escala = altoLinea / altoLineaNormal;
    const double anchoColumna = (lamina::anchoContenido - separacionDias) / 2;

    lamina::Fila fila;
    fila.alto = alto;
    QList<QRectF> tarjetas;
    for (int c = 0; c < 2; ++c) {
        const double x = c * (anchoColumna + separacionDias);
        double y = 0;
        for (qsizetype i = columnas[c].first; i < columnas[c].second; ++i) {
            const DiaResumen &d = dias[i];
            const double altoTarjeta = d.alto() * altoLinea + 2 * rellenoDia;
            tarjetas << QRectF(x, y, anchoColumna, altoTarjeta);
            const double xTexto = x + rellenoDia + 2;
            const double anchoTexto = anchoColumna - 2 * rellenoDia - 4;
            double yLinea = y + rellenoDia;
            fila.textos.append({QRectF(xTexto, yLinea, anchoTexto, altoLinea), d.titulo, escala,
                                colorResaltado, Qt::AlignLeft | Qt::AlignVCenter, true});
            for (const QString &linea : d.lineas) {
                yLinea += altoLinea;
                fila.textos.append(
                    {QRectF(xTexto, yLinea, anchoTexto, altoLinea), linea, escala, Qt::white});
            }
            y += altoTarjeta + separacionDias;
        }
    }
    fila.pinta = [tarjetas](QPainter &p, const QRectF &caja) {
        p.setPen(Qt::NoPen);
        p.setBrush(tarjetaLista::fondo);
        for (const QRectF &t : tarjetas)
            p.drawRoundedRect(t.translated(caja.topLeft()), 6, 6);
    };
    return fila;
}

} // namespace

lamina::Lamina laminaAgenda(const Agenda &agenda, bool soloEnCasa) {
    lamina::Lamina l;
    l.titulo = QStringLiteral("Agenda de la semana");
    l.subtitulo = semana::titulo(agenda.lunes);
    if (soloEnCasa)
        l.subtitulo += QStringLiteral(" · solo en casa");
    l.datosDe = agenda.edad.guardada.isValid() ? agenda.edad.guardada : agenda.edad.red;
    l.nombreArchivo = nombreArchivo(QStringLiteral("burnaleda semana ") +
                                    agenda.lunes.toString(QStringLiteral("yyyy-MM-dd")));

    const QList<FilaAgenda> filas = filasAgenda(agenda, soloEnCasa);
    const auto partidos = std::count_if(filas.cbegin(), filas.cend(), [](const FilaAgenda &f) {
        return f.tipo == FilaAgenda::Tipo::Partido;
    });
    if (partidos > maximoLista) {
        // A square: what is left of it under the header and over the data's line.
        const double alto = std::floor(lamina::ancho - lamina::dispon(l).tamano.height());
        l.filas.append(filaResumen(diasResumen(agenda, filas), alto));
        l.altoMinimo = lamina::ancho;
        return l;
    }

    auto modelo = std::make_shared<ModeloAgenda>();
    modelo->ponAgenda(agenda, soloEnCasa);
    l.filas = lamina::filasLista(modelo, std::make_shared<DelegadoAgenda>(), [modelo](int i) {
        return modelo->index(i).data(Qt::DisplayRole).toString().split(u'\n');
    });
    if (l.filas.isEmpty())
        l.filas.append(lamina::titulo(QStringLiteral("Ningún partido esta semana")));
    return l;
}
