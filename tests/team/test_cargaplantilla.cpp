#include "espera.h"
#include "federacion/plazas.h"
#include "service/almacen.h"
#include "service/peticion.h"
#include "servicioactas.h"
#include "team/cargaplantilla.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using S = ServicioActas;

namespace {

QList<PartidoTemporada> partidos(int n) {
    QList<PartidoTemporada> r;
    for (int i = 1; i <= n; ++i)
        r << PartidoTemporada{u"m"_qs + QString::number(i), u"Liga Juvenil"_qs, QString::number(i)};
    return r;
}

// Runs a load to its end; the load.
std::shared_ptr<CargaPlantilla> carga(const QList<PartidoTemporada> &p,
                                      QStringList *progresos = {}) {
    auto c = std::make_shared<CargaPlantilla>();
    if (progresos)
        QObject::connect(c.get(), &CargaPlantilla::cambiada, c.get(),
                         [c = c.get(), progresos] { *progresos << c->textoProgreso(); });
    QCoro::waitFor(fetchPlantilla(c, p, 90));
    return c;
}

QStringList jornadas(const QList<PartidoTemporada> &partidos) {
    QStringList r;
    for (const PartidoTemporada &p : partidos)
        r << p.jornada;
    return r;
}

} // namespace

class TestCargaPlantilla final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        _servicio = std::make_unique<ServicioActas>();
        fijaDireccionDatos(_servicio->url());
    }
    void cleanup() {
        _servicio.reset();
        almacen::fijaRuta({});
    }

    // Twelve matches, two requests each, never more than three in flight; the match whose
    // line-up fails, the one whose record fails and the one with no line-up are named, in the
    // list's order, and the rest is summed.
    void cargaCompleta_tresALaVezYFallos() {
        _servicio->alineaciones.insert(u"m9"_qs, Guion::estadoHttp(500));
        _servicio->actas.insert(u"m4"_qs, Guion::json("<html>portal</html>"));
        _servicio->alineaciones.insert(u"m7"_qs, Guion::json(S::conDatos(QJsonArray{})));
        QStringList progresos;
        const auto c = carga(partidos(12), &progresos);
        QVERIFY(c->terminada);
        QCOMPARE(c->total, 12);
        QCOMPARE(c->hechas, 12);
        QCOMPARE(c->actas.size(), 9);
        QCOMPARE(jornadas(c->sinActa), (QStringList{u"4"_qs, u"7"_qs, u"9"_qs}));
        QCOMPARE(_servicio->cuenta(u"lineUp"_qs), 12);
        // No record asked for without a line-up.
        QCOMPARE(_servicio->cuenta(u"matchRecord"_qs), 10);
        QCOMPARE(_servicio->maximoSimultaneas(), 3);
        QCOMPARE(PlazasPeticion::todas().ocupadas(), 0);
        QCOMPARE(progresos.first(), u"Cargando actas: 0 de 12"_qs);
        QVERIFY(progresos.contains(u"Cargando actas: 7 de 12"_qs));
        const QList<CifrasJugador> cifras =
            cifrasTemporada(c->actas, QString::fromLatin1(S::equipo));
        QCOMPARE(cifras.at(0).goles, 9);
        QCOMPARE(cifras.at(2).minutos, 9 * 60);
        QCOMPARE(cifras.at(3).minutos, 9 * 30);
    }

    // Records in the store are read from it: a second load asks for nothing, and gives the same
    // figures.
    void segundaCarga_delAlmacen() {
        QTemporaryDir dir;
        almacen::fijaRuta(dir.filePath(u"respuestas.sqlite"_qs));
        const auto primera = carga(partidos(5));
        QCOMPARE(_servicio->servidor().peticiones().size(), 10);
        almacen::esperaEscrituras();
        const auto segunda = carga(partidos(5));
        QCOMPARE(_servicio->servidor().peticiones().size(), 10);
        QCOMPARE(segunda->actas.size(), 5);
        QCOMPARE(segunda->hechas, 5);
        QVERIFY(segunda->sinActa.isEmpty());
        const QString equipo = QString::fromLatin1(S::equipo);
        QCOMPARE(cifrasTemporada(segunda->actas, equipo).at(2).minutos,
                 cifrasTemporada(primera->actas, equipo).at(2).minutos);
    }

    // A match the service has no record for (404) is not asked for again at the next load; one
    // whose record failed otherwise is. Both are named.
    void sinActa404_noSePideOtraVez() {
        QTemporaryDir dir;
        almacen::fijaRuta(dir.filePath(u"respuestas.sqlite"_qs));
        _servicio->actas.insert(u"m3"_qs, Guion::estadoHttp(404));
        _servicio->actas.insert(u"m5"_qs, Guion::estadoHttp(500));
        const auto primera = carga(partidos(5));
        QCOMPARE(_servicio->cuenta(u"matchRecord"_qs), 5);
        almacen::esperaEscrituras();
        const auto segunda = carga(partidos(5));
        QCOMPARE(_servicio->cuenta(u"lineUp"_qs), 5);
        QCOMPARE(_servicio->cuenta(u"matchRecord"_qs), 6);
        QCOMPARE(_servicio->servidor().peticiones().last().cuerpo,
                 QByteArray("param_id_partido= m5"));
        for (const auto &c : {primera, segunda}) {
            QCOMPARE(c->actas.size(), 3);
            QCOMPARE(jornadas(c->sinActa), (QStringList{u"3"_qs, u"5"_qs}));
        }
    }

    void textoSinActa_porCompeticionYJornada_data() {
        QTest::addColumn<QString>("competicion");
        QTest::addColumn<QString>("texto");
        QTest::newRow("todas") << QString()
                               << u"Sin acta: Liga, jornada 3, jornada 12, jornada x; Copa, "
                                  u"jornada 1"_qs;
        QTest::newRow("liga") << u"Liga"_qs << u"Sin acta: jornada 3, jornada 12, jornada x"_qs;
        QTest::newRow("copa") << u"Copa"_qs << u"Sin acta: jornada 1"_qs;
        QTest::newRow("otra") << u"Supercopa"_qs << QString();
    }
    // Named by matchday in number order, each competition apart once there are two, and only
    // those of the competition shown.
    void textoSinActa_porCompeticionYJornada() {
        QFETCH(QString, competicion);
        QFETCH(QString, texto);
        const QList<PartidoTemporada> sinActa{{u"a"_qs, u"Liga - Grupo 2"_qs, u"12"_qs},
                                              {u"b"_qs, u"Copa - Grupo 1"_qs, u"1"_qs},
                                              {u"c"_qs, u"Liga - Grupo 2"_qs, u"x"_qs},
                                              {u"d"_qs, u"Liga - Grupo 2"_qs, u"3"_qs}};
        QCOMPARE(textoSinActa(sinActa, competicion), texto);
        QCOMPARE(textoSinActa({}, competicion), QString());
    }

    // The tab let its load go while requests were held: nothing more is sent or written.
    void cargaSoltada_noEscribe() {
        auto c = std::make_shared<CargaPlantilla>();
        int cambios = 0;
        connect(c.get(), &CargaPlantilla::cambiada, this, [&] { ++cambios; });
        bool terminada = false;
        QCoro::connect(fetchPlantilla(c, partidos(12), 90), this, [&] { terminada = true; });
        QVERIFY(esperaHasta([&] { return _servicio->servidor().peticiones().size() >= 3; }));
        const int antes = cambios;
        c.reset();
        QVERIFY(esperaHasta([&] { return terminada; }));
        QVERIFY(_servicio->servidor().peticiones().size() <= 6);
        QCOMPARE(cambios, antes);
        QCOMPARE(PlazasPeticion::todas().ocupadas(), 0);
    }

private:
    std::unique_ptr<ServicioActas> _servicio;
};

QTEST_GUILESS_MAIN(TestCargaPlantilla)
#include "test_cargaplantilla.moc"
