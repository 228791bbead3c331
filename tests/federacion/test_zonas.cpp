#include "../agenda/servicioagenda.h"
#include "agenda/agenda.h"
#include "agenda/cargaagenda.h"
#include "agenda/paginaagenda.h"
#include "avisos/horario.h"
#include "avisos/vigilante.h"
#include "calendario/calendario.h"
#include "club/club.h"
#include "core/reloj.h"
#include "espera.h"
#include "federacion/exportacion.h"
#include "leecalendario.h"
#include "match/filaspartido.h"
#include "service/peticion.h"
#include "zonaprueba.h"

#include <QStandardPaths>
#include <QTest>

using S = ServicioAgenda;

// The federation's times are Madrid's whatever the machine's zone: every reader of a kick-off
// (the match-day watch, the agenda's week, the calendar file, the match page) finds the same
// moment, run under UTC, Madrid, the Canaries (an hour behind) and Tokyo (a calendar day
// ahead at night), on both sides of both of 2026's clock changes.
class TestZonas final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        EXIGE_ZONA_VIGENTE();
        QStandardPaths::setTestModeEnabled(true);
    }

    void init() {
        _servicio = std::make_unique<ServicioAgenda>();
        fijaDireccionDatos(_servicio->url());
        velmor = Club();
        QVERIFY(velmor.setEquipos(QString::fromUtf8(S::club(1))));
        velmor.favoritos = {u"1"_qs};
    }

    void cleanup() {
        _servicio.reset();
        reloj::fija({});
        velmor = Club();
    }

    void lecturas_data() {
        QTest::addColumn<QString>("fecha");
        QTest::addColumn<QDateTime>("momento");
        QTest::addColumn<QDate>("lunes");
        const auto utc = [](int mes, int dia, int h, int min) {
            return QDateTime(QDate(2026, mes, dia), QTime(h, min), QTimeZone::utc());
        };
        // 29 March 2026: 02:00 becomes 03:00 (CET to CEST).
        QTest::newRow("sábado antes del cambio de marzo")
            << u"2026-03-28 20:30:00"_qs << utc(3, 28, 19, 30) << QDate(2026, 3, 23);
        QTest::newRow("domingo del cambio de marzo")
            << u"2026-03-29 12:00:00"_qs << utc(3, 29, 10, 0) << QDate(2026, 3, 23);
        QTest::newRow("lunes de madrugada, aún domingo en UTC")
            << u"2026-03-30 01:30:00"_qs << utc(3, 29, 23, 30) << QDate(2026, 3, 30);
        // 25 October 2026: 03:00 becomes 02:00 again.
        QTest::newRow("sábado antes del cambio de octubre")
            << u"2026-10-24 18:00:00"_qs << utc(10, 24, 16, 0) << QDate(2026, 10, 19);
        QTest::newRow("domingo del cambio de octubre, de noche")
            << u"2026-10-25 23:30:00"_qs << utc(10, 25, 22, 30) << QDate(2026, 10, 19);
        QTest::newRow("lunes tras el cambio de octubre")
            << u"2026-10-26 09:00:00"_qs << utc(10, 26, 8, 0) << QDate(2026, 10, 26);
    }

    void lecturas() {
        QFETCH(QString, fecha);
        QFETCH(QDateTime, momento);
        QFETCH(QDate, lunes);
        // An hour before kick-off, on the machine's own zone.
        reloj::fija(momento.addSecs(-3600));
        const QDate dia = QDate::fromString(fecha.left(10), Qt::ISODate);
        const QString hora = fecha.mid(11);
        _servicio->ponPartidos(u"1"_qs, {S::partido(u"77"_qs, fecha, u"1"_qs, u"5"_qs)});
        QJsonObject previa = S::previa(hora, u"Municipal"_qs, {});
        previa.insert(u"fecha"_qs, dia.toString(u"dd/MM/yyyy"_qs));
        _servicio->ponPrevia(u"77"_qs, previa);

        // The watch: the match is today's, its requests start at kick-off.
        Vigilante vigilante;
        const auto lista = espera(postEndpoint(u"teamTrajectory", peticionTrayectoria(u"1"_qs)));
        QVERIFY2(lista.ok(), qPrintable(lista.error));
        lista.valor->acepta();
        QCOMPARE(vigilante.partidos().size(), 1);
        QCOMPARE(vigilante.partidos().first().inicio, momento);
        const horario::Plan antes = horario::planifica(vigilante.partidos(), velmor.favoritos, {},
                                                       reloj::ahora(), zonaFederacion());
        QVERIFY(antes.pedir.isEmpty());
        QCOMPARE(antes.siguiente, momento);
        const horario::Plan ya = horario::planifica(vigilante.partidos(), velmor.favoritos, {},
                                                    momento, zonaFederacion());
        QCOMPARE(ya.pedir, QStringList{u"1"_qs});

        // The agenda: opened on the federation's week, the match listed in it.
        PaginaAgenda pagina;
        QCOMPARE(pagina.lunes(), lunes);
        auto agenda = std::make_shared<Agenda>(lunes);
        QCoro::waitFor(fetchAgenda(agenda));
        QCOMPARE(agenda->partidos.size(), 1);
        const FilaPartido &fila = agenda->partidos.first().fila;
        QCOMPARE(fila.saque.momento(), momento);
        QCOMPARE(filasAgenda(*agenda, false).size(), 2);

        // The calendar file: read back through its own time zone.
        const QByteArray ics =
            calendario::escribeCalendario(u"Burnaleda"_qs, {partidoCalendario(fila)}, momento);
        const leecalendario::Componente cal = leecalendario::lee(ics);
        QVERIFY(cal);
        const QHash<QString, leecalendario::Evento> eventos = leecalendario::eventos(cal.get());
        QCOMPARE(eventos.size(), 1);
        QCOMPARE(QDateTime(QDate::fromString(eventos.cbegin()->inicio.left(10), Qt::ISODate),
                           QTime::fromString(eventos.cbegin()->inicio.mid(11), u"HH:mm"_qs),
                           zonaFederacion()),
                 momento);

        // The match page: from its preview, the list's entry as its summary.
        Partido partido(fila.entrada);
        partido.previa = previa;
        const CabeceraPartido cabecera = cabeceraPartido(partido);
        QCOMPARE(cabecera.saque.momento(), momento);
        QCOMPARE(cabecera.hora, hora.left(5));
    }

private:
    std::unique_ptr<ServicioAgenda> _servicio;
};

QTEST_MAIN(TestZonas)
#include "test_zonas.moc"
