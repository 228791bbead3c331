// The season figures the app sums from the sample service's line-ups and match records agree
// with what its generator knows of every match: who started, who came on and went off when, who
// was sent off, who scored for whom.
#include "generador.h"
#include "json.h"
#include "temporada.h"

#include "team/plantilla.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// Takes either shape of reply: a bare array as it stands, or the array under "datos". Text that
// does not parse gives an empty array, so it shows up later as missing figures.
QJsonArray lista(const QByteArray &cuerpo) {
    const QJsonDocument d = QJsonDocument::fromJson(cuerpo);
    return d.isArray() ? d.array() : d.object().value(QLatin1String("datos")).toArray();
}

// The generator's own account of one player's season, "pj min goles ta tr".
struct Esperadas {
    int partidos = 0, minutos = 0, goles = 0, amarillas = 0, expulsiones = 0;
    QString texto() const {
        return QStringLiteral("%1 %2 %3 %4 %5")
            .arg(partidos)
            .arg(minutos)
            .arg(goles)
            .arg(amarillas)
            .arg(expulsiones);
    }
};

// Adds one match to the running totals in `r` for each player of `equipo`; staff are passed over.
// The caller runs it once per match, so nothing is reset here.
void cuenta(const muestra::Partido &p, const QString &equipo, int duracion,
            QHash<QString, Esperadas> &r) {
    for (const muestra::Alineado &a : p.alineacion) {
        if (a.equipo != equipo || a.tipoHumano != QLatin1String("Jugador"))
            continue;
        Esperadas &e = r[a.persona];
        // A starter is on from minute 0; -1 marks someone who has not come on, and is also what
        // lets the first entry below set the minute.
        int desde = a.titular ? 0 : -1;
        int hasta = duracion;
        for (const muestra::Cambio &c : p.cambios) {
            if (c.entra == a.persona && desde < 0)
                desde = c.minuto;
            // The earliest exit wins, whatever caused it: off at 60 and booked out at 75 leaves
            // 60.
            if (c.sale == a.persona)
                hasta = qMin(hasta, c.minuto);
        }
        int amarillas = 0;
        bool expulsado = false;
        for (const muestra::Tarjeta &t : p.tarjetas) {
            if (t.persona != a.persona)
                continue;
            amarillas += t.roja ? 0 : 1;
            // A second yellow sends off like a red: yellows at 30 and 70 give two bookings, one
            // sending-off and an exit at 70. The flag keeps a later red from counting again.
            if (!expulsado && (t.roja || amarillas == 2)) {
                expulsado = true;
                hasta = qMin(hasta, t.minuto);
            }
        }
        e.amarillas += amarillas;
        e.expulsiones += expulsado ? 1 : 0;
        for (const muestra::Gol &g : p.goles)
            e.goles += g.persona == a.persona && !g.propiaPuerta ? 1 : 0;
        // Cards and goals are already added, so someone booked on the bench keeps the card without
        // gaining a match.
        if (desde < 0)
            continue;
        ++e.partidos;
        // On at 60 of 80 minutes gives 20. On at 82 would give -2, so it is held at 0, though the
        // match still counts.
        e.minutos += qMax(0, qMin(hasta, duracion) - desde);
    }
}

} // namespace

class TestPlantillaMuestra final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { _t = muestra::generaTemporada(); }

    void cadaEquipoDelClub_data() {
        QTest::addColumn<QString>("equipo");
        for (const QString &id : std::as_const(_t.equiposDelClub))
            QTest::newRow(qPrintable(_t.equipo(id)->nombreClub)) << id;
    }

    void cadaEquipoDelClub() {
        QFETCH(QString, equipo);
        QList<ActaTemporada> actas;
        QHash<QString, Esperadas> esperadas;
        for (const muestra::Partido &p : std::as_const(_t.partidos)) {
            // Both accounts get the same matches: the team's own, finished and with a complete
            // record.
            if ((p.local != equipo && p.visitante != equipo) || !p.finalizado() ||
                p.acta != muestra::Acta::Completa)
                continue;
            const muestra::Grupo *g = _t.grupo(p.grupo);
            QVERIFY(g);
            // The app knows the length from the names alone; it must be the generator's.
            QCOMPARE(duracionPartido(g->nombre() + u' ' + g->categoria), g->duracion);
            ActaTemporada a;
            a.idPartido = p.id;
            a.competicion = g->nombre();
            a.duracion = duracionPartido(g->nombre());
            a.alineacion = lista(muestra::json::lineUp(_t, p.id));
            a.acta = lista(muestra::json::matchRecord(_t, p.id)).at(0).toObject();
            actas << a;
            cuenta(p, equipo, g->duracion, esperadas);
        }
        // Without enough matches the comparison below could pass on next to nothing.
        QVERIFY(actas.size() > 5);
        const QList<CifrasJugador> cifras = cifrasTemporada(actas, equipo);
        QCOMPARE(cifras.size(), esperadas.size());
        int minutos = 0;
        for (const CifrasJugador &c : cifras) {
            // An id the generator does not know reads as all zeros here; the size check above
            // catches players missing from the app's list.
            const Esperadas &e = esperadas.value(c.idJugador);
            const QString app = QStringLiteral("%1 %2 %3 %4 %5")
                                    .arg(c.partidos)
                                    .arg(c.minutos)
                                    .arg(c.goles)
                                    .arg(c.amarillas)
                                    .arg(c.expulsiones);
            QVERIFY2(app == e.texto(),
                     qPrintable(c.nombre + u": "_qs + app + u" / "_qs + e.texto()));
            minutos += c.minutos;
        }
        QVERIFY(minutos > 0);
    }

private:
    muestra::Temporada _t;
};

QTEST_GUILESS_MAIN(TestPlantillaMuestra)
#include "test_plantilla.moc"
