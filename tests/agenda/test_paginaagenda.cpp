#include "agenda/calendariofavoritos.h"
#include "agenda/paginaagenda.h"
#include "app/navegacion.h"
#include "app/ventana.h"
#include "club/club.h"
#include "club/paginaclub.h"
#include "core/preferencias.h"
#include "core/reloj.h"
#include "espera.h"
#include "leecalendario.h"
#include "service/almacen.h"
#include "service/peticion.h"
#include "servicioagenda.h"
#include "team/equipo.h"
#include "widgets/avisodatos.h"
#include "widgets/compartir.h"
#include "widgets/dialogo.h"
#include "widgets/tarjetapulsable.h"
#include "widgets/vistafutura.h"

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

using S = ServicioAgenda;
const QTimeZone madrid("Europe/Madrid");

// Team i plays at home on Saturday 19 December when i is odd, away on Sunday 20 when even;
// team 1 also has a match the week after, and team 2 one whose time is not fixed (no details).
void ponTemporada(ServicioAgenda &s, int equipos) {
    for (int i = 1; i <= equipos; ++i) {
        const QString id = QString::number(i);
        QJsonArray partidos;
        if (i % 2)
            partidos << S::partido(u"p"_qs + id, u"2026-12-19 10:00:00"_qs, id, u"90"_qs);
        else
            partidos << S::partido(u"p"_qs + id, u"2026-12-20 12:00:00"_qs, u"91"_qs, id, QString(),
                                   u"2"_qs, u"3"_qs);
        if (i == 1)
            partidos << S::partido(u"s1"_qs, u"2026-12-26 10:00:00"_qs, id, u"92"_qs);
        if (i == 2)
            partidos << S::partido(u"-1"_qs, u"2026-12-16 00:00:00"_qs, id, u"93"_qs);
        s.ponPartidos(id, partidos);
        s.ponPrevia(u"p"_qs + id,
                    S::previa(QStringLiteral("%1:00:00").arg(9 + i, 2, 10, QChar(u'0')),
                              u"Campo "_qs + id, u"Calle "_qs + id));
    }
}

} // namespace

class TestPaginaAgenda final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        _dir = std::make_unique<QTemporaryDir>();
        preferencias::fijaRuta(_dir->filePath(QStringLiteral("p.ini")));
        _servicio = std::make_unique<ServicioAgenda>();
        fijaDireccionDatos(_servicio->url());
        fijaDireccionClub(_servicio->servidor().url(u"/velmor/velmor.php"_qs));
        // Thursday 17 December 2026, noon in Madrid.
        reloj::fija(QDateTime(QDate(2026, 12, 17), QTime(12, 0), madrid), madrid);
        velmor = Club();
        QVERIFY(velmor.setEquipos(QString::fromUtf8(S::club(12))));
        ponTemporada(*_servicio, 12);
    }

    void cleanup() {
        _navegacion.reset();
        _pagina.reset();
        _servicio.reset();
        reloj::fija({});
        tuEquipo.reset();
        velmor = Club();
    }

    void semana_adelanteYAtras() {
        abrePagina();
        QCOMPARE(titulo(), u"Semana del 14 al 20 de diciembre"_qs);
        QVERIFY(lineas().contains(u"Sábado 19 de diciembre"_qs));
        QCOMPARE(partidos(), 13);

        QTest::mouseClick(_pagina->findChild<QPushButton *>(u"semanaSiguiente"_qs), Qt::LeftButton);
        QCOMPARE(titulo(), u"Semana del 21 al 27 de diciembre"_qs);
        QVERIFY(esperaCarga());
        QCOMPARE(partidos(), 1);
        QCOMPARE(lineas().first(), u"Sábado 26 de diciembre"_qs);

        // Ctrl+Left twice from the list: two weeks back, to an empty week.
        lista()->setFocus();
        QTest::keyClick(lista(), Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(titulo(), u"Semana del 14 al 20 de diciembre"_qs);
        QTest::keyClick(lista(), Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(titulo(), u"Semana del 7 al 13 de diciembre"_qs);
        QVERIFY(esperaCarga());
        QCOMPARE(partidos(), 0);
        QVERIFY(_pagina->findChild<QLabel *>(u"sinPartidos"_qs)->isVisible());
        QCOMPARE(_pagina->findChild<QLabel *>(u"sinPartidos"_qs)->text(),
                 u"Ningún partido esta semana"_qs);
        QTest::keyClick(lista(), Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(titulo(), u"Semana del 14 al 20 de diciembre"_qs);
        QVERIFY(esperaCarga());
        QCOMPARE(partidos(), 13);
        QVERIFY(!_pagina->findChild<QLabel *>(u"sinPartidos"_qs)->isVisible());
    }

    // The week is the federation's, whatever the system's zone: the clock is read in the
    // system's zone here, as it is outside the tests.
    void semanaActual_laDeMadrid_data() {
        QTest::addColumn<QDateTime>("ahora");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("jueves a mediodía") << QDateTime(QDate(2026, 12, 17), QTime(12, 0), madrid)
                                           << u"Semana del 14 al 20 de diciembre"_qs;
        QTest::newRow("lunes a las 00:30") << QDateTime(QDate(2026, 12, 21), QTime(0, 30), madrid)
                                           << u"Semana del 21 al 27 de diciembre"_qs;
        QTest::newRow("domingo a las 23:30")
            << QDateTime(QDate(2026, 12, 20), QTime(23, 30), madrid)
            << u"Semana del 14 al 20 de diciembre"_qs;
    }
    void semanaActual_laDeMadrid() {
        QFETCH(QDateTime, ahora);
        reloj::fija(ahora);
        abrePagina();
        QTEST(titulo(), "titulo");
    }

    // Day by day, each by kick-off; every line reads as it shows.
    void lista_ordenYTextos() {
        abrePagina();
        const QStringList l = lineas();
        QCOMPARE(l.at(0), u"Miércoles 16 de diciembre"_qs);
        QVERIFY(l.at(1).startsWith(u"por determinar · Equipo 2 contra Equipo 93, en casa"_qs));
        QCOMPARE(l.at(2), u"Sábado 19 de diciembre"_qs);
        QCOMPARE(l.at(3), u"10:00 · Equipo 1 contra Equipo 90, en casa\nCampo 1, Calle 1\n"
                          u"Primera Regional - Grupo 2"_qs);
        QVERIFY(l.at(4).startsWith(u"12:00 · Equipo 3"_qs));
        const int domingo = int(l.indexOf(u"Domingo 20 de diciembre"_qs));
        QVERIFY(domingo > 4);
        QVERIFY(
            l.at(domingo + 1).startsWith(u"11:00 · Equipo 2 contra Equipo 91, fuera · 2 - 3"_qs));
        for (int i = 0; i < lista()->model()->rowCount(); ++i) {
            const QModelIndex indice = lista()->model()->index(i, 0);
            QCOMPARE(indice.data(Qt::AccessibleTextRole), indice.data(Qt::DisplayRole));
        }
    }

    void soloEnCasa() {
        abrePagina();
        auto *casa = _pagina->findChild<QCheckBox *>(u"soloEnCasa"_qs);
        QVERIFY(casa);
        QCOMPARE(casa->accessibleName(), u"Solo en casa"_qs);
        casa->setFocus();
        QTest::keyClick(casa, Qt::Key_Space);
        QVERIFY(casa->isChecked());
        // Teams 1, 3, ... 11 at home, and team 2's match without a time.
        QCOMPARE(partidos(), 7);
        for (const QString &l : lineas())
            QVERIFY2(!l.contains(u", fuera"_qs), qPrintable(l));
        QVERIFY(!lineas().contains(u"Domingo 20 de diciembre"_qs));
        QTest::keyClick(casa, Qt::Key_Space);
        QCOMPARE(partidos(), 13);
        // A screen reader's "Toggle" filters as a key press does.
        QAccessibleInterface *ai = QAccessible::queryAccessibleInterface(casa);
        QVERIFY(ai && ai->actionInterface());
        ai->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(casa->isChecked());
        QCOMPARE(partidos(), 7);
    }

    // A week still loading would be shared as one without matches: "Compartir" waits for it.
    void compartir_soloConLaSemanaCargada() {
        _servicio->pausa(true);
        _pagina = std::make_unique<PaginaAgenda>();
        _pagina->resize(600, 800);
        _pagina->show();
        auto *compartir = _pagina->findChild<BotonCompartir *>(u"botonCompartir"_qs);
        QVERIFY(compartir);
        QVERIFY(esperaHasta([&] { return _servicio->retenidas() > 0; }));
        QVERIFY(!compartir->isEnabled());
        _servicio->pausa(false);
        QVERIFY(esperaCarga());
        QVERIFY(compartir->isEnabled());
    }

    // "Compartir" saves the week shown as a picture named after its Monday.
    void compartir_laSemanaMostrada() {
        abrePagina();
        auto *compartir = _pagina->findChild<BotonCompartir *>(u"botonCompartir"_qs);
        QVERIFY(compartir && compartir->isVisibleTo(_pagina.get()));
        QCOMPARE(compartir->accessibleName(), u"Compartir"_qs);
        QString propuesta;
        compartir->pideRuta = [&](const QString &p) {
            propuesta = p;
            return _dir->filePath(u"semana.png"_qs);
        };
        compartir->guardaImagen();
        QVERIFY(propuesta.endsWith(u"/burnaleda-semana-2026-12-14.png"_qs));
        const QImage png(_dir->filePath(u"semana.png"_qs));
        QCOMPARE(png.width(), 1080);
        // A day heading, a match or a team that failed per line of the list, under the header.
        QVERIFY(png.height() > lista()->model()->rowCount() * 2 * 30);
    }

    // The count and the bar while the lists come; a team that failed is named, the rest shows.
    void progreso_yUnFallo() {
        _servicio->trayectorias.insert(u"3"_qs, Guion::estadoHttp(500, S::conDatos(QJsonArray())));
        _servicio->pausa(true);
        _pagina = std::make_unique<PaginaAgenda>();
        _pagina->resize(600, 800);
        _pagina->show();
        QVERIFY(esperaHasta([&] { return _servicio->retenidas() == 3; }));
        auto *progreso = _pagina->findChild<QLabel *>(u"progresoAgenda"_qs);
        auto *barra = _pagina->findChild<QProgressBar *>(u"barraProgreso"_qs);
        QCOMPARE(progreso->text(), u"Cargando 0 de 12 equipos"_qs);
        QVERIFY(progreso->isVisible());
        QVERIFY(barra->isVisible());
        QCOMPARE(barra->maximum(), 12);
        QVERIFY(!_pagina->findChild<QLabel *>(u"sinPartidos"_qs)->isVisible());
        // One reply at a time: the count follows each.
        for (int i = 1; i <= 5; ++i) {
            // The request a freed slot sends may still be on its way to the server.
            QVERIFY(esperaHasta([&] { return _servicio->retenidas() > 0; }));
            _servicio->sueltaUna();
            const QString esperado = QStringLiteral("Cargando %1 de 12 equipos").arg(i);
            QVERIFY2(esperaHasta([&] { return progreso->text() == esperado; }),
                     qPrintable(progreso->text()));
            QCOMPARE(barra->value(), i);
        }
        _servicio->pausa(false);
        QVERIFY(esperaCarga());
        QVERIFY(!progreso->isVisible());
        QVERIFY(!barra->isVisible());
        QCOMPARE(lineas().first(), u"Equipo 3: datos no disponibles"_qs);
        QCOMPARE(partidos(), 12);
    }

    void todosFallan() {
        for (int i = 1; i <= 12; ++i) {
            Guion g = Guion::estadoHttp(503);
            g.accion = i % 2 ? Guion::Accion::Cortar : Guion::Accion::Responder;
            _servicio->trayectorias.insert(QString::number(i), g);
        }
        abrePagina();
        QCOMPARE(partidos(), 0);
        QCOMPARE(lineas().size(), 12);
        QCOMPARE(lineas().last(), u"Equipo 12: datos no disponibles"_qs);
        // Not known to be empty: the lists did not come.
        QVERIFY(!_pagina->findChild<QLabel *>(u"sinPartidos"_qs)->isVisible());
    }

    // From the club page's card to the agenda, a match opened as from the team page, and back;
    // a match without details opens the dialog instead.
    void abrePartido_yVuelve() {
        _servicio->clubJson = S::club(2);
        velmor = Club();
        _navegacion = std::make_unique<Navegacion>();
        Ventana &ventana = _navegacion->ventana();
        ventana.resize(700, 900);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        auto *vista = _navegacion->paginaClub()->findChild<VistaFutura *>();
        QVERIFY(esperaHasta([&] { return vista->currentIndex() != 0; }));
        auto *tarjeta =
            _navegacion->paginaClub()->findChild<TarjetaPulsable *>(u"tarjetaAgenda"_qs);
        QVERIFY(tarjeta);
        QCOMPARE(tarjeta->accessibleName(), u"Agenda de la semana"_qs);
        // At the top of the list, before the favourites and the teams.
        QCOMPARE(tarjeta->parentWidget()->layout()->indexOf(tarjeta), 0);
        QCOMPARE(tarjeta->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        tarjeta->setFocus();
        QTest::keyClick(tarjeta, Qt::Key_Return);
        QCOMPARE(ventana.paginas(), 2);
        auto *agenda = qobject_cast<PaginaAgenda *>(ventana.paginaActual());
        QVERIFY(agenda);
        auto *lista = agenda->findChild<QListView *>(u"listaAgenda"_qs);
        QVERIFY(esperaHasta(
            [&] { return !agenda->findChild<QProgressBar *>(u"barraProgreso"_qs)->isVisible(); }));

        // Down from nowhere lands on the first match, past the day heading: Wednesday's,
        // which has no time and so no details.
        lista->setFocus();
        QTest::keyClick(lista, Qt::Key_Down);
        QVERIFY(lista->currentIndex().data().toString().startsWith(u"por determinar"_qs));
        QTest::keyClick(lista, Qt::Key_Return);
        auto *dialogo = ventana.findChild<Dialogo *>();
        QVERIFY(dialogo);
        QTRY_VERIFY(dialogo->isVisible());
        QTest::mouseClick(dialogo->botonOk(), Qt::LeftButton);
        QCOMPARE(ventana.paginas(), 2);
        QTRY_VERIFY(!ventana.findChild<Dialogo *>());

        lista->setFocus();
        QTest::keyClick(lista, Qt::Key_Down);
        QVERIFY(lista->currentIndex().data().toString().startsWith(u"10:00 · Equipo 1"_qs));
        QTest::keyClick(lista, Qt::Key_Space);
        QCOMPARE(ventana.paginas(), 3);
        QCOMPARE(tuEquipo->idPartido, u"p1"_qs);
        QCOMPARE(tuEquipo->partido.value(u"id_partido"_qs).toString(), u"p1"_qs);
        QPointer<QWidget> partido = ventana.paginaActual();
        QVERIFY(esperaHasta([&] { return _servicio->cuenta(u"preview"_qs) == 3; }));

        auto *atras = partido->findChild<QToolButton *>(u"botonAtras"_qs);
        QVERIFY(atras);
        QTest::mouseClick(atras, Qt::LeftButton);
        QCOMPARE(ventana.paginas(), 2);
        QCOMPARE(ventana.paginaActual(), agenda);
        QVERIFY(esperaHasta([&] { return partido.isNull(); }));

        // And back to the club page.
        QTest::mouseClick(agenda->findChild<QToolButton *>(u"botonAtras"_qs), Qt::LeftButton);
        QCOMPARE(ventana.paginaActual(), _navegacion->paginaClub());
    }

    // A line whose kick-off came from the preview (the list still says "por determinar") has
    // details: it opens the match, as the time it shows promises, not the no-details dialog.
    void abrePartido_conLaHoraDeLaPrevia() {
        velmor = Club();
        QVERIFY(velmor.setEquipos(QString::fromUtf8(S::club(1))));
        _servicio->ponPartidos(
            u"1"_qs, {S::partido(u"p1"_qs, u"2026-12-19 00:00:00"_qs, u"1"_qs, u"90"_qs)});
        _servicio->ponPrevia(u"p1"_qs, S::previa(u"18:30:00"_qs, u"Campo 1"_qs, {}));
        abrePagina();
        QSignalSpy abre(_pagina.get(), &PaginaAgenda::abrePartido);
        lista()->setFocus();
        QTest::keyClick(lista(), Qt::Key_Down);
        QVERIFY(lista()->currentIndex().data().toString().startsWith(u"18:30 · Equipo 1"_qs));
        QTest::keyClick(lista(), Qt::Key_Return);
        QCOMPARE(abre.size(), 1);
        QVERIFY(!_pagina->findChild<Dialogo *>());
        QCOMPARE(tuEquipo->idPartido, u"p1"_qs);
    }

    // Left while three lists are on their way: the page goes, and the replies that come after
    // find nothing to write to.
    void paginaDejadaMientrasCarga() {
        _servicio->pausa(true);
        _pagina = std::make_unique<PaginaAgenda>();
        _pagina->show();
        QVERIFY(esperaHasta([&] { return _servicio->retenidas() == 3; }));
        _pagina.reset();
        _servicio->pausa(false);
        QVERIFY(esperaHasta([&] { return _servicio->retenidas() == 0; }));
        // Room for the replies to arrive and be handled.
        QTest::qWait(50);
        QCOMPARE(_servicio->cuenta(u"teamTrajectory"_qs), 3);
        QCOMPARE(_servicio->cuenta(u"preview"_qs), 0);
    }

    // The week as the list shows it, with what the previews said, "Solo en casa" included;
    // the match without an identifier is left out.
    // Where the favourites' calendar is, and its address to paste in a calendar program.
    void calendarioFavoritos_dondeEstaYCopiaLaDireccion() {
        abrePagina();
        auto *boton = _pagina->findChild<QPushButton *>(u"botonCalendarioFavoritos"_qs);
        QVERIFY(boton);
        QCOMPARE(boton->accessibleName(), u"Calendario de mis favoritos…"_qs);
        QVERIFY(boton->focusPolicy() & Qt::TabFocus);
        boton->setFocus();
        QTest::keyClick(boton, Qt::Key_Space);
        Dialogo *dialogo = nullptr;
        QTRY_VERIFY(
            (dialogo = _pagina->window()->findChild<Dialogo *>(u"dialogoCalendarioFavoritos"_qs)) &&
            dialogo->isVisible());
        const QString direccion =
            QUrl::fromLocalFile(CalendarioFavoritos::rutaPorDefecto()).toString();
        QVERIFY(direccion.startsWith(u"file:///"_qs) && direccion.endsWith(u"/favoritos.ics"_qs));
        QCOMPARE(dialogo->findChild<QLabel *>(u"direccionFavoritos"_qs)->text(), direccion);
        auto *copiar = dialogo->findChild<QPushButton *>(u"copiarDireccionFavoritos"_qs);
        QCOMPARE(copiar->accessibleName(), u"Copiar dirección"_qs);
        copiar->click();
        QCOMPARE(QApplication::clipboard()->text(), direccion);
    }

    void exportar_laSemanaMostrada_data() {
        QTest::addColumn<bool>("enCasa");
        QTest::addColumn<int>("eventos");
        QTest::newRow("todos") << false << 12;
        QTest::newRow("solo en casa") << true << 6;
    }
    void exportar_laSemanaMostrada() {
        QFETCH(bool, enCasa);
        QFETCH(int, eventos);
        _servicio->pausa(true);
        _pagina = std::make_unique<PaginaAgenda>();
        QString ofrecido;
        const QString ruta = _dir->filePath(u"semana.ics"_qs);
        _pagina->fijaEligeRuta([&](QWidget *, const QString &nombre) {
            ofrecido = nombre;
            return ruta;
        });
        _pagina->resize(600, 800);
        _pagina->show();
        auto *boton = _pagina->findChild<QToolButton *>(u"botonExportar"_qs);
        QVERIFY(boton);
        QCOMPARE(boton->text(), u"Exportar calendario…"_qs);
        QCOMPARE(boton->accessibleName(), boton->text());
        QVERIFY(boton->focusPolicy() & Qt::TabFocus);
        // Not while teams are missing from the week.
        QVERIFY(!boton->isEnabled());
        _servicio->pausa(false);
        QVERIFY(esperaCarga());
        QVERIFY(boton->isEnabled());
        _pagina->findChild<QCheckBox *>(u"soloEnCasa"_qs)->setChecked(enCasa);
        const qsizetype peticiones = _servicio->servidor().peticiones().size();

        boton->setFocus();
        QTest::keyClick(boton, Qt::Key_Space);
        QTRY_VERIFY(!ofrecido.isEmpty());
        QCOMPARE(ofrecido, u"burnaleda-cf-semana-2026-12-14.ics"_qs);
        // Everything it needs is in the week's record already.
        QCOMPARE(_servicio->servidor().peticiones().size(), peticiones);
        QFile archivo(ruta);
        QVERIFY(archivo.open(QIODevice::ReadOnly));
        const auto cal = leecalendario::lee(archivo.readAll());
        QVERIFY(cal);
        QCOMPARE(leecalendario::propiedad(cal.get(), ICAL_X_PROPERTY),
                 u"Burnaleda CF · semana del 14 al 20 de diciembre"_qs);
        int total = 0;
        const auto porUid = leecalendario::eventos(cal.get(), &total);
        QCOMPARE(total, eventos);
        QCOMPARE(porUid.size(), eventos);
        for (int i = 1; i <= 12; ++i) {
            const QString uid = QStringLiteral("partido-p%1@burnaleda-cf").arg(i);
            QCOMPARE(porUid.contains(uid), !enCasa || i % 2 == 1);
            if (!porUid.contains(uid))
                continue;
            const leecalendario::Evento &e = porUid[uid];
            // The preview's kick-off, not the list's.
            QCOMPARE(e.inicio, QStringLiteral("2026-12-%1 %2:00")
                                   .arg(i % 2 ? 19 : 20)
                                   .arg(9 + i, 2, 10, QChar(u'0')));
            QCOMPARE(e.lugar, QStringLiteral("Campo %1, Calle %1").arg(i));
        }
        QCOMPARE(porUid[u"partido-p1@burnaleda-cf"_qs].resumen, u"Equipo 1 – Equipo 90"_qs);
        if (!enCasa)
            QCOMPARE(porUid[u"partido-p2@burnaleda-cf"_qs].resumen, u"Equipo 91 2–3 Equipo 2"_qs);
    }

    // Opened again with its week stored, the agenda shows it before the service answers, then
    // the service's week in place; "Actualizar" asks again, and a failure leaves the week.
    void guardadaPrimero_yActualizar() {
        almacen::fijaRuta(_dir->filePath(u"respuestas.sqlite"_qs));
        abrePagina();
        QCOMPARE(aviso(), u"Actualizado a las 12:00"_qs);
        const QStringList semana = lineas();
        almacen::esperaEscrituras();
        _pagina.reset();

        reloj::fija(QDateTime(QDate(2026, 12, 17), QTime(13, 0), madrid), madrid);
        _servicio->pausa(true);
        _pagina = std::make_unique<PaginaAgenda>();
        _pagina->resize(600, 400);
        _pagina->show();
        QVERIFY(esperaCarga());
        QCOMPARE(lineas(), semana);
        QCOMPARE(aviso(), u"Actualizado a las 12:00 · Actualizando…"_qs);
        QVERIFY(esperaHasta([&] { return _servicio->retenidas() > 0; }));
        lista()->verticalScrollBar()->setValue(lista()->verticalScrollBar()->maximum());
        const int desplazado = lista()->verticalScrollBar()->value();
        QVERIFY(desplazado > 0);
        _servicio->pausa(false);
        QVERIFY(esperaHasta([&] { return aviso() == u"Actualizado a las 13:00"_qs; }));
        QCOMPARE(lineas(), semana);
        QCOMPARE(lista()->verticalScrollBar()->value(), desplazado);

        // The service gone: "Actualizar" keeps the week and says so.
        reloj::fija(QDateTime(QDate(2026, 12, 17), QTime(14, 0), madrid), madrid);
        _servicio.reset();
        auto *actualizar = _pagina->findChild<QWidget *>(u"botonActualizar"_qs);
        QVERIFY(actualizar);
        QCOMPARE(actualizar->accessibleName(), u"Actualizar"_qs);
        QTest::mouseClick(actualizar, Qt::LeftButton);
        QVERIFY(esperaHasta([&] {
            auto *nota = _pagina->findChild<QLabel *>(u"notaBreve"_qs);
            return nota && nota->isVisible() && nota->text() == u"No se ha podido actualizar"_qs;
        }));
        QCOMPARE(aviso(), u"Actualizado a las 13:00"_qs);
        QCOMPARE(lineas(), semana);
        almacen::fijaRuta(QString());
        almacen::esperaEscrituras();
    }

    // A team's stored list that no longer decodes (a Wi-Fi login page an older version kept) is
    // no answer: that team alone is asked of the service at once, never shown as failed, and
    // the week comes whole.
    void guardadaQueNoSeLee_preguntaAlServicio() {
        almacen::fijaRuta(_dir->filePath(u"respuestas.sqlite"_qs));
        abrePagina();
        const QStringList semana = lineas();
        _pagina.reset();
        almacen::esperaEscrituras();
        const QString direccion = direccionEndpoint(u"teamTrajectory");
        const QString cuerpo = u"param_id_equipo=3"_qs;
        QVERIFY(almacen::lee(direccion, cuerpo, almacen::Espera::Apertura));
        almacen::guarda(direccion, cuerpo,
                        {"<html><body>Inicie sesión en la red Wi-Fi</body></html>",
                         "text/html; charset=utf-8", reloj::ahora()});
        almacen::esperaEscrituras();

        reloj::fija(QDateTime(QDate(2026, 12, 17), QTime(13, 0), madrid), madrid);
        _servicio->pausa(true);
        const qsizetype desde = _servicio->servidor().peticiones().size();
        _pagina = std::make_unique<PaginaAgenda>();
        _pagina->resize(600, 800);
        _pagina->show();
        QVERIFY(esperaHasta([&] { return _servicio->retenidas() > 0; }));
        QTest::qWait(30);
        QCOMPARE(_servicio->retenidas(), 1);
        QCOMPARE(_servicio->servidor().peticiones().at(desde).cuerpo, cuerpo.toUtf8());
        for (const QString &linea : lineas())
            QVERIFY2(!linea.endsWith(u": datos no disponibles"_qs), qPrintable(linea));

        _servicio->pausa(false);
        QVERIFY(esperaHasta([&] { return aviso() == u"Actualizado a las 13:00"_qs; }));
        QCOMPARE(lineas(), semana);
        almacen::fijaRuta(QString());
        almacen::esperaEscrituras();
    }

private:
    QString aviso() const {
        auto *a = _pagina->findChild<AvisoDatos *>();
        return a && a->isVisible() ? a->text() : QString();
    }

    void abrePagina() {
        _pagina = std::make_unique<PaginaAgenda>();
        _pagina->resize(600, 800);
        _pagina->show();
        QVERIFY(esperaCarga());
    }

    bool esperaCarga() {
        return esperaHasta(
            [&] { return !_pagina->findChild<QProgressBar *>(u"barraProgreso"_qs)->isVisible(); });
    }

    QString titulo() const { return _pagina->findChild<QLabel *>(u"tituloSemana"_qs)->text(); }
    QListView *lista() const { return _pagina->findChild<QListView *>(u"listaAgenda"_qs); }

    QStringList lineas() const {
        QStringList r;
        const QAbstractItemModel *m = lista()->model();
        for (int i = 0; i < m->rowCount(); ++i)
            r << m->index(i, 0).data().toString();
        return r;
    }

    int partidos() const {
        int n = 0;
        const QAbstractItemModel *m = lista()->model();
        for (int i = 0; i < m->rowCount(); ++i)
            n += (m->flags(m->index(i, 0)) & Qt::ItemIsEnabled) ? 1 : 0;
        return n;
    }

    std::unique_ptr<QTemporaryDir> _dir;
    std::unique_ptr<ServicioAgenda> _servicio;
    std::unique_ptr<PaginaAgenda> _pagina;
    std::unique_ptr<Navegacion> _navegacion;
};

QTEST_MAIN(TestPaginaAgenda)
#include "test_paginaagenda.moc"
