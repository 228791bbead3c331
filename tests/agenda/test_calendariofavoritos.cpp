/*
 * Checks when the favourites calendar file gets written and what it then holds, by loading team
 * lists from a local service and parsing the .ics file back from disk. Each step of the test sets
 * the clock, takes one or two lists through pide, then compares the number of escrito signals and
 * the events read by eventos. The club, the data address, the versions path and the clock are
 * reached through globals and free functions rather than passed in, so init and cleanup must set
 * and undo them around the test.
 */
#include "agenda/calendariofavoritos.h"
#include "club/club.h"
#include "core/reloj.h"
#include "espera.h"
#include "leecalendario.h"
#include "service/peticion.h"
#include "service/versiones.h"
#include "servicioagenda.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

namespace {

using S = ServicioAgenda;

// Counts minutes from 10:00 UTC on 1 December 2026: momento(20) is 10:20. A distinct minute for
// each step lets an event's modification time tell which step last changed it.
QDateTime momento(int minutos) {
    return QDateTime(QDate(2026, 12, 1), QTime(10, 0), QTimeZone::utc()).addSecs(minutos * 60);
}

} // namespace

class TestCalendarioFavoritos final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        QVERIFY(_dir.isValid());
        _servicio = std::make_unique<ServicioAgenda>();
        fijaDireccionDatos(_servicio->url());
        velmor = Club();
        QVERIFY(velmor.setEquipos(QString::fromUtf8(S::club(3))));
        // Team 3 belongs to the club but is no favourite, so its match d must never turn up in the
        // calendar.
        velmor.favoritos = {u"1"_qs, u"2"_qs};
        versiones::fijaRuta(_dir.filePath(u"calendario.sqlite"_qs));
        _servicio->ponPartidos(u"1"_qs,
                               {S::partido(u"a"_qs, u"2026-12-19 10:00:00"_qs, u"1"_qs, u"90"_qs),
                                S::partido(u"b"_qs, u"2026-12-26 10:00:00"_qs, u"91"_qs, u"1"_qs)});
        _servicio->ponPartidos(u"2"_qs,
                               {S::partido(u"c"_qs, u"2026-12-20 12:00:00"_qs, u"2"_qs, u"92"_qs)});
        _servicio->ponPartidos(u"3"_qs,
                               {S::partido(u"d"_qs, u"2026-12-20 12:00:00"_qs, u"3"_qs, u"93"_qs)});
    }

    // The temporary directory lives as long as the test object, so both files are removed by hand;
    // otherwise the next test would begin with this one's calendar and stored versions.
    void cleanup() {
        versiones::fijaRuta({});
        QFile::remove(_dir.filePath(u"calendario.sqlite"_qs));
        QFile::remove(ruta());
        _servicio.reset();
        velmor = Club();
        reloj::fija(QDateTime());
    }

    // Rewritten when a favourite's list brings a change, whole, with the same UIDs and a higher
    // SEQUENCE for what changed; an equal list, or a team that is no favourite, leaves it be.
    void reescrito_soloCuandoCambia() {
        // No method of calendario is called below: it has to notice the accepted lists by itself,
        // so it must exist before the first pide.
        CalendarioFavoritos calendario(ruta());
        QSignalSpy escrito(&calendario, &CalendarioFavoritos::escrito);

        reloj::fija(momento(0));
        QVERIFY(pide(u"1"_qs));
        QCOMPARE(escrito.size(), 1);
        // Team 2's list, stored or not, has not come yet.
        auto ev = eventos();
        // The size is checked before the lookups because operator[] on a non-const QHash adds a
        // default event for a missing UID, which would change later counts.
        QCOMPARE(ev.size(), 2);
        QCOMPARE(ev[uid(u"a"_qs)].inicio, u"2026-12-19 10:00"_qs);
        QCOMPARE(ev[uid(u"a"_qs)].secuencia, 0);
        const QByteArray primero = contenido();

        // Ten minutes later the same list comes again. The bytes must stay equal, so not even a
        // timestamp may be refreshed.
        reloj::fija(momento(10));
        QVERIFY(pide(u"1"_qs));
        QVERIFY(pide(u"3"_qs));
        QCOMPARE(escrito.size(), 1);
        QCOMPARE(contenido(), primero);

        reloj::fija(momento(20));
        // Only a moves, from 10:00 to 11:30; b is sent as before. So a goes to sequence 1 with the
        // new modification time, while b keeps 0 and the time of the first write.
        _servicio->ponPartidos(u"1"_qs,
                               {S::partido(u"a"_qs, u"2026-12-19 11:30:00"_qs, u"1"_qs, u"90"_qs),
                                S::partido(u"b"_qs, u"2026-12-26 10:00:00"_qs, u"91"_qs, u"1"_qs)});
        QVERIFY(pide(u"1"_qs));
        QCOMPARE(escrito.size(), 2);
        ev = eventos();
        QCOMPARE(ev.size(), 2);
        QCOMPARE(ev[uid(u"a"_qs)].inicio, u"2026-12-19 11:30"_qs);
        QCOMPARE(ev[uid(u"a"_qs)].secuencia, 1);
        QCOMPARE(ev[uid(u"a"_qs)].modificado, momento(20));
        QCOMPARE(ev[uid(u"b"_qs)].secuencia, 0);
        QCOMPARE(ev[uid(u"b"_qs)].modificado, momento(0));

        // The other favourite's matches join the same file.
        reloj::fija(momento(30));
        QVERIFY(pide(u"2"_qs));
        QCOMPARE(escrito.size(), 3);
        ev = eventos();
        QCOMPARE(ev.keys().size(), 3);
        QVERIFY(ev.contains(uid(u"c"_qs)));
        // A rewrite caused by team 2 must not raise the sequence of team 1's matches again.
        QCOMPARE(ev[uid(u"a"_qs)].secuencia, 1);
        QVERIFY(!ev.contains(uid(u"d"_qs)));
    }

private:
    // Nothing here creates the "datos" directory, so the first write succeeds only if it gets made
    // on the way.
    QString ruta() const { return _dir.filePath(u"datos/favoritos.ics"_qs); }
    static QString uid(const QString &id) { return u"partido-"_qs + id + u"@burnaleda-cf"_qs; }

    // As a load asks for a team's list and takes it.
    bool pide(const QString &equipo) {
        const auto r = espera(postEndpoint(u"teamTrajectory", u"param_id_equipo="_qs + equipo));
        if (!r.ok())
            return false;
        // The list counts as taken only after this call, which is made for a good reply alone; the
        // calendar's signal is expected by the time pide returns.
        r.valor->acepta();
        return true;
    }
    QByteArray contenido() const {
        QFile f(ruta());
        // A file that cannot be opened reads as empty, so a missing calendar shows up as a failed
        // comparison of events.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Returns an empty hash when the text does not parse, when the calendar's name is not the
    // club's, or when events share a UID, so that any of these fails the caller's size check.
    QHash<QString, leecalendario::Evento> eventos() const {
        const leecalendario::Componente cal = leecalendario::lee(contenido());
        if (!cal)
            return {};
        if (leecalendario::propiedad(cal.get(), ICAL_X_PROPERTY) !=
            velmor.nombreClub + u" · mis favoritos"_qs)
            return {};
        int total = 0;
        auto r = leecalendario::eventos(cal.get(), &total);
        // The hash keeps one event per UID while total counts them as read: three events with two
        // UIDs would give 3 against 2 and be rejected.
        return total == r.size() ? r : QHash<QString, leecalendario::Evento>();
    }

    QTemporaryDir _dir;
    std::unique_ptr<ServicioAgenda> _servicio;
};

QTEST_MAIN(TestCalendarioFavoritos)
#include "test_calendariofavoritos.moc"
