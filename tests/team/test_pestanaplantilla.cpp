#include "espera.h"
#include "service/peticion.h"
#include "servicioactas.h"
#include "team/cargaplantilla.h"
#include "team/equipo.h"
#include "team/pestanaplantilla.h"
#include "team/vistasequipo.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using S = ServicioActas;

class TestPestanaPlantilla final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        _servicio = std::make_unique<ServicioActas>();
        fijaDireccionDatos(_servicio->url());
        // Three league matches and a cup match; matchday 3's line-up fails. In the cup, player 4
        // starts and scores twice.
        const QJsonArray partidos{S::partido(u"m1"_qs, u"1"_qs), S::partido(u"m2"_qs, u"2"_qs),
                                  S::partido(u"m3"_qs, u"3"_qs),
                                  S::partido(u"c1"_qs, u"1"_qs, u"Copa Juvenil"_qs)};
        _servicio->alineaciones.insert(u"m3"_qs, Guion::estadoHttp(503));
        QJsonArray copa = S::alineacion();
        copa.replace(3, S::alineado(u"4"_qs, true));
        _servicio->alineaciones.insert(u"c1"_qs, Guion::json(S::conDatos(copa)));
        QJsonObject acta = S::acta();
        acta.insert(u"sustituciones"_qs, QJsonArray{});
        const auto golDe4 = [](const QString &minuto) {
            return QJsonObject{
                {u"id_jugador"_qs, u"4"_qs}, {u"id_equipo"_qs, u"10"_qs}, {u"minuto"_qs, minuto}};
        };
        acta.insert(u"goles"_qs, QJsonArray{golDe4(u"10"_qs), golDe4(u"80"_qs)});
        _servicio->actas.insert(u"c1"_qs, Guion::json(S::conDatos(QJsonArray{acta})));
        const QJsonArray jugadores{QJsonObject{{u"id_jugador"_qs, u"40"_qs},
                                               {u"nombre_jugador"_qs, u"Ana Sin Minutos"_qs}}};
        // The list as the team record keeps it, cleaned.
        Equipo equipo;
        QVERIFY(equipo.setPartidos(QString::fromUtf8(S::conDatos(partidos))));
        _pestana = std::make_unique<PestanaPlantilla>(u"10"_qs, equipo.partidos, jugadores,
                                                      u"Burnaleda CF Juvenil A"_qs);
        _pestana->resize(700, 600);
        _pestana->show();
        QVERIFY(QTest::qWaitForWindowExposed(_pestana.get()));
        QVERIFY(esperaHasta([&] { return !barra()->isVisible() && tabla()->model()->rowCount(); }));
    }
    void cleanup() {
        _pestana.reset();
        _servicio.reset();
    }

    // The headings, short on screen and whole for screen readers; a row per player of any
    // line-up and one for the current list's player with none; the failed match named.
    void tabla_encabezadosFilasYSinActa() {
        QStringList cortos, largos;
        const QAbstractItemModel *m = tabla()->model();
        for (int c = 0; c < m->columnCount(); ++c) {
            cortos << m->headerData(c, Qt::Horizontal).toString();
            largos << m->headerData(c, Qt::Horizontal, Qt::AccessibleTextRole).toString();
        }
        QCOMPARE(cortos, (QStringList{u"Jugador"_qs, u"Dorsal"_qs, u"Conv."_qs, u"Tit."_qs,
                                      u"PJ"_qs, u"Min."_qs, u"Goles"_qs, u"TA"_qs, u"TR"_qs}));
        QCOMPARE(largos.at(4), u"Partidos jugados"_qs);
        QCOMPARE(largos.at(7), u"Tarjetas amarillas"_qs);
        QCOMPARE(m->rowCount(), 5);
        // Sorted by minutes, most first: players 1 and 2 played all three matches.
        QCOMPARE(columna(ModeloPlantilla::Jugador).mid(0, 2),
                 (QStringList{u"Jugador 1"_qs, u"Jugador 2"_qs}));
        QCOMPARE(columna(ModeloPlantilla::Minutos),
                 (QStringList{u"270"_qs, u"270"_qs, u"210"_qs, u"150"_qs, u"0"_qs}));
        QCOMPARE(columna(ModeloPlantilla::Jugador).last(), u"Ana Sin Minutos"_qs);
        auto *sinActa = _pestana->findChild<QLabel *>(u"sinActa"_qs);
        QVERIFY(sinActa->isVisible());
        QCOMPARE(sinActa->text(), u"Sin acta: jornada 3"_qs);
        QCOMPARE(m->index(0, ModeloPlantilla::Partidos).data(Qt::AccessibleTextRole).toString(),
                 u"Partidos jugados: 3"_qs);
        // What a screen reader reads of the headings.
        QStringList leidos;
        QAccessibleInterface *ai = QAccessible::queryAccessibleInterface(tabla());
        for (int i = 0; ai && i < ai->childCount(); ++i)
            if (QAccessibleInterface *h = ai->child(i); h && h->role() == QAccessible::ColumnHeader)
                leidos << h->text(QAccessible::Name);
        QVERIFY2(leidos.contains(u"Partidos jugados"_qs), qPrintable(leidos.join(u", ")));
        QVERIFY(leidos.contains(u"Tarjetas amarillas"_qs));
    }

    // A click on a heading sorts by it; the selector "Ordenar por" does from the keyboard.
    void orden_cabeceraYTeclado() {
        QHeaderView *cabecera = tabla()->horizontalHeader();
        QTest::mouseClick(cabecera->viewport(), Qt::LeftButton, {},
                          QPoint(cabecera->sectionViewportPosition(ModeloPlantilla::Jugador) + 5,
                                 cabecera->height() / 2));
        QStringList nombres = columna(ModeloPlantilla::Jugador);
        QCOMPARE(nombres.first(), u"Ana Sin Minutos"_qs);
        QStringList ordenados = nombres;
        ordenados.sort(Qt::CaseInsensitive);
        QCOMPARE(nombres, ordenados);

        auto *orden = _pestana->findChild<QComboBox *>(u"ordenPlantilla"_qs);
        QVERIFY(orden && (orden->focusPolicy() & Qt::TabFocus));
        QCOMPARE(orden->accessibleName(), u"Ordenar por"_qs);
        orden->setFocus();
        QTest::keyClicks(orden, u"Goles"_qs);
        QCOMPARE(orden->currentText(), u"Goles"_qs);
        // Two goals each: player 1 in the league, player 4 in the cup.
        QCOMPARE(columna(ModeloPlantilla::Goles).mid(0, 3),
                 (QStringList{u"2"_qs, u"2"_qs, u"0"_qs}));
        QStringList goleadores = columna(ModeloPlantilla::Jugador).mid(0, 2);
        goleadores.sort();
        QCOMPARE(goleadores, (QStringList{u"Jugador 1"_qs, u"Jugador 4"_qs}));
    }

    // "Copa" keeps the cup match alone, and names no league match without a record.
    void competicion_filtra() {
        auto *competicion = _pestana->findChild<QComboBox *>(u"selectorCompeticionPlantilla"_qs);
        QVERIFY(competicion && competicion->isVisible());
        QStringList opciones;
        for (int i = 0; i < competicion->count(); ++i)
            opciones << competicion->itemText(i);
        QCOMPARE(opciones, (QStringList{u"Todas"_qs, u"Liga Juvenil"_qs, u"Copa Juvenil"_qs}));
        competicion->setCurrentIndex(2);
        QCOMPARE(columna(ModeloPlantilla::Convocatorias),
                 (QStringList{u"1"_qs, u"1"_qs, u"1"_qs, u"1"_qs, u"0"_qs}));
        QCOMPARE(columna(ModeloPlantilla::Goles).mid(0, 4).count(u"2"_qs), 1);
        // The league's match without a record does not change the cup's figures: not named.
        QVERIFY(!_pestana->findChild<QLabel *>(u"sinActa"_qs)->isVisible());
        competicion->setCurrentIndex(1);
        QCOMPARE(_pestana->findChild<QLabel *>(u"sinActa"_qs)->text(), u"Sin acta: jornada 3"_qs);
    }

    // Enter on a row opens the person's card with their season line.
    void fila_abreLaFicha() {
        QSignalSpy abre(_pestana.get(), &PestanaPlantilla::abreJugador);
        tabla()->setFocus();
        tabla()->setCurrentIndex(tabla()->model()->index(0, 0));
        QTest::keyClick(tabla(), Qt::Key_Return);
        QCOMPARE(abre.size(), 1);
        QCOMPARE(abre.first().at(0).toString(), u"1"_qs);
        QCOMPARE(abre.first().at(1).toString(),
                 u"Temporada 2026-27: 3 partidos, 270 minutos, 2 goles"_qs);
    }

    // A narrow window keeps its width: the selectors give way and the table scrolls sideways,
    // its columns as wide as before; its rows scroll inside it.
    void estrecha_laTablaSeDesplaza() {
        const int dorsal = tabla()->columnWidth(ModeloPlantilla::Dorsal);
        QVERIFY2(_pestana->minimumSizeHint().width() <= 300,
                 qPrintable(QString::number(_pestana->minimumSizeHint().width())));
        _pestana->resize(300, 200);
        QVERIFY(esperaHasta([&] { return tabla()->horizontalScrollBar()->maximum() > 0; }));
        QCOMPARE(tabla()->columnWidth(ModeloPlantilla::Dorsal), dorsal);
        QVERIFY(tabla()->verticalScrollBar()->maximum() > 0);
    }

private:
    TablaPulsable *tabla() const {
        return _pestana->findChild<TablaPulsable *>(u"tablaPlantilla"_qs);
    }
    QWidget *barra() const { return _pestana->findChild<QWidget *>(u"barraPlantilla"_qs); }
    QStringList columna(int c) const {
        QStringList r;
        const QAbstractItemModel *m = tabla()->model();
        for (int i = 0; i < m->rowCount(); ++i)
            r << m->index(i, c).data().toString();
        return r;
    }

    std::unique_ptr<ServicioActas> _servicio;
    std::unique_ptr<PestanaPlantilla> _pestana;
};

QTEST_MAIN(TestPestanaPlantilla)
#include "test_pestanaplantilla.moc"
