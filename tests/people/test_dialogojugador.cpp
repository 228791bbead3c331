/*
 * Drives showStaff against a local scripted server and checks the dialog it opens inside a real
 * window. A test scripts the reply for the person, and often one for the photo, before it opens
 * the dialog; then it looks the parts up by object name, so those names are part of what the tests
 * hold fixed. init() builds a new server and window for each test, so request counts and the
 * indexes given to libera() start from zero. Waiting runs the event loop, which is what lets
 * replies reach the dialog.
 */
#include "core/reloj.h"
#include "people/dialogojugador.h"
#include "service/imagenremota.h"
#include "service/peticion.h"
#include "servidorprueba.h"
#include "textovisible.h"
#include "widgets/dialogo.h"
#include "widgets/tema.h"
#include "zonaprueba.h"

#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

Q_DECLARE_METATYPE(Guion)

class TestDialogoJugador : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void showStaff_titleFollowsCallerKind_data();
    void showStaff_titleFollowsCallerKind();
    void showStaff_sendsOneRequestAndShowsProgressUntilReply();
    void showStaff_errorStatus_showsExceptionText();
    void showStaff_nameWithMarkup_showsUnchanged_data();
    void showStaff_nameWithMarkup_showsUnchanged();
    void showStaff_seasonLine_underTheName_data();
    void showStaff_seasonLine_underTheName();
    void showStaff_table_hasIconRowAndOneRowPerElement_data();
    void showStaff_table_hasIconRowAndOneRowPerElement();
    void showStaff_photo_onlyForAdultsWithAddress_data();
    void showStaff_photo_onlyForAdultsWithAddress();
    void showStaff_smallWindow_photoBoxNarrowsWithoutSideScroll();
    void showStaff_failedPhoto_leavesBoxEmpty_data();
    void showStaff_failedPhoto_leavesBoxEmpty();
    void showStaff_missingMembers_showNoDataMessage_data();
    void showStaff_missingMembers_showNoDataMessage();
    void showStaff_closedBeforeReply_dropsResult();
    void showStaff_closedDuringPhotoLoad_dropsPhoto();
    void showStaff_photo_followsTheClock_data();
    void showStaff_photo_followsTheClock();

private:
    Dialogo *abre(const QString &id = QStringLiteral("77"), bool esJugador = true);
    template <typename T> T *espera(const char *nombre);

    std::unique_ptr<ServidorPrueba> _servidor;
    std::unique_ptr<QWidget> _ventana;
    // Owned by _ventana, so it is valid only from init() until cleanup().
    QPushButton *_botonPagina = nullptr;
};

namespace {

// Counts from the real date, not from reloj. Callers pass 30 or 16, far enough from 18 that leap
// days cannot tip a row to the other side.
QString haceAnios(int anios) {
    return QDate::currentDate().addYears(-anios).toString(Qt::ISODate);
}

// The double space and the full stop in the name are there for the clean-up to remove. Two rows
// read 10, 3, 0, 0 and 11, 4, 0, 1, so a swapped row or column shows up. With no rows the list is
// present but empty, which is not the same as a missing one.
QByteArray persona(const QString &fecha, const QString &urlFoto, int filas) {
    QJsonObject datos{{"nombre", "Lucía  Fdez. Ortega"}, {"fecha_nacimiento", fecha}};
    // An empty address leaves the member out altogether rather than sending an empty text.
    if (!urlFoto.isEmpty())
        datos.insert(u"url_foto", urlFoto);
    QJsonArray estadisticas;
    for (int i = 0; i < filas; ++i)
        estadisticas.append(QJsonObject{{"goles", QString::number(10 + i)},
                                        {"amarillas", QString::number(3 + i)},
                                        {"dobles_amarillas", "0"},
                                        {"rojas", QString::number(i)}});
    datos.insert(u"estadisticas", estadisticas);
    return QJsonDocument(QJsonObject{{"datos", datos}}).toJson(QJsonDocument::Compact);
}

QByteArray png(QSize tamano) {
    QImage imagen(tamano, QImage::Format_RGB32);
    imagen.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "PNG");
    return bytes;
}

// Claims to be a PNG whatever the bytes are, so a reply that is no image is not given away by its
// content type.
Guion imagen(const QByteArray &bytes, int estado = 200) {
    Guion g = Guion::estadoHttp(estado, bytes);
    g.contentType = "image/png";
    return g;
}

} // namespace

void TestDialogoJugador::initTestCase() {
    aplicaTema(*qApp);
}

void TestDialogoJugador::init() {
    // Both limits stay under the five seconds that qWaitFor and the QTRY macros wait by default,
    // so a request that runs out of time still ends inside the wait.
    fijaTiempoMaximoMs(1500);
    fijaTiempoMaximoImagenMs(1500);
    _servidor = std::make_unique<ServidorPrueba>();
    fijaDireccionDatos(_servidor->url(QStringLiteral("/federacion")));
    _ventana = std::make_unique<QWidget>();
    auto *columna = new QVBoxLayout(_ventana.get());
    _botonPagina = new QPushButton(QStringLiteral("Persona"), _ventana.get());
    _botonPagina->setObjectName(QStringLiteral("botonPagina"));
    columna->addWidget(_botonPagina);
    // The photo box is sized from this window: 1000 by 800 is where the 800 by 320 of the photo
    // tests comes from.
    _ventana->resize(1000, 800);
    _ventana->show();
    QVERIFY(QTest::qWaitForWindowExposed(_ventana.get()));
    _ventana->activateWindow();
    _botonPagina->setFocus();
}

void TestDialogoJugador::cleanup() {
    // The window goes first and takes an open dialog with it, so the dialog is gone before the
    // server it loads from.
    _ventana.reset();
    _servidor.reset();
}

// Looks the dialog up without waiting, so showStaff must have created it inside the window by the
// time it returns. Gives null if it has not.
Dialogo *TestDialogoJugador::abre(const QString &id, bool esJugador) {
    showStaff(_botonPagina, id, esJugador);
    return _ventana->findChild<Dialogo *>();
}

// The first child of the open dialog with that name, once the load has put it there.
template <typename T> T *TestDialogoJugador::espera(const char *nombre) {
    // qWaitFor runs the event loop between lookups, so the reply can arrive and the card be built
    // meanwhile. A child counts as soon as it exists, even if still hidden, so visibility has to
    // be waited for separately.
    T *hijo = nullptr;
    const bool hallado = QTest::qWaitFor([&] {
        hijo = _ventana->findChild<T *>(QString::fromLatin1(nombre));
        return hijo != nullptr;
    });
    return hallado ? hijo : nullptr;
}

void TestDialogoJugador::showStaff_titleFollowsCallerKind_data() {
    QTest::addColumn<bool>("esJugador");
    QTest::addColumn<QString>("titulo");
    QTest::newRow("player, scorer, line-up entry, substitution") << true << "Jugador";
    QTest::newRow("staff member, match entry with shirt number 0") << false << "Técnico";
}

void TestDialogoJugador::showStaff_titleFollowsCallerKind() {
    QFETCH(bool, esJugador);
    QFETCH(QString, titulo);
    _servidor->guion("/federacion/player2", Guion::estadoHttp(500, persona("1990-01-01", {}, 1)));
    Dialogo *dialogo = abre(QStringLiteral("5"), esJugador);
    QVERIFY(dialogo);
    // Read without waiting: the title depends on the flag alone and must be there before the
    // reply.
    QCOMPARE(dialogo->findChild<QLabel *>(QStringLiteral("tituloDialogo"))->text(), titulo);
    QCOMPARE(dialogo->accessibleName(), titulo);
    // The title and "OK" stay when the load fails.
    QLabel *error = espera<QLabel>("textoError");
    QTRY_VERIFY(error->isVisible());
    QCOMPARE(dialogo->findChild<QLabel *>(QStringLiteral("tituloDialogo"))->text(), titulo);
    QVERIFY(dialogo->botonOk()->isVisible());
}

void TestDialogoJugador::showStaff_sendsOneRequestAndShowsProgressUntilReply() {
    Guion g = Guion::json(persona("1990-01-01", {}, 1));
    g.retener = true;
    _servidor->guion("/federacion/player2", g);
    Dialogo *dialogo = abre(QStringLiteral("48213"));
    QVERIFY(dialogo);
    QVERIFY(dialogo->isVisible());
    // The request must have reached the server before libera(0) can refer to it.
    QTRY_COMPARE(_servidor->peticiones().size(), 1);
    QCOMPARE(_servidor->peticiones().first().cuerpo, QByteArray("param_id_jugador=48213"));
    QVERIFY(dialogo->findChild<QWidget *>(QStringLiteral("indicadorProgreso"))->isVisible());

    _servidor->libera(0);
    QVERIFY(espera<QTableView>("tablaEstadisticas"));
    // The indicator is to be hidden, not deleted: the lookup is repeated on each try and its
    // result used directly.
    QTRY_VERIFY(!dialogo->findChild<QWidget *>(QStringLiteral("indicadorProgreso"))->isVisible());
    QCOMPARE(espera<QLabel>("nombreJugador")->text(), u"Lucía Fdez Ortega"_qs);
    // The person is an adult, but the record has no photo address, so no second request follows.
    QCOMPARE(_servidor->peticiones().size(), 1);
}

void TestDialogoJugador::showStaff_errorStatus_showsExceptionText() {
    _servidor->guion("/federacion/player2", Guion::estadoHttp(404, persona("1990-01-01", {}, 1)));
    abre();
    QLabel *error = espera<QLabel>("textoError");
    QVERIFY(error);
    QTRY_COMPARE(error->text(), u"Exception: Servidor de datos del equipo no disponible"_qs);
    QVERIFY(error->isVisible());
    QVERIFY(!_ventana->findChild<QTableView *>());
}

// A QLabel left to guess its format takes such names for rich text and swallows the tags. The name
// comes from the service, so it has to appear character by character.
void TestDialogoJugador::showStaff_nameWithMarkup_showsUnchanged_data() {
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("visible");
    QTest::newRow("bold") << "<b>Sur</b>"
                          << "<b>Sur</b>";
    QTest::newRow("image") << "<img src=x>Norte"
                           << "<img src=x>Norte";
    QTest::newRow("markup once clean-up decodes it") << "&lt;b&gt;Sur&lt;/b&gt;"
                                                     << "<b>Sur</b>";
    // Two levels of escaping are removed and the third stays as text, so the reader sees an entity
    // and not a less-than sign.
    QTest::newRow("escaped less-than") << "A &amp;amp;lt; B"
                                       << "A &lt; B";
}

void TestDialogoJugador::showStaff_nameWithMarkup_showsUnchanged() {
    QFETCH(QString, nombre);
    QFETCH(QString, visible);
    const QJsonObject datos{
        {"nombre", nombre}, {"fecha_nacimiento", "1990-01-01"}, {"estadisticas", QJsonArray{}}};
    _servidor->guion("/federacion/player2",
                     Guion::json(QJsonDocument(QJsonObject{{"datos", datos}}).toJson()));
    abre();
    QLabel *etiqueta = espera<QLabel>("nombreJugador");
    QVERIFY(etiqueta);
    QCOMPARE(textoVisible(etiqueta), visible);
}

// Opened from the season figures, the card says them under the name, also when the service
// has no data of the person.
void TestDialogoJugador::showStaff_seasonLine_underTheName_data() {
    QTest::addColumn<QJsonObject>("datos");
    QTest::newRow("with data") << QJsonObject{
        {"nombre", "Eva Gil"}, {"fecha_nacimiento", "1990-01-01"}, {"estadisticas", QJsonArray{}}};
    // With no birth date and no list the card cannot be built, yet the name is known and the line
    // still goes under it.
    QTest::newRow("without data") << QJsonObject{{"nombre", "Eva Gil"}};
}

void TestDialogoJugador::showStaff_seasonLine_underTheName() {
    QFETCH(QJsonObject, datos);
    _servidor->guion("/federacion/player2",
                     Guion::json(QJsonDocument(QJsonObject{{"datos", datos}}).toJson()));
    const QString linea = u"Temporada 2026-27: 14 partidos, 1.020 minutos, 3 goles"_qs;
    showStaff(_botonPagina, u"9"_qs, true, linea);
    QLabel *temporada = espera<QLabel>("temporada");
    QVERIFY(temporada);
    QCOMPARE(temporada->text(), linea);
    QCOMPARE(temporada->textFormat(), Qt::PlainText);
    QLabel *nombre = _ventana->findChild<QLabel *>(QStringLiteral("nombreJugador"));
    QVERIFY(nombre);
    // geometry() is relative to the parent, so this comparison holds only while both labels share
    // one.
    QVERIFY(nombre->geometry().bottom() <= temporada->geometry().top());
}

void TestDialogoJugador::showStaff_table_hasIconRowAndOneRowPerElement_data() {
    QTest::addColumn<int>("filas");
    // An empty list is still a complete card: a table with the icon row, not the no-data message.
    QTest::newRow("empty list: icons only") << 0;
    QTest::newRow("one row") << 1;
    QTest::newRow("two rows") << 2;
}

void TestDialogoJugador::showStaff_table_hasIconRowAndOneRowPerElement() {
    QFETCH(int, filas);
    _servidor->guion("/federacion/player2", Guion::json(persona("1990-01-01", {}, filas)));
    abre();
    QTableView *tabla = espera<QTableView>("tablaEstadisticas");
    QVERIFY(tabla);
    const QAbstractItemModel *modelo = tabla->model();
    // The icons are row 0 of the model itself, not a header view, so the first element is in row
    // 1.
    QCOMPARE(modelo->rowCount(), filas + 1);
    QCOMPARE(modelo->columnCount(), 4);
    for (int c = 0; c < 4; ++c) {
        const QPixmap icono = modelo->index(0, c).data(Qt::DecorationRole).value<QPixmap>();
        QVERIFY(!icono.isNull());
        // Measured in device independent pixels, so the 28 holds on a scaled screen too.
        QCOMPARE(qRound(icono.deviceIndependentSize().height()), 28);
        QVERIFY(!modelo->index(0, c).data(Qt::AccessibleTextRole).toString().isEmpty());
    }
    const int normal = QFontInfo(tabla->font()).pixelSize();
    for (int k = 1; k <= filas; ++k) {
        // Row k shows element k - 1 of persona(): for k = 2 that is 11, 4, 0, 1.
        const QStringList esperado{QString::number(10 + k - 1), QString::number(3 + k - 1),
                                   QStringLiteral("0"), QString::number(k - 1)};
        for (int c = 0; c < 4; ++c) {
            const QModelIndex celda = modelo->index(k, c);
            QCOMPARE(celda.data().toString(), esperado[c]);
            QCOMPARE(celda.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
            const int grande = QFontInfo(celda.data(Qt::FontRole).value<QFont>()).pixelSize();
            // Figures are 1.4 times the size of the table's font. With 14 pixels that is 19.6, so
            // 19 and 20 pass; the pixel of slack absorbs the rounding of font sizes.
            QVERIFY2(qAbs(grande - 1.4 * normal) <= 1.0,
                     qPrintable(QStringLiteral("%1 vs %2").arg(grande).arg(normal)));
        }
    }
    // Every row shows in full: the table itself never scrolls.
    int alto = 0;
    for (int k = 0; k <= filas; ++k)
        alto += tabla->rowHeight(k);
    QVERIFY(tabla->height() >= alto);
}

void TestDialogoJugador::showStaff_photo_onlyForAdultsWithAddress_data() {
    QTest::addColumn<QString>("fecha");
    QTest::addColumn<bool>("conUrl");
    QTest::addColumn<bool>("foto");
    QTest::newRow("adult with url") << haceAnios(30) << true << true;
    QTest::newRow("minor with url") << haceAnios(16) << true << false;
    QTest::newRow("adult without url") << haceAnios(30) << false << false;
}

void TestDialogoJugador::showStaff_photo_onlyForAdultsWithAddress() {
    QFETCH(QString, fecha);
    QFETCH(bool, conUrl);
    QFETCH(bool, foto);
    const QString url = conUrl ? _servidor->url(QStringLiteral("/fotos/9.png")) : QString();
    _servidor->guion("/federacion/player2", Guion::json(persona(fecha, url, 1)));
    _servidor->guion("/fotos/9.png", imagen(png({600, 900})));
    abre();
    // Once the table is there the card has been built, so a missing photo box is final and needs
    // no wait.
    QVERIFY(espera<QTableView>("tablaEstadisticas"));
    QLabel *caja = _ventana->findChild<QLabel *>(QStringLiteral("fotoJugador"));
    QCOMPARE(caja != nullptr, foto);
    if (!foto) {
        // Time for an unwanted photo request to reach the server before the list is read.
        QTest::qWait(100);
        QCOMPARE(_servidor->rutas(), QList<QByteArray>{"/federacion/player2"});
        return;
    }
    // 0.8 of the window wide, 0.4 high; the portrait image fits its height, uncropped.
    QCOMPARE(caja->size(), QSize(800, 320));
    QTRY_VERIFY(!caja->pixmap().isNull());
    const QSizeF mostrada = caja->pixmap().deviceIndependentSize();
    // 600 by 900 scaled by 320 / 900 gives 213.3 by 320.
    QCOMPARE(qRound(mostrada.height()), 320);
    QCOMPARE(qRound(mostrada.width()), 213);
    QCOMPARE(_servidor->peticiones().last().metodo, QByteArray("GET"));
}

void TestDialogoJugador::showStaff_smallWindow_photoBoxNarrowsWithoutSideScroll() {
    // Resized before opening: the box takes its height from the window, 0.4 of 420 being 168.
    _ventana->resize(480, 420);
    _servidor->guion("/federacion/player2",
                     Guion::json(persona(haceAnios(30), _servidor->url("/fotos/9.png"), 2)));
    // Three times as wide as high, so the width is what limits it: even 384 wide, 0.8 of the
    // window, it would be only 128 high in a box of 168.
    _servidor->guion("/fotos/9.png", imagen(png({900, 300})));
    abre();
    QLabel *caja = espera<QLabel>("fotoJugador");
    QVERIFY(caja);
    auto *tarjeta = _ventana->findChild<QScrollArea *>(QStringLiteral("tarjetaJugador"));
    QVERIFY(tarjeta);
    QTRY_VERIFY(!caja->pixmap().isNull());
    QCOMPARE(caja->height(), 168);
    QVERIFY(caja->width() <= tarjeta->viewport()->width());
    QVERIFY(!tarjeta->horizontalScrollBar()->isVisible());
    // The landscape image is fitted again to the narrower box, uncropped.
    QCOMPARE(qRound(caja->pixmap().deviceIndependentSize().width()), caja->width());
}

void TestDialogoJugador::showStaff_failedPhoto_leavesBoxEmpty_data() {
    QTest::addColumn<Guion>("guion");
    QTest::newRow("404") << imagen(png({10, 10}), 404);
    QTest::newRow("not an image") << imagen("<html>no</html>");
    // The PNG signature and header chunk take 33 bytes, so the size can still be read and only
    // what follows is cut short.
    QTest::newRow("truncated image") << imagen(png({300, 300}).left(60));
}

void TestDialogoJugador::showStaff_failedPhoto_leavesBoxEmpty() {
    QFETCH(Guion, guion);
    _servidor->guion("/federacion/player2",
                     Guion::json(persona(haceAnios(30), _servidor->url("/fotos/9.png"), 1)));
    _servidor->guion("/fotos/9.png", guion);
    abre();
    QLabel *caja = espera<QLabel>("fotoJugador");
    QVERIFY(caja);
    QTRY_COMPARE(_servidor->peticiones().size(), 2);
    // The pixmap is also null before the reply is handled, so checking at once would prove
    // nothing.
    QTest::qWait(100);
    QVERIFY(caja->pixmap().isNull());
    QCOMPARE(caja->size(), QSize(800, 320));
    QVERIFY(_ventana->findChild<QTableView *>(QStringLiteral("tablaEstadisticas")));
}

void TestDialogoJugador::showStaff_missingMembers_showNoDataMessage_data() {
    QTest::addColumn<QByteArray>("cuerpo");
    QTest::addColumn<QString>("nombre");
    QTest::newRow("no estadisticas")
        << QByteArray(R"({"datos":{"nombre":"Ana","fecha_nacimiento":"1990-01-01"}})") << "Ana";
    QTest::newRow("estadisticas not a list")
        << QByteArray(
               R"({"datos":{"nombre":"Ana","fecha_nacimiento":"1990-01-01","estadisticas":"7"}})")
        << "Ana";
    QTest::newRow("no fecha_nacimiento")
        << QByteArray(R"({"datos":{"nombre":"Ana","estadisticas":[]}})") << "Ana";
    QTest::newRow("undecodable: empty map") << QByteArray("<html>") << QString();
}

void TestDialogoJugador::showStaff_missingMembers_showNoDataMessage() {
    QFETCH(QByteArray, cuerpo);
    QFETCH(QString, nombre);
    _servidor->guion("/federacion/player2", Guion::json(cuerpo));
    abre();
    QLabel *aviso = espera<QLabel>("sinDatos");
    QVERIFY(aviso);
    QTRY_VERIFY(aviso->isVisible());
    QCOMPARE(aviso->text(), u"No hay datos de esta persona."_qs);
    QLabel *etiqueta = _ventana->findChild<QLabel *>(QStringLiteral("nombreJugador"));
    QCOMPARE(etiqueta ? etiqueta->text() : QString(), nombre);
    QVERIFY(!_ventana->findChild<QTableView *>());
    QVERIFY(!_ventana->findChild<QLabel *>(QStringLiteral("fotoJugador")));
}

void TestDialogoJugador::showStaff_closedBeforeReply_dropsResult() {
    // An adult with a photo address: if the late reply were used, it would show as a second
    // request.
    Guion g = Guion::json(persona(haceAnios(30), _servidor->url("/fotos/9.png"), 2));
    g.retener = true;
    _servidor->guion("/federacion/player2", g);
    // QPointer turns null when the dialog is destroyed, which is how the test knows it is really
    // gone and not just hidden.
    QPointer<Dialogo> dialogo = abre();
    // Closing before the request arrives would leave libera(0) with nothing to release.
    QTRY_COMPARE(_servidor->peticiones().size(), 1);
    QTest::mouseClick(dialogo->botonOk(), Qt::LeftButton);
    QTRY_VERIFY(dialogo.isNull());

    // The reply arrives after the dialog is gone: nothing is built, nothing is fetched.
    _servidor->libera(0);
    // There is no event to wait for when nothing should happen, so the loop runs for a while
    // before the checks.
    QTest::qWait(300);
    QVERIFY(!_ventana->findChild<QTableView *>());
    QCOMPARE(_servidor->peticiones().size(), 1);
    QVERIFY(_botonPagina->isEnabled());
}

void TestDialogoJugador::showStaff_closedDuringPhotoLoad_dropsPhoto() {
    _servidor->guion("/federacion/player2",
                     Guion::json(persona(haceAnios(30), _servidor->url("/fotos/9.png"), 1)));
    // Only the photo is held, so the person has already been answered when the dialog closes.
    Guion foto = imagen(png({200, 300}));
    foto.retener = true;
    _servidor->guion("/fotos/9.png", foto);
    QPointer<Dialogo> dialogo = abre();
    QTRY_COMPARE(_servidor->peticiones().size(), 2);
    QTest::keyClick(dialogo->botonOk(), Qt::Key_Escape);
    QTRY_VERIFY(dialogo.isNull());
    // Index 1 is the photo; the person's request was 0.
    _servidor->libera(1);
    QTest::qWait(300);
    QVERIFY(!_ventana->findChild<QLabel *>(QStringLiteral("fotoJugador")));
}

void TestDialogoJugador::showStaff_photo_followsTheClock_data() {
    QTest::addColumn<int>("segundos"); // from the instant 6575 whole days after local midnight
    QTest::addColumn<bool>("foto");
    // Born in summer time, 18 years counted in winter time: under Madrid's clock (this test also
    // runs under it) the turn comes at 23:00 on 27 October 2019.
    QTest::newRow("a minute before the turn") << -60 << false;
    QTest::newRow("a minute after the turn") << 60 << true;
}

void TestDialogoJugador::showStaff_photo_followsTheClock() {
    EXIGE_ZONA_VIGENTE();
    QFETCH(int, segundos);
    QFETCH(bool, foto);
    const QDateTime medianoche(QDate(2001, 10, 27), QTime(0, 0));
    // 18 years of 365.25 days are 6574.5 days, so 6575 is the first whole count that is enough.
    // addSecs adds elapsed time, not calendar days, which is why the clock reads an hour less
    // after a change to winter time.
    reloj::fija(medianoche.addSecs(6575LL * 24 * 3600 + segundos));
    // A failed check returns from the function at once, so a guard releases the clock; otherwise
    // the fixed time would last into the tests that follow.
    const auto suelta = qScopeGuard([] { reloj::fija({}); });
    _servidor->guion("/federacion/player2",
                     Guion::json(persona(u"2001-10-27"_qs, _servidor->url("/fotos/9.png"), 1)));
    _servidor->guion("/fotos/9.png", imagen(png({200, 300})));
    abre();
    QVERIFY(espera<QTableView>("tablaEstadisticas"));
    QCOMPARE(_ventana->findChild<QLabel *>(QStringLiteral("fotoJugador")) != nullptr, foto);
    if (foto)
        QTRY_COMPARE(_servidor->peticiones().size(), 2);
}

// With widgets in use this creates a QApplication, which qApp in initTestCase() relies on. The
// .moc include is needed because a class with Q_OBJECT is defined in a source file.
QTEST_MAIN(TestDialogoJugador)
#include "test_dialogojugador.moc"
