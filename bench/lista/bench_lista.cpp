// Whether a long match list stays smooth: the team page's "Partidos" tab shown and painted at
// 50 scroll positions with 5,000 matches, divided by the same with 50. The page reads a record
// already loaded (the sample season's replies through the record's own setters, the team's
// matches repeated), so nothing but the page itself is timed. Medians of interleaved runs.
#include "medicion.h"

#include "app/ventana.h"
#include "club/club.h"
#include "servicio.h"
#include "team/equipo.h"
#include "team/paginaequipo.h"
#include "widgets/tema.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListView>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTabWidget>
#include <QWindow>

#include <cstdio>
#include <memory>

namespace {

constexpr int posiciones = 50;

struct Tiempos {
    double abre = -1;  // page created until its tabs show the record
    double lista = -1; // "Partidos" tab shown and painted, then 50 scroll positions painted
};

class Registro {
public:
    explicit Registro(const muestra::Temporada &t)
        : _t(t), _servicio(t), _equipo(t.equiposDelClub.first()),
          _grupo(t.equipo(_equipo)->grupos.first()) {}

    const QString &equipo() const { return _equipo; }
    const QString &grupo() const { return _grupo; }

    QString respuesta(const QString &endpoint, const QByteArray &form) const {
        return QString::fromUtf8(
            _servicio.federacion(endpoint, muestra::Formulario::lee(form)).cuerpo);
    }

    // The team's season with its matches repeated to `partidos`, each its own.
    QString trayectoria(int partidos) const {
        const QJsonArray propios =
            QJsonDocument::fromJson(
                respuesta(u"teamTrajectory"_qs, "param_id_equipo=" + _equipo.toUtf8()).toUtf8())
                .object()
                .value(u"datos"_qs)
                .toArray();
        QJsonArray datos;
        for (int i = 0; i < partidos; ++i) {
            QJsonObject p = propios.at(i % propios.size()).toObject();
            p.insert(u"id_partido"_qs, QString::number(900000 + i));
            p.insert(u"jornada"_qs, QString::number(i + 1));
            datos.append(p);
        }
        return QString::fromUtf8(
            QJsonDocument(QJsonObject{{u"datos"_qs, datos}}).toJson(QJsonDocument::Compact));
    }

    // A loaded record of the team with `partidos` matches, in `tuEquipo`.
    void carga(const QString &trayectoria) const {
        const QByteArray e = _equipo.toUtf8(), g = _grupo.toUtf8();
        velmor.setEqp(_equipo, _grupo);
        auto equipo = std::make_shared<Equipo>();
        equipo->setTeam(respuesta(u"team"_qs, "param_id_equipo=" + e));
        equipo->setPartidos(trayectoria);
        equipo->setProgreso(
            respuesta(u"teamClassification"_qs, "param_id_equipo=" + e + "&param_id_grupo=" + g));
        equipo->setClasificacion(respuesta(u"classification"_qs, "param_id_grupo=" + g));
        equipo->setLastJor(respuesta(u"lastMatchDay"_qs, "param_id_grupo=" + g));
        equipo->setResultados(respuesta(u"results"_qs, "param_jornada=" + equipo->lastJor.toUtf8() +
                                                           "&param_id_grupo=" + g));
        equipo->setJornadas(respuesta(u"matchDayDates"_qs, "param_id_grupo=" + g));
        equipo->setScorers(respuesta(u"scorers"_qs, "param_id_grupo=" + g));
        equipo->nombreEquipo = _t.equipo(_equipo)->nombre;
        equipo->nombreCompeticion =
            equipo->partidos.first().toObject().value(u"nombre_competicion"_qs).toString();
        equipo->estado = 0;
        tuEquipo = equipo;
    }

private:
    const muestra::Temporada &_t;
    muestra::Servicio _servicio;
    QString _equipo, _grupo;
};

// Counts the list's paints, so that a paint that did not happen cannot pass for a fast one.
class Pinturas final : public QObject {
public:
    int veces = 0;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override {
        if (evento->type() == QEvent::Paint)
            ++veces;
        return QObject::eventFilter(objeto, evento);
    }
};

Tiempos mide(Ventana &ventana, const Registro &registro, const QString &trayectoria, int partidos) {
    registro.carga(trayectoria);
    Tiempos t;
    QElapsedTimer reloj;
    reloj.start();
    auto *pagina = new PaginaEquipo;
    ventana.push(pagina);
    // Dropped once measured, as the app drops a page it leaves.
    const auto retira = qScopeGuard([&ventana] {
        ventana.pop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    QTabWidget *pestanas = nullptr;
    while (!(pestanas = pagina->findChild<QTabWidget *>(u"pestanas"_qs)) && reloj.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    auto *lista = pagina->findChild<QListView *>(u"listaPartidos"_qs);
    if (!pestanas || !lista) {
        std::fprintf(stderr, "the team page did not show its tabs\n");
        return t;
    }
    ventana.repaint();
    t.abre = double(reloj.nsecsElapsed()) / 1e6;

    reloj.restart();
    pestanas->setCurrentIndex(1);
    ventana.repaint();
    QScrollBar *barra = lista->verticalScrollBar();
    Pinturas pinturas;
    lista->viewport()->installEventFilter(&pinturas);
    for (int i = 0; i < posiciones; ++i) {
        barra->setValue(qRound(double(barra->maximum()) * i / (posiciones - 1)));
        lista->viewport()->repaint();
    }
    t.lista = double(reloj.nsecsElapsed()) / 1e6;
    if (pinturas.veces < posiciones) {
        std::fprintf(stderr, "the list was painted %d times, not %d\n", pinturas.veces, posiciones);
        t.lista = -1;
    }
    if (lista->model()->rowCount() != partidos) {
        std::fprintf(stderr, "the list shows %d matches, not %d\n", lista->model()->rowCount(),
                     partidos);
        t.lista = -1;
    }
    return t;
}

} // namespace

int main(int argc, char *argv[]) {
    medicion::callaAvisosDePlataforma();
    QApplication app(argc, argv);
    aplicaTema(app);
    const int veces = medicion::rondas(argc, argv, 21);

    const muestra::Temporada temporada = muestra::generaTemporada();
    const Registro registro(temporada);
    const int pocos = 50, muchos = 5000;
    const QString trayectoriaCorta = registro.trayectoria(pocos);
    const QString trayectoriaLarga = registro.trayectoria(muchos);

    // The app's window with a page under the measured one, as the club page is.
    Ventana ventana;
    ventana.push(new QWidget);
    ventana.show();
    QElapsedTimer espera;
    espera.start();
    while (!ventana.windowHandle()->isExposed() && espera.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    // Warm-up: fonts, styles, the delegate's first paint.
    if (mide(ventana, registro, trayectoriaCorta, pocos).lista < 0 ||
        mide(ventana, registro, trayectoriaLarga, muchos).lista < 0)
        return 1;
    QList<double> listaCorta, listaLarga, abreCorta, abreLarga;
    for (int i = 0; i < veces; ++i) {
        // A B B A: neither side always goes first.
        const bool cortaPrimero = i % 2 == 0;
        const Tiempos a1 = cortaPrimero ? mide(ventana, registro, trayectoriaCorta, pocos)
                                        : mide(ventana, registro, trayectoriaLarga, muchos);
        const Tiempos a2 = cortaPrimero ? mide(ventana, registro, trayectoriaLarga, muchos)
                                        : mide(ventana, registro, trayectoriaCorta, pocos);
        if (a1.lista < 0 || a2.lista < 0)
            return 1;
        const Tiempos &corta = cortaPrimero ? a1 : a2, &larga = cortaPrimero ? a2 : a1;
        listaCorta << corta.lista;
        listaLarga << larga.lista;
        abreCorta << corta.abre;
        abreLarga << larga.abre;
    }
    const double mCorta = medicion::mediana(listaCorta), mLarga = medicion::mediana(listaLarga);
    std::printf("P4 list-scaling ratio=%.3f median-5000=%.1fms median-50=%.1fms runs=%d "
                "positions=%d open-ratio=%.3f open-5000=%.1fms open-50=%.1fms target<=1.2 "
                "load=%s\n",
                mLarga / mCorta, mLarga, mCorta, veces, posiciones,
                medicion::mediana(abreLarga) / medicion::mediana(abreCorta),
                medicion::mediana(abreLarga), medicion::mediana(abreCorta),
                qPrintable(medicion::cargaMedia()));
    return 0;
}
