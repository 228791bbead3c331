#include "agenda/paginaagenda.h"
#include "app/navegacion.h"
#include "avisos/notificador.h"
#include "avisos/vigilante.h"
#include "club/club.h"
#include "club/paginaclub.h"
#include "core/preferencias.h"
#include "core/reloj.h"
#include "espera.h"
#include "match/paginapartido.h"
#include "service/almacen.h"
#include "service/peticion.h"
#include "servidoravisos.h"
#include "servidorprueba.h"
#include "team/equipo.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <memory>

namespace {

const QTimeZone madrid("Europe/Madrid");
const QString nombreServicio = u"org.freedesktop.Notifications"_qs;
const QString conexionServidor = u"servidor-avisos"_qs;

// Thursday 17 December 2026, in Madrid.
QDateTime a(int h, int min) {
    return QDateTime(QDate(2026, 12, 17), QTime(h, min), madrid);
}

QJsonObject partido(const QString &id, const QString &fecha, const QString &propio,
                    const QString &resultadoLocal = u"-1"_qs,
                    const QString &resultadoVisitante = u"-1"_qs) {
    return {{u"id_partido"_qs, id},
            {u"jornada"_qs, u"14"_qs},
            {u"fecha"_qs, fecha},
            {u"nombre_competicion"_qs, u"Primera Regional"_qs},
            {u"id_local"_qs, propio},
            {u"nombre_local"_qs, u"Burnaleda CF \"A\""_qs},
            {u"resultado_local"_qs, resultadoLocal},
            {u"id_visitante"_qs, u"12"_qs},
            {u"nombre_visitante"_qs, u"Rival 12"_qs},
            {u"resultado_visitante"_qs, resultadoVisitante}};
}

} // namespace

class TestAvisos final : public QObject {
    Q_OBJECT

    BusPrivado _bus;
    ServidorNotificaciones _notificaciones;
    std::unique_ptr<QTemporaryDir> _dir;
    std::unique_ptr<ServidorPrueba> _servidor;
    // Each team's list of matches, as the service answers it now.
    QHash<QString, QJsonArray> _listas;
    // Each match's pitch, as its preview says now.
    QHash<QString, QString> _campos;
    // The team lists are answered by a Wi-Fi login page, with status 200.
    bool _portal = false;

    QDBusConnection servidorBus() { return QDBusConnection(conexionServidor); }

    void ponLista(const QString &equipo, const QList<QJsonObject> &partidos) {
        QJsonArray a;
        for (const QJsonObject &p : partidos)
            a.append(p);
        _listas.insert(equipo, a);
    }

    // A load of the team's list, as the agenda or the team page sends it.
    void cargaLista(const QString &equipo) {
        const auto r = espera(postEndpoint(u"teamTrajectory", peticionTrayectoria(equipo)));
        QVERIFY2(r.ok(), qPrintable(r.error));
        r.valor->acepta();
    }

    // The pending list of team 10: today at 17:00, and Sunday 20 at 12:00.
    QList<QJsonObject> listaPendiente(const QString &equipo = u"10"_qs) {
        return {partido(u"7"_qs, u"2026-12-17 17:00:00"_qs, equipo),
                partido(u"8"_qs, u"2026-12-20 12:00:00"_qs, equipo)};
    }
    QList<QJsonObject> listaJugada(const QString &equipo = u"10"_qs) {
        return {partido(u"7"_qs, u"2026-12-17 17:00:00"_qs, equipo, u"2"_qs, u"1"_qs),
                partido(u"8"_qs, u"2026-12-20 12:00:00"_qs, equipo)};
    }

    // The changes the watcher finds go to the notifier when they are to be told, as the app
    // wires them.
    static void avisaCambios(Vigilante &vigilante, Notificador &notificador) {
        connect(&vigilante, &Vigilante::cambio, &notificador,
                [&notificador](const CambioPartido &c, bool avisar) {
                    if (avisar)
                        notificador.notifica(c);
                });
        connect(&vigilante, &Vigilante::recordatorio, &notificador, &Notificador::notifica);
        connect(&vigilante, &Vigilante::revision, &notificador, &Notificador::reintenta);
    }

    // Match 7 ends between two loads of its list, and the user takes "Ver partido" on the
    // notice: the match's page comes on top, and was not there before.
    void abrePartidoDesdeAviso(Navegacion &navegacion) {
        ponLista(u"10"_qs, listaPendiente());
        cargaLista(u"10"_qs);
        ponLista(u"10"_qs, listaJugada());
        cargaLista(u"10"_qs);
        QVERIFY(esperaHasta([&] { return _notificaciones.llamadas.size() == 1; }));
        // The reply to Notify must reach the app before the action does.
        QTest::qWait(100);
        QVERIFY(!qobject_cast<PaginaPartido *>(navegacion.ventana().paginaActual()));
        Q_EMIT _notificaciones.ActionInvoked(_notificaciones.llamadas.first().id, u"default"_qs);
        QVERIFY(esperaHasta(
            [&] { return qobject_cast<PaginaPartido *>(navegacion.ventana().paginaActual()); }));
    }

    int peticionesDe(const QString &equipo) {
        int n = 0;
        for (const PeticionRecibida &p : _servidor->peticiones())
            n += p.ruta.endsWith("/teamTrajectory") &&
                 p.cuerpo == peticionTrayectoria(equipo).toUtf8();
        return n;
    }

private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(madrid.isValid());
        QVERIFY2(_bus.arranca({}), "dbus-daemon (package dbus) is needed");
        qputenv("DBUS_SESSION_BUS_ADDRESS", _bus.direccion().toUtf8());
        QVERIFY(QDBusConnection::sessionBus().isConnected());

        QDBusConnection servidor =
            QDBusConnection::connectToBus(_bus.direccion(), conexionServidor);
        QVERIFY(servidor.isConnected());
        QVERIFY(servidor.registerObject(u"/org/freedesktop/Notifications"_qs, &_notificaciones,
                                        QDBusConnection::ExportAllSlots |
                                            QDBusConnection::ExportAllSignals));
        QVERIFY(servidor.registerService(nombreServicio));
        fijaTiempoMaximoMs(5000);
    }

    void cleanupTestCase() {
        QDBusConnection::disconnectFromBus(conexionServidor);
        _bus.para();
        almacen::fijaRuta({});
        reloj::fija({});
    }

    void init() {
        _dir = std::make_unique<QTemporaryDir>();
        almacen::fijaRuta(_dir->filePath(u"respuestas.sqlite"_qs));
        preferencias::fijaRuta(_dir->filePath(u"preferencias.ini"_qs));
        reloj::fija(a(18, 0), madrid);
        _notificaciones.llamadas.clear();
        _listas.clear();
        _campos.clear();
        _portal = false;
        _servidor = std::make_unique<ServidorPrueba>();
        _servidor->responde([this](const PeticionRecibida &p) {
            const QString equipo =
                QUrlQuery(QString::fromUtf8(p.cuerpo)).queryItemValue(u"param_id_equipo"_qs);
            if (p.ruta.endsWith("/preview")) {
                const QString id = QString::fromUtf8(p.cuerpo).section(u'=', 1).trimmed();
                if (!_campos.contains(id))
                    return Guion::estadoHttp(404);
                const QJsonObject previa{{u"hora"_qs, u"12:00:00"_qs},
                                         {u"nombre_estadio"_qs, _campos.value(id)}};
                return Guion::json(QJsonDocument(QJsonObject{{u"datos"_qs, QJsonArray{previa}}})
                                       .toJson(QJsonDocument::Compact));
            }
            if (!p.ruta.endsWith("/teamTrajectory") || !_listas.contains(equipo))
                return Guion::estadoHttp(404);
            if (_portal) {
                Guion g = Guion::json("<!DOCTYPE html><html><body><form>Acceso Wi-Fi</form>"
                                      "</body></html>");
                g.contentType = "text/html; charset=utf-8";
                return g;
            }
            return Guion::json(QJsonDocument(QJsonObject{{u"datos"_qs, _listas.value(equipo)}})
                                   .toJson(QJsonDocument::Compact));
        });
        fijaDireccionDatos(_servidor->url(u"/federacion"_qs));
        fijaDireccionClub(_servidor->url(u"/velmor/velmor.php"_qs));
        velmor.equipos =
            QJsonArray{QJsonObject{{u"id_equipo"_qs, u"10"_qs}, {u"nombre"_qs, u"Senior A"_qs}},
                       QJsonObject{{u"id_equipo"_qs, u"30"_qs}, {u"nombre"_qs, u"Juvenil B"_qs}}};
        velmor.favoritos = QStringList{u"10"_qs};
        if (!servidorBus().interface()->isServiceRegistered(nombreServicio))
            QVERIFY(servidorBus().registerService(nombreServicio));
    }

    void cleanup() {
        almacen::esperaEscrituras();
        _servidor.reset();
    }

    // The watcher's own requests: the first learns the day's matches, the next finds the result.
    void resultadoPublicado_unAvisoUnaVez() {
        Vigilante vigilante;
        Notificador notificador;
        avisaCambios(vigilante, notificador);
        QSignalSpy preguntas(&vigilante, &Vigilante::preguntado);
        ponLista(u"10"_qs, listaPendiente());
        vigilante.revisa();
        QVERIFY(esperaHasta([&] { return preguntas.size() == 1; }));
        // Today's and Sunday's.
        QCOMPARE(vigilante.partidos().size(), 2);

        // Four minutes on: not yet.
        reloj::fija(a(18, 4), madrid);
        vigilante.revisa();
        QCOMPARE(peticionesDe(u"10"_qs), 1);

        reloj::fija(a(18, 5), madrid);
        ponLista(u"10"_qs, listaJugada());
        vigilante.revisa();
        QVERIFY(esperaHasta([&] { return _notificaciones.llamadas.size() == 1; }));
        const ServidorNotificaciones::Llamada &n = _notificaciones.llamadas.first();
        QCOMPARE(n.resumen, u"Resultado: Burnaleda CF \"A\" 2\u20131 Rival 12"_qs);
        QCOMPARE(n.aplicacion, u"Burnaleda CF"_qs);
        QCOMPARE(n.icono, u"es.burnaleda.Burnaleda"_qs);
        QCOMPARE(n.acciones, (QStringList{u"default"_qs, u"Ver partido"_qs}));
        QCOMPARE(n.pistas.value(u"desktop-entry"_qs).toString(), u"es.burnaleda.Burnaleda"_qs);

        // Once more after the result, with the same reply: no second notice, and no more
        // requests afterwards.
        reloj::fija(a(18, 10), madrid);
        vigilante.revisa();
        QVERIFY(esperaHasta([&] { return preguntas.size() == 3; }));
        QCOMPARE(peticionesDe(u"10"_qs), 3);
        reloj::fija(a(18, 30), madrid);
        vigilante.revisa();
        QTest::qWait(50);
        QCOMPARE(peticionesDe(u"10"_qs), 3);
        QCOMPARE(_notificaciones.llamadas.size(), 1);
    }

    // A Wi-Fi login page between two lists is no list: the next real one is compared with the
    // list before it, and its result is told.
    void paginaDeAcceso_noTapaElResultado() {
        Vigilante vigilante;
        Notificador notificador;
        QSignalSpy enviadas(&notificador, &Notificador::enviada);
        avisaCambios(vigilante, notificador);
        QSignalSpy preguntas(&vigilante, &Vigilante::preguntado);
        ponLista(u"10"_qs, listaPendiente());
        vigilante.revisa();
        QVERIFY(esperaHasta([&] { return preguntas.size() == 1; }));

        reloj::fija(a(18, 5), madrid);
        _portal = true;
        vigilante.revisa();
        QVERIFY(esperaHasta([&] { return preguntas.size() == 2; }));
        QCOMPARE(vigilante.partidos().size(), 2);

        reloj::fija(a(18, 10), madrid);
        _portal = false;
        ponLista(u"10"_qs, listaJugada());
        vigilante.revisa();
        QVERIFY(esperaHasta([&] { return enviadas.size() == 1; }));
        QCOMPARE(_notificaciones.llamadas.size(), 1);
        QCOMPARE(_notificaciones.llamadas.first().resumen,
                 u"Resultado: Burnaleda CF \"A\" 2\u20131 Rival 12"_qs);
    }

    // The notice is kept with the store: a run that starts from the older stored reply (the
    // new one lost in a crash) tells nothing again.
    void mismoCambio_trasReiniciar_ningunAviso() {
        ponLista(u"10"_qs, listaPendiente());
        {
            Vigilante vigilante;
            Notificador notificador;
            QSignalSpy enviadas(&notificador, &Notificador::enviada);
            avisaCambios(vigilante, notificador);
            cargaLista(u"10"_qs);
            ponLista(u"10"_qs, listaJugada());
            cargaLista(u"10"_qs);
            // Kept once the service has shown it.
            QVERIFY(esperaHasta([&] { return enviadas.size() == 1; }));
            QCOMPARE(_notificaciones.llamadas.size(), 1);
        }
        const QString direccion = direccionEndpoint(u"teamTrajectory");
        const std::optional<almacen::Guardada> jugada =
            almacen::lee(direccion, peticionTrayectoria(u"10"_qs));
        QVERIFY(jugada);
        almacen::Guardada pendiente = *jugada;
        pendiente.cuerpo = QJsonDocument(QJsonObject{{u"datos"_qs, _listas.value(u"10"_qs)}})
                               .toJson(QJsonDocument::Compact)
                               .replace("\"2\"", "\"-1\"")
                               .replace("\"1\"", "\"-1\"");
        almacen::guarda(direccion, peticionTrayectoria(u"10"_qs), pendiente);
        almacen::esperaEscrituras();
        // The same file opened again, as by a new run.
        almacen::fijaRuta(_dir->filePath(u"respuestas.sqlite"_qs));

        Vigilante vigilante;
        Notificador notificador;
        QSignalSpy cambios(&vigilante, &Vigilante::cambio);
        avisaCambios(vigilante, notificador);
        cargaLista(u"10"_qs);
        QCOMPARE(cambios.size(), 1);
        QCOMPARE(cambios.first().at(1).toBool(), false);
        QTest::qWait(100);
        QCOMPARE(_notificaciones.llamadas.size(), 1);
    }

    // Whatever load brings it; only a favourite's, and only with the switch on.
    void cambioDeHorario_data() {
        QTest::addColumn<QString>("equipo");
        QTest::addColumn<bool>("activo");
        QTest::addColumn<int>("avisos");
        QTest::newRow("favorito") << u"10"_qs << true << 1;
        QTest::newRow("no favorito") << u"30"_qs << true << 0;
        QTest::newRow("interruptor apagado") << u"10"_qs << false << 0;
    }

    void cambioDeHorario() {
        QFETCH(QString, equipo);
        QFETCH(bool, activo);
        QFETCH(int, avisos);

        Vigilante vigilante;
        vigilante.activa(activo);
        Notificador notificador;
        QSignalSpy enviadas(&notificador, &Notificador::enviada);
        QSignalSpy cambios(&vigilante, &Vigilante::cambio);
        avisaCambios(vigilante, notificador);
        ponLista(equipo, listaPendiente(equipo));
        cargaLista(equipo);
        ponLista(equipo, {partido(u"7"_qs, u"2026-12-17 17:00:00"_qs, equipo),
                          partido(u"8"_qs, u"2026-12-20 18:00:00"_qs, equipo)});
        cargaLista(equipo);
        // The pages redraw whoever the team is.
        QCOMPARE(cambios.size(), 1);
        QVERIFY(esperaHasta([&] { return enviadas.size() == avisos; }));
        QTest::qWait(100);
        QCOMPARE(_notificaciones.llamadas.size(), avisos);
        if (avisos)
            QCOMPARE(_notificaciones.llamadas.first().resumen,
                     u"Cambio de horario: Senior A \u2013 Rival 12, ahora el domingo 20 a las "
                     u"18:00"_qs);
    }

    // The pitch comes in the match's preview (the agenda's, the match page's): a favourite's
    // match of the week that moves ground is told once.
    void cambioDeCampo_unAviso() {
        Vigilante vigilante;
        Notificador notificador;
        avisaCambios(vigilante, notificador);
        ponLista(u"10"_qs, listaPendiente());
        cargaLista(u"10"_qs);
        const auto previa = [] {
            const auto r = espera(postEndpoint(u"preview", u"param_id_partido= 8"_qs));
            QVERIFY2(r.ok(), qPrintable(r.error));
            r.valor->acepta();
        };
        _campos.insert(u"8"_qs, u"Estadio Municipal"_qs);
        previa();
        _campos.insert(u"8"_qs, u"Campo Anexo"_qs);
        previa();
        previa();
        QVERIFY(esperaHasta([&] { return _notificaciones.llamadas.size() == 1; }));
        QTest::qWait(100);
        QCOMPARE(_notificaciones.llamadas.size(), 1);
        QCOMPARE(_notificaciones.llamadas.first().resumen,
                 u"Cambio de campo: Senior A \u2013 Rival 12, ahora en Campo Anexo"_qs);
    }

    void sinServicioDeNotificaciones_nadaFalla() {
        QVERIFY(servidorBus().unregisterService(nombreServicio));
        Vigilante vigilante;
        Notificador notificador;
        QSignalSpy enviadas(&notificador, &Notificador::enviada);
        avisaCambios(vigilante, notificador);
        ponLista(u"10"_qs, listaPendiente());
        cargaLista(u"10"_qs);
        ponLista(u"10"_qs, listaJugada());
        QElapsedTimer reloj;
        reloj.start();
        cargaLista(u"10"_qs);
        QVERIFY(esperaHasta([&] { return enviadas.size() == 1; }, 3000));
        QCOMPARE(enviadas.first().first().toBool(), false);
        QVERIFY(reloj.elapsed() < 2000);
        QVERIFY(_notificaciones.llamadas.isEmpty());
    }

    // The app: "Ver partido" on the notice brings the window up with the match's page.
    void verPartido_abreElPartido() {
        Navegacion navegacion;
        abrePartidoDesdeAviso(navegacion);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(navegacion.ventana().isVisible());
        QCOMPARE(tuEquipo->idPartido, u"7"_qs);
    }

    // A change brought by any load reaches the agenda that shows the match: in place, with no
    // new load and no reset of its list.
    void cambio_laAgendaLoTomaEnSuSitio() {
        Navegacion navegacion;
        ponLista(u"10"_qs, listaPendiente());
        ponLista(u"30"_qs, {partido(u"37"_qs, u"2026-12-17 17:00:00"_qs, u"30"_qs),
                            partido(u"38"_qs, u"2026-12-20 12:00:00"_qs, u"30"_qs)});
        navegacion.ventana().show();
        Q_EMIT navegacion.paginaClub()->abreAgenda();
        auto *agenda = qobject_cast<PaginaAgenda *>(navegacion.ventana().paginaActual());
        QVERIFY(agenda);
        auto *barra = agenda->findChild<QWidget *>(u"barraProgreso"_qs);
        QVERIFY(esperaHasta([&] { return peticionesDe(u"30"_qs) == 1 && !barra->isVisible(); }));
        auto *lista = agenda->findChild<QAbstractItemView *>(u"listaAgenda"_qs);
        QVERIFY(lista);
        const auto lineas = [lista] {
            QStringList r;
            for (int i = 0; i < lista->model()->rowCount(); ++i)
                r << lista->model()->index(i, 0).data().toString().section(u'\n', 0, 0);
            return r;
        };
        QVERIFY(lineas().contains(u"12:00 · Senior A contra Rival 12, en casa"_qs));
        QSignalSpy reinicios(lista->model(), &QAbstractItemModel::modelReset);

        // A team page's load, say, finds Sunday's match moved.
        ponLista(u"10"_qs, {partido(u"7"_qs, u"2026-12-17 17:00:00"_qs, u"10"_qs),
                            partido(u"8"_qs, u"2026-12-20 18:00:00"_qs, u"10"_qs)});
        cargaLista(u"10"_qs);
        QVERIFY(esperaHasta(
            [&] { return lineas().contains(u"18:00 · Senior A contra Rival 12, en casa"_qs); }));
        QTest::qWait(100);
        QCOMPARE(peticionesDe(u"30"_qs), 1);
        QCOMPARE(peticionesDe(u"10"_qs), 2);
        QCOMPARE(reinicios.size(), 0);
        QCOMPARE(navegacion.ventana().paginaActual(), agenda);
    }

    // Opening the agenda whose every team list brings a change sends one request per team:
    // the changes are taken in, never a reason to load the week again.
    void agendaConCambios_unaListaPorEquipo() {
        QJsonArray equipos;
        const int n = 8;
        for (int i = 0; i < n; ++i)
            equipos.append(
                QJsonObject{{u"id_equipo"_qs, QString::number(40 + i)},
                            {u"nombre"_qs, QString(u"Equipo "_qs + QString::number(i))}});
        velmor.equipos = equipos;
        velmor.favoritos = QStringList{u"40"_qs};
        for (int i = 0; i < n; ++i) {
            const QString id = QString::number(40 + i);
            ponLista(id, QList<QJsonObject>{partido(u"m"_qs + id, u"2026-12-19 10:00:00"_qs, id)});
            cargaLista(id);
        }
        almacen::esperaEscrituras();
        // Every kick-off moves before the agenda opens.
        for (int i = 0; i < n; ++i) {
            const QString id = QString::number(40 + i);
            ponLista(id, QList<QJsonObject>{partido(u"m"_qs + id, u"2026-12-19 16:30:00"_qs, id)});
        }
        Navegacion navegacion;
        navegacion.ventana().show();
        Q_EMIT navegacion.paginaClub()->abreAgenda();
        auto *agenda = qobject_cast<PaginaAgenda *>(navegacion.ventana().paginaActual());
        QVERIFY(agenda);
        auto *barra = agenda->findChild<QWidget *>(u"barraProgreso"_qs);
        QVERIFY(esperaHasta([&] { return !barra->isVisible(); }));
        QTest::qWait(200);
        int listas = 0;
        for (int i = 0; i < n; ++i)
            listas += peticionesDe(QString::number(40 + i));
        QCOMPARE(listas, 2 * n);
    }

    // The match page on top redraws too: it loads the match again, and stays on top.
    void cambio_redibujaElPartidoAbierto() {
        Navegacion navegacion;
        _campos.insert(u"7"_qs, u"Municipal"_qs);
        abrePartidoDesdeAviso(navegacion);
        if (QTest::currentTestFailed())
            return;
        auto *pagina = navegacion.ventana().paginaActual();
        const auto previas = [this] {
            int n = 0;
            for (const PeticionRecibida &p : _servidor->peticiones())
                n += p.ruta.endsWith("/preview") && p.cuerpo.endsWith("= 7");
            return n;
        };
        QVERIFY(esperaHasta([&] {
            auto *actualizar = pagina->findChild<QAbstractButton *>(u"botonActualizar"_qs);
            return previas() == 1 && actualizar && actualizar->isVisible();
        }));
        QTest::qWait(100);

        // The federation corrects the score.
        ponLista(u"10"_qs, {partido(u"7"_qs, u"2026-12-17 17:00:00"_qs, u"10"_qs, u"3"_qs, u"1"_qs),
                            partido(u"8"_qs, u"2026-12-20 12:00:00"_qs, u"10"_qs)});
        cargaLista(u"10"_qs);
        QVERIFY(esperaHasta([&] { return previas() == 2; }));
        QCOMPARE(navegacion.ventana().paginaActual(), pagina);
        QCOMPARE(tuEquipo->partido.value(u"resultado_local"_qs).toString(), u"3"_qs);
    }

    // Opened on Thursday and still open on Sunday: Sunday's list, stored on Thursday, is asked
    // for once in the morning; it moved the kick-off from 12:00 to 10:00, which is watched. The
    // machine's zone changes none of it (the clock here runs in it).
    void segundoDia_seVigilaDesdeSuHora() {
        const auto domingo = [](int h, int min) {
            return QDateTime(QDate(2026, 12, 20), QTime(h, min), madrid);
        };
        ponLista(u"10"_qs, listaPendiente());
        reloj::fija(a(16, 0));
        cargaLista(u"10"_qs);
        Vigilante vigilante;
        Notificador notificador;
        avisaCambios(vigilante, notificador);
        QSignalSpy preguntas(&vigilante, &Vigilante::preguntado);
        vigilante.revisa();
        QCOMPARE(vigilante.partidos().size(), 2);
        QCOMPARE(vigilante.partidos().at(1).inicio.toMSecsSinceEpoch(),
                 domingo(12, 0).toMSecsSinceEpoch());
        QTest::qWait(50);
        QCOMPARE(peticionesDe(u"10"_qs), 1);

        ponLista(u"10"_qs, {partido(u"7"_qs, u"2026-12-17 17:00:00"_qs, u"10"_qs, u"2"_qs, u"1"_qs),
                            partido(u"8"_qs, u"2026-12-20 10:00:00"_qs, u"10"_qs)});
        reloj::fija(domingo(8, 0));
        vigilante.revisa();
        QVERIFY(esperaHasta([&] { return preguntas.size() == 1; }));
        QCOMPARE(peticionesDe(u"10"_qs), 2);
        QCOMPARE(vigilante.partidos().at(1).inicio.toMSecsSinceEpoch(),
                 domingo(10, 0).toMSecsSinceEpoch());
        reloj::fija(domingo(8, 30));
        vigilante.revisa();
        QTest::qWait(50);
        QCOMPARE(peticionesDe(u"10"_qs), 2);

        reloj::fija(domingo(10, 0));
        vigilante.revisa();
        QVERIFY(esperaHasta([&] { return preguntas.size() == 2; }));
        QCOMPARE(peticionesDe(u"10"_qs), 3);
    }

    // Stored on Wednesday night with Thursday's kick-off still to be fixed: asked for once on
    // Thursday morning, and watched from the kick-off that reply fixes.
    void horaPorDeterminar_sePideUnaVezYSeVigila() {
        ponLista(u"10"_qs, {partido(u"7"_qs, u"2026-12-17 00:00:00"_qs, u"10"_qs)});
        reloj::fija(QDateTime(QDate(2026, 12, 16), QTime(22, 0), madrid));
        cargaLista(u"10"_qs);
        ponLista(u"10"_qs, listaPendiente());
        Vigilante vigilante;
        Notificador notificador;
        avisaCambios(vigilante, notificador);
        QSignalSpy preguntas(&vigilante, &Vigilante::preguntado);
        reloj::fija(a(10, 0));
        vigilante.revisa();
        QVERIFY(esperaHasta([&] { return preguntas.size() == 1; }));
        QCOMPARE(peticionesDe(u"10"_qs), 2);
        QCOMPARE(vigilante.partidos().first().inicio.toMSecsSinceEpoch(),
                 a(17, 0).toMSecsSinceEpoch());
        reloj::fija(a(10, 30));
        vigilante.revisa();
        QTest::qWait(50);
        QCOMPARE(peticionesDe(u"10"_qs), 2);
        reloj::fija(a(17, 0));
        vigilante.revisa();
        QVERIFY(esperaHasta([&] { return preguntas.size() == 2; }));
    }

    // Asleep from 10:00 to 16:00 while another instance stored the kick-off moved from 17:00 to
    // 15:00: on waking, the stored list is read again and the match asked for at once.
    void despertar_releeLaListaGuardada() {
        ponLista(u"10"_qs, listaPendiente());
        reloj::fija(a(10, 0));
        cargaLista(u"10"_qs);
        Vigilante vigilante;
        Notificador notificador;
        avisaCambios(vigilante, notificador);
        QSignalSpy preguntas(&vigilante, &Vigilante::preguntado);
        vigilante.revisa();
        QCOMPARE(vigilante.partidos().first().inicio.toMSecsSinceEpoch(),
                 a(17, 0).toMSecsSinceEpoch());

        const QString direccion = direccionEndpoint(u"teamTrajectory");
        std::optional<almacen::Guardada> g = almacen::lee(direccion, peticionTrayectoria(u"10"_qs));
        QVERIFY(g);
        g->cuerpo.replace("2026-12-17 17:00:00", "2026-12-17 15:00:00");
        g->llegada = a(14, 0);
        almacen::guarda(direccion, peticionTrayectoria(u"10"_qs), *g);
        almacen::esperaEscrituras();

        reloj::fija(a(16, 0));
        vigilante.revisa();
        QVERIFY(esperaHasta([&] { return preguntas.size() == 1; }));
        QCOMPARE(peticionesDe(u"10"_qs), 2);
    }

    // 9:00 on the match day: "Hoy: ..." once, in this run and the next.
    void recordatorio_unaVezPorPartido() {
        _campos.insert(u"7"_qs, u"Campo Municipal de Guadalmena"_qs);
        ponLista(u"10"_qs, listaPendiente());
        reloj::fija(a(8, 0));
        cargaLista(u"10"_qs);
        {
            Vigilante vigilante;
            Notificador notificador;
            QSignalSpy enviadas(&notificador, &Notificador::enviada);
            avisaCambios(vigilante, notificador);
            vigilante.revisa();
            QTest::qWait(400);
            QCOMPARE(_notificaciones.llamadas.size(), 0);

            reloj::fija(a(9, 0));
            vigilante.revisa();
            QVERIFY(esperaHasta([&] { return enviadas.size() == 1; }));
            const ServidorNotificaciones::Llamada &l = _notificaciones.llamadas.first();
            QCOMPARE(l.resumen,
                     u"Hoy: Senior A \u2013 Rival 12, 17:00, Campo Municipal de Guadalmena"_qs);
            QCOMPARE(l.pistas.value(u"category"_qs).toString(), u"x-burnaleda.recordatorio"_qs);
            reloj::fija(a(9, 1));
            vigilante.revisa();
            QTest::qWait(400);
            QCOMPARE(_notificaciones.llamadas.size(), 1);
        }
        almacen::esperaEscrituras();
        Vigilante vigilante;
        Notificador notificador;
        avisaCambios(vigilante, notificador);
        reloj::fija(a(12, 0));
        vigilante.revisa();
        QTest::qWait(400);
        QCOMPARE(_notificaciones.llamadas.size(), 1);
    }

    // Back after days away: one load brings four results of a favourite, told in one notice
    // whose action brings the window up with the agenda.
    void variosResultados_unAvisoQueAbreLaAgenda() {
        Navegacion navegacion;
        QList<QJsonObject> pendientes;
        QList<QJsonObject> jugados;
        for (int i = 1; i <= 4; ++i) {
            const QString id = QString::number(20 + i);
            const QString fecha = u"2026-12-%1 12:00:00"_qs.arg(6 + i, 2, 10, QChar(u'0'));
            pendientes << partido(id, fecha, u"10"_qs);
            jugados << partido(id, fecha, u"10"_qs, QString::number(i), u"0"_qs);
        }
        ponLista(u"10"_qs, pendientes);
        cargaLista(u"10"_qs);
        ponLista(u"10"_qs, jugados);
        cargaLista(u"10"_qs);
        QVERIFY(esperaHasta([&] { return _notificaciones.llamadas.size() == 1; }));
        QTest::qWait(100);
        QCOMPARE(_notificaciones.llamadas.size(), 1);
        QCOMPARE(_notificaciones.llamadas.first().resumen,
                 u"4 resultados nuevos de tus favoritos"_qs);
        QVERIFY(!qobject_cast<PaginaAgenda *>(navegacion.ventana().paginaActual()));
        Q_EMIT _notificaciones.ActionInvoked(_notificaciones.llamadas.first().id, u"default"_qs);
        QVERIFY(esperaHasta(
            [&] { return qobject_cast<PaginaAgenda *>(navegacion.ventana().paginaActual()); }));
        QVERIFY(navegacion.ventana().isVisible());
    }

    // An action on a notice of another app, or another action, opens nothing.
    void otraAccion_nadaSeAbre() {
        Navegacion navegacion;
        Q_EMIT _notificaciones.ActionInvoked(999, u"default"_qs);
        QTest::qWait(100);
        QVERIFY(!qobject_cast<PaginaPartido *>(navegacion.ventana().paginaActual()));
    }
};

QTEST_MAIN(TestAvisos)
#include "test_avisos.moc"
