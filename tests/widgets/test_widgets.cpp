/*
 * Exercises the shared widgets and their helpers in real windows: the view that follows loads, the
 * wrapping label, the cards, the dialog, the flow layout, image decoding and the texts about the
 * age of the data. init() gives each test a new window with one focused button, and cleanup()
 * destroys it, so tests on focus and painting start from the same state. Loads are imitated by
 * coroutines that return or throw after a chosen wait, which lets a later load finish before an
 * earlier one.
 */
#include "core/errores.h"
#include "widgets/avisodatos.h"
#include "widgets/botonicono.h"
#include "widgets/dialogo.h"
#include "widgets/disposicionfluida.h"
#include "widgets/etiquetaajustada.h"
#include "widgets/imagen.h"
#include "widgets/tarjetapulsable.h"
#include "widgets/tema.h"
#include "widgets/vistafutura.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QVBoxLayout>
#include <QtEndian>

#include <QCoroTimer>

using namespace std::chrono_literals;

namespace {

// A load that succeeds after the given wait. Its arguments are taken by value because the
// coroutine outlives the call that starts it, and a reference could dangle once it is suspended.
QCoro::Task<int> tras(std::chrono::milliseconds espera, int valor) {
    co_await QCoro::sleepFor(espera);
    co_return valor;
}

// The failing counterpart of tras(). What is thrown has the type ErrorCarga, whichever kind of
// error the caller passed in.
QCoro::Task<int> fallaTras(std::chrono::milliseconds espera, ErrorCarga error) {
    co_await QCoro::sleepFor(espera);
    throw error;
}

QByteArray png(QSize tamano) {
    QImage imagen(tamano, QImage::Format_RGB32);
    imagen.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer writes straight into the byte array, and it has to be open before the image is
    // saved into it.
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "PNG");
    return bytes;
}

// The CRC of a PNG chunk, over its type and data.
quint32 crcPng(QByteArrayView bytes) {
    // A bitwise CRC-32: it starts with all bits set and is inverted at the end, as PNG requires.
    quint32 crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        // The cast matters where char is signed: a byte above 127 would be widened as a negative
        // number and disturb the upper 24 bits.
        crc ^= static_cast<unsigned char>(c);
        // One round per bit. When the lowest bit is 1, 0u - 1u gives a mask of all ones and the
        // polynomial is applied; when it is 0, the mask is 0 and only the shift remains.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

} // namespace

class TestWidgets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void vistaFutura_showsOnlyNewestLoad();
    void vistaFutura_newestErrorReplacesData();
    void vistaFutura_staleErrorIsIgnored();
    void vistaFutura_retryOfferedBeforeOrAfterAFailure_data();
    void vistaFutura_retryOfferedBeforeOrAfterAFailure();
    void etiquetaAjustada_measuresAsALabel_data();
    void etiquetaAjustada_measuresAsALabel();
    void tema_isDarkWhateverTheDesktop();
    void paneles_paintTheirState_data();
    void paneles_paintTheirState();
    void dialogo_closes_data();
    void dialogo_closes();
    void dialogo_blocksPageAndReturnsFocus();
    void decodificaImagen_refusesHugeImages();
    void disposicionFluida_wrapsItemsAndWideText_data();
    void disposicionFluida_wrapsItemsAndWideText();
    void dibujoAjustado_smallestThatFills_data();
    void dibujoAjustado_smallestThatFills();
    void iconoRecargar_isTheStylesIcon_data();
    void iconoRecargar_isTheStylesIcon();
    void textoEdadDatos_saysDayAndCause_data();
    void textoEdadDatos_saysDayAndCause();
    void reintentos_cadaMinutoYLuegoCadaDiez_data();
    void reintentos_cadaMinutoYLuegoCadaDiez();
    void trasFallo_losDatosGuardadosQuedanConSuMotivo();

private:
    Dialogo *abreDialogo();

    // Owns the page of the current test, including the widgets parented to it.
    std::unique_ptr<QWidget> _ventana;
    // Belongs to _ventana, so it is valid only between init() and cleanup().
    QPushButton *_botonPagina = nullptr;
};

void TestWidgets::initTestCase() {
    aplicaTema(*qApp);
}

void TestWidgets::init() {
    _ventana = std::make_unique<QWidget>();
    auto *columna = new QVBoxLayout(_ventana.get());
    _botonPagina = new QPushButton(QStringLiteral("Página"), _ventana.get());
    columna->addWidget(_botonPagina);
    _ventana->resize(1000, 800);
    _ventana->show();
    QVERIFY(QTest::qWaitForWindowExposed(_ventana.get()));
    // A widget gets the keyboard focus only in an active window, so the window is shown and
    // activated before its button asks for it.
    _ventana->activateWindow();
    _botonPagina->setFocus();
}

void TestWidgets::cleanup() {
    // Deletes the window with its children, such as the panels a test adds to it, so nothing
    // carries over to the next test.
    _ventana.reset();
}

// A dialog with a plain content: two buttons, so that Tab has somewhere to go.
Dialogo *TestWidgets::abreDialogo() {
    auto *contenido = new QWidget;
    auto *columna = new QVBoxLayout(contenido);
    columna->addWidget(new QLabel(QStringLiteral("Contenido"), contenido));
    columna->addWidget(new QPushButton(QStringLiteral("Uno"), contenido));
    columna->addWidget(new QPushButton(QStringLiteral("Dos"), contenido));
    // The title given here is what dialogo_closes() later reads as the accessible name.
    auto *dialogo = new Dialogo(_botonPagina, QStringLiteral("Información"), contenido);
    dialogo->abre();
    // Callers keep this in a QPointer, because closing the dialog deletes it and a plain pointer
    // would be left dangling.
    return dialogo;
}

void TestWidgets::vistaFutura_showsOnlyNewestLoad() {
    VistaFutura vista;
    auto *datos = new QLabel;
    vista.fijaDatos(datos);
    QList<int> vistos;
    // The older load ends at 150 ms and the newer at 20 ms, so the older result arrives last and
    // must be dropped.
    vista.sigue(tras(150ms, 1), [&](int v) { vistos << v; });
    vista.sigue(tras(20ms, 2), [&](int v) {
        vistos << v;
        vista.muestraDatos();
    });
    // Nothing has finished yet, as no event loop has run since the loads began.
    QCOMPARE(vista.currentIndex(), 0); // loading
    QTRY_COMPARE(vistos, QList<int>{2});
    // Waits past the 150 ms of the first load; without this the test would end before a late
    // result could do harm.
    QTest::qWait(250);
    QCOMPARE(vistos, QList<int>{2});
    QCOMPARE(vista.currentWidget(), datos);
}

void TestWidgets::vistaFutura_newestErrorReplacesData() {
    VistaFutura vista;
    // Puts the data page on view first, so the failure has something to replace.
    vista.muestraDatos();
    vista.sigue(fallaTras(10ms, Excepcion(QStringLiteral("Servidor de datos del equipo no "
                                                         "disponible"))),
                [](int) { QFAIL("no data expected"); });
    // The text shown has a prefix before the message that was passed in.
    QTRY_COMPARE(vista.textoError(), u"Exception: Servidor de datos del equipo no disponible"_qs);
    QVERIFY(vista.muestraFallo());
    // The label must be inside the page on view; merely existing somewhere in the widget would not
    // show it to the user.
    QVERIFY(vista.currentWidget()->isAncestorOf(vista.findChild<QLabel *>(u"textoError"_qs)));
}

void TestWidgets::vistaFutura_staleErrorIsIgnored() {
    VistaFutura vista;
    int completados = 0;
    // Fails at 100 ms, when the load started after it has been complete since 10 ms.
    vista.sigue(fallaTras(100ms, ErrorRed(QStringLiteral("tarde"))), [](int) {});
    vista.sigue(tras(10ms, 7), [&](int) { ++completados; });
    QTRY_COMPARE(completados, 1);
    // Runs beyond the 100 ms failure, so an old error that was not ignored would have set the text
    // by now.
    QTest::qWait(200);
    QVERIFY(vista.textoError().isEmpty());
}

// The retry may be offered before or after the failure appears, and both orders must end with one
// working button.
void TestWidgets::vistaFutura_retryOfferedBeforeOrAfterAFailure_data() {
    QTest::addColumn<bool>("antes");
    QTest::newRow("offered before the failure view is built") << true;
    QTest::newRow("offered once it is on screen") << false;
}

void TestWidgets::vistaFutura_retryOfferedBeforeOrAfterAFailure() {
    QFETCH(bool, antes);
    VistaFutura vista;
    vista.resize(400, 300);
    vista.show();
    if (antes)
        vista.ofreceReintento();
    vista.muestraError(QStringLiteral("Conexión rechazada"));
    // In the first data row this is the second offer, so the single button found below also shows
    // that repeating the call adds no other.
    vista.ofreceReintento();
    const QList<QPushButton *> botones =
        vista.findChildren<QPushButton *>(QStringLiteral("botonReintentarCarga"));
    QCOMPARE(botones.size(), 1);
    // isVisible() needs the whole chain of parents on screen, which is why the view is shown
    // above.
    QVERIFY(botones.first()->isVisible());
    int pedidos = 0;
    connect(&vista, &VistaFutura::reintentar, this, [&] { ++pedidos; });
    QTest::mouseClick(botones.first(), Qt::LeftButton);
    QCOMPARE(pedidos, 1);
}

void TestWidgets::etiquetaAjustada_measuresAsALabel_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("escala");
    QTest::addColumn<Qt::Alignment>("alineacion");
    // The alignment is wrapped in its flags type because a test column accepts only values of its
    // declared type, and the bare enumerator has another.
    QTest::newRow("short name") << u"Juvenil A"_qs << 1.15 << Qt::Alignment(Qt::AlignLeft);
    QTest::newRow("competition that wraps")
        << u"Liga Regional Preferente de Fútbol Base · Grupo 2 · Segunda fase"_qs << 1.0
        << Qt::Alignment(Qt::AlignLeft);
    QTest::newRow("one long word")
        << u"Supercalifragilisticoespialidoso"_qs << 1.0 << Qt::Alignment(Qt::AlignLeft);
    QTest::newRow("heading, centred")
        << u"Todos los equipos del club"_qs << 1.4 << Qt::Alignment(Qt::AlignCenter);
    QTest::newRow("empty") << QString() << 1.0 << Qt::Alignment(Qt::AlignLeft);
    QTest::newRow("a line break") << u"Juvenil A\nSegunda Regional - Grupo 7"_qs << 1.0
                                  << Qt::Alignment(Qt::AlignLeft);
}

// The same heights as a plain word-wrapped label, asked twice, and again after its text, font and
// margins have changed: a height kept from before a change would clip the new text.
void TestWidgets::etiquetaAjustada_measuresAsALabel() {
    QFETCH(QString, texto);
    QFETCH(double, escala);
    QFETCH(Qt::Alignment, alineacion);
    // The reference is told to wrap and to use plain text, while this label gets neither call: it
    // must behave that way from the start.
    EtiquetaAjustada etiqueta(texto);
    QLabel referencia(texto);
    referencia.setTextFormat(Qt::PlainText);
    referencia.setWordWrap(true);
    // Both labels get the same changes in one loop; the cast gives the list a common element type.
    for (QLabel *l : {static_cast<QLabel *>(&etiqueta), &referencia}) {
        l->setAlignment(alineacion);
        escalaTexto(l, escala);
    }
    const auto comprueba = [&] {
        // 120 and 0 come again after other widths, so a height remembered for the wrong width
        // would be returned here and differ from the reference.
        for (int ancho : {0, 40, 120, 300, 2000, 120, 0})
            QCOMPARE(etiqueta.heightForWidth(ancho), referencia.heightForWidth(ancho));
        QCOMPARE(etiqueta.sizeHint(), referencia.sizeHint());
    };
    comprueba();
    // Text, font and margins change one at a time with a comparison after each, so a failure
    // points at the change that was not noticed.
    for (QLabel *l : {static_cast<QLabel *>(&etiqueta), &referencia})
        l->setText(texto + QStringLiteral(" y otra línea más larga que la primera"));
    comprueba();
    for (QLabel *l : {static_cast<QLabel *>(&etiqueta), &referencia})
        escalaTexto(l, 2.0);
    comprueba();
    for (QLabel *l : {static_cast<QLabel *>(&etiqueta), &referencia})
        l->setContentsMargins(10, 4, 10, 4);
    comprueba();
}

void TestWidgets::tema_isDarkWhateverTheDesktop() {
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    // A light desktop is imitated by setting a white palette on the application before the theme
    // is applied over it.
    QPalette claro;
    claro.setColor(QPalette::Window, Qt::white);
    claro.setColor(QPalette::WindowText, Qt::black);
    app->setPalette(claro);
    aplicaTema(*app);
    const QPalette p = QApplication::palette();
    // Lightness runs from 0 to 255, so the two limits ask for a dark window with light text and do
    // not tie the test to exact shades.
    QVERIFY(p.color(QPalette::Window).lightness() < 80);
    QVERIFY(p.color(QPalette::WindowText).lightness() > 200);
    QCOMPARE(p.color(QPalette::Highlight).rgba(), 0xFFFFEB3Bu);
    QCOMPARE(colorResaltado.rgba(), 0xFFFFEB3Bu);
    QCOMPARE(sectionStyle().tamano, 24);
    QCOMPARE(sectionParStyle().tamano, 18);
    QCOMPARE(subsectionParStyle().tamano, 0);
}

// Cards, panels and the icon button paint their own look: the fill, lighter under the pointer, and
// the yellow focus ring in the room kept at their edge.
void TestWidgets::paneles_paintTheirState_data() {
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<bool>("encima");
    QTest::addColumn<bool>("foco");
    QTest::addColumn<QRgb>("centro"); // 0: not checked
    QTest::addColumn<QRgb>("borde");  // one pixel in from the left edge, half way down
    QTest::addColumn<int>("margen");

    // Opaque colours written as alpha, red, green, blue. The "Encima" ones are the lighter fills
    // used under the pointer.
    const QRgb tarjeta = 0xFF424242, tarjetaEncima = 0xFF4A4A4A, interior = 0xFF575757,
               interiorEncima = 0xFF616161, anillo = colorResaltado.rgb();
    // At rest the edge has the fill's own colour: the 2 pixels of margin are painted like the rest
    // until the focus ring takes them.
    QTest::newRow("card at rest") << "tarjeta" << false << false << tarjeta << tarjeta << 2;
    QTest::newRow("card under the pointer")
        << "tarjeta" << true << false << tarjetaEncima << tarjetaEncima << 2;
    QTest::newRow("card with the focus") << "tarjeta" << false << true << tarjeta << anillo << 2;
    QTest::newRow("inner card at rest")
        << "interior" << false << false << interior << interior << 2;
    QTest::newRow("inner card under the pointer")
        << "interior" << true << false << interiorEncima << interiorEncima << 2;
    // Pointer and focus together: the centre shows the lighter fill while the edge shows the ring,
    // so neither state hides the other.
    QTest::newRow("inner card with the focus")
        << "interior" << true << true << interiorEncima << anillo << 2;
    QTest::newRow("plain panel") << "panel" << false << false << tarjeta << tarjeta << 0;
    QTest::newRow("plain inner cell") << "celda" << false << false << interior << interior << 2;
    // The centre of this button is left unchecked; only the ring at its edge and its margins are
    // compared.
    QTest::newRow("icon button with the focus")
        << "icono" << false << true << QRgb(0) << anillo << 0;
}

void TestWidgets::paneles_paintTheirState() {
    QFETCH(QString, tipo);
    QFETCH(bool, encima);
    QFETCH(bool, foco);
    QFETCH(QRgb, centro);
    QFETCH(QRgb, borde);
    QFETCH(int, margen);

    QWidget *w = nullptr;
    if (tipo == u"tarjeta" || tipo == u"interior") {
        w = new TarjetaPulsable(_ventana.get());
        if (tipo == u"interior")
            ponRol(w, Rol::Interior);
    } else if (tipo == u"icono") {
        w = new BotonIcono(_ventana.get());
    } else {
        w = new QFrame(_ventana.get());
        // The panels that can't be pressed are plain frames, so here the look comes from the role
        // alone.
        ponRol(w, tipo == u"celda" ? Rol::Interior : Rol::Tarjeta);
    }
    _ventana->layout()->addWidget(w);
    // Gives the widget enough area for the pixels read below to fall where the table says.
    w->setMinimumSize(60, 40);
    w->show();
    // The attribute is set by hand, so the result does not depend on where the real pointer
    // happens to be.
    if (encima)
        w->setAttribute(Qt::WA_UnderMouse);
    if (foco) {
        w->setFocus();
        // init() left the focus on the page's button, and moving it may take a few turns of the
        // event loop.
        QTRY_VERIFY(w->hasFocus());
    }
    const QImage imagen = w->grab().toImage();
    // Half way down, the left edge is straight, clear of the corners.
    const int medio = imagen.height() / 2;
    if (centro)
        QCOMPARE(QColor(imagen.pixel(imagen.width() / 2, medio)), QColor(centro));
    // Column 1 is the second pixel from the left, which lies within a margin of 2.
    QCOMPARE(QColor(imagen.pixel(1, medio)), QColor(borde));
    QCOMPARE(w->contentsMargins(), QMargins(margen, margen, margen, margen));
}

// Says which gestures must close the dialog; the last two, which touch the panel, must leave it
// open.
void TestWidgets::dialogo_closes_data() {
    QTest::addColumn<QString>("gesto");
    QTest::addColumn<bool>("cierra");
    QTest::newRow("OK") << "ok" << true;
    QTest::newRow("Enter on OK") << "enter" << true;
    QTest::newRow("Escape") << "escape" << true;
    QTest::newRow("click outside") << "fuera" << true;
    QTest::newRow("click inside the panel") << "dentro" << false;
    QTest::newRow("drag from inside to outside") << "arrastre" << false;
}

void TestWidgets::dialogo_closes() {
    QFETCH(QString, gesto);
    QFETCH(bool, cierra);
    // Becomes null when the dialog is deleted, which is how the test sees that it has closed.
    QPointer<Dialogo> dialogo = abreDialogo();
    // The dialog covers the whole page, so a click anywhere outside its panel still lands on the
    // dialog.
    QCOMPARE(dialogo->geometry(), _ventana->rect());
    QCOMPARE(dialogo->accessibleName(), u"Información"_qs);
    // The Enter case relies on this, as its key goes to whichever widget has the focus.
    QTRY_COMPARE(QApplication::focusWidget(), dialogo->botonOk());
    const QRect panel = dialogo->panel()->geometry();
    // A point 8 pixels in from the panel's corner, in the dialog's coordinates.
    const QPoint dentro = panel.topLeft() + QPoint(8, 8);
    const QPoint fuera(5, 5);
    // Guards the test itself: a panel that grew to reach this point would turn the outside click
    // into an inside one.
    QVERIFY(!panel.contains(fuera));

    if (gesto == u"ok") {
        QTest::mouseClick(dialogo->botonOk(), Qt::LeftButton);
    } else if (gesto == u"enter") {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    } else if (gesto == u"escape") {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    } else if (gesto == u"fuera") {
        QTest::mouseClick(dialogo, Qt::LeftButton, {}, fuera);
    } else if (gesto == u"dentro") {
        // The same spot is clicked twice: first on the panel, in its own coordinates, and then on
        // the dialog, as if the panel had let the click through. Neither may close it.
        QTest::mouseClick(dialogo->panel(), Qt::LeftButton, {}, QPoint(8, 8));
        QTest::mouseClick(dialogo, Qt::LeftButton, {}, dentro);
    } else if (gesto == u"arrastre") {
        // Only the release falls outside, so the dialog must also look at where the press began.
        QTest::mousePress(dialogo, Qt::LeftButton, {}, dentro);
        QTest::mouseRelease(dialogo, Qt::LeftButton, {}, fuera);
    }
    if (cierra) {
        // Retried, because the deletion may take place on a later turn of the event loop.
        QTRY_VERIFY(dialogo.isNull());
    } else {
        // Leaves time for a wrong closing to take effect; checked at once, the dialog could still
        // look open.
        QTest::qWait(50);
        QVERIFY(!dialogo.isNull());
        QVERIFY(dialogo->isVisible());
    }
}

void TestWidgets::dialogo_blocksPageAndReturnsFocus() {
    // The focus must be on the page's button before the dialog opens, as that is where it is
    // expected to return.
    QTRY_COMPARE(QApplication::focusWidget(), _botonPagina);
    QPointer<Dialogo> dialogo = abreDialogo();
    // Disabling the page is what keeps clicks and keys from reaching it behind the dialog.
    QVERIFY(!_botonPagina->isEnabled());
    // Tab stays inside the dialog.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(dialogo->isAncestorOf(QApplication::focusWidget()));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(dialogo.isNull());
    QVERIFY(_botonPagina->isEnabled());
    // The button must be enabled again before this can hold, since a disabled widget cannot take
    // the focus.
    QCOMPARE(QApplication::focusWidget(), _botonPagina);
}

void TestWidgets::decodificaImagen_refusesHugeImages() {
    // A normal image made by the same helper must decode, so the refusals below cannot come from
    // png() itself.
    QVERIFY(!decodificaImagen(png({40, 30})).isNull());
    // A small file whose header claims 60000 × 60000 pixels is refused before decoding.
    QByteArray enorme = png({40, 30});
    const int ihdr = enorme.indexOf("IHDR");
    QVERIFY(ihdr > 0);
    // In a PNG the header chunk has its 4-byte type, then the width and then the height, each as 4
    // big-endian bytes; hence the offsets 4 and 8 from the start of the type.
    qToBigEndian<quint32>(60000, enorme.data() + ihdr + 4);
    qToBigEndian<quint32>(60000, enorme.data() + ihdr + 8);
    // The checksum covers 4 bytes of type and 13 of data, 17 in all, and is stored right after
    // them. It is recomputed so that the image is refused for its size and not for a bad checksum.
    qToBigEndian<quint32>(crcPng(QByteArrayView(enorme).sliced(ihdr, 17)),
                          enorme.data() + ihdr + 17);
    QVERIFY(decodificaImagen(enorme).isNull());
    // Empty and unreadable bytes must give a null image too.
    QVERIFY(decodificaImagen(QByteArray()).isNull());
    QVERIFY(decodificaImagen("GIF89a garbage").isNull());
}

void TestWidgets::disposicionFluida_wrapsItemsAndWideText_data() {
    QTest::addColumn<int>("ancho");
    QTest::addColumn<QList<QPoint>>("posiciones"); // x and line of: box, second box, text
    QTest::addColumn<bool>("textoEnVariasLineas");
    // Two boxes of 40 and a text that needs about 280 on one line (its size hint is narrower,
    // of several lines).
    QTest::newRow("all on one line") << 600 << QList<QPoint>{{0, 0}, {40, 0}, {80, 0}} << false;
    // After the two boxes 320 - 80 = 240 is left, less than the text needs, so it moves down,
    // where the full 320 holds it on one line.
    QTest::newRow("the text under the boxes, on one line")
        << 320 << QList<QPoint>{{0, 0}, {40, 0}, {0, 1}} << false;
    // The boxes leave 70, so the text moves down as before, but 150 is also too narrow for it and
    // it has to wrap.
    QTest::newRow("the text under the boxes, wrapped at the line's width")
        << 150 << QList<QPoint>{{0, 0}, {40, 0}, {0, 1}} << true;
    // Even the boxes no longer fit side by side: 40 + 40 = 80 is more than 60.
    QTest::newRow("each on a line of its own")
        << 60 << QList<QPoint>{{0, 0}, {0, 1}, {0, 2}} << true;
}

void TestWidgets::disposicionFluida_wrapsItemsAndWideText() {
    QFETCH(int, ancho);
    QFETCH(QList<QPoint>, posiciones);
    QFETCH(bool, textoEnVariasLineas);
    QWidget hoja;
    // No spacing between items, which is why the second box is expected at exactly 40 and the text
    // at 80.
    auto *flujo = new DisposicionFluida(&hoja, 0);
    QList<QWidget *> items;
    for (int i = 0; i < 2; ++i) {
        auto *caja = new QWidget(&hoja);
        caja->setFixedSize(40, 18);
        flujo->addWidget(caja);
        items << caja;
    }
    auto *texto = new QLabel(u"una descripción algo larga de varias palabras"_qs, &hoja);
    texto->setWordWrap(true);
    flujo->addWidget(texto);
    items << texto;
    // On one line: wider than what the boxes leave of 320, narrower than 320.
    const int natural = texto->fontMetrics().horizontalAdvance(texto->text());
    // The widths in the table assume a text between 240 and 320 wide. A font that measures
    // otherwise stops the test here with the number, before the positions fail for no visible
    // reason.
    QVERIFY2(natural > 240 && natural < 320, qPrintable(QString::number(natural)));

    // The height is asked first and then given to the layout, as a parent widget would do; the
    // last check compares it with the space really used.
    const int alto = flujo->heightForWidth(ancho);
    flujo->setGeometry(QRect(0, 0, ancho, alto));
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QRect g = items[i]->geometry();
        QCOMPARE(g.x(), posiciones[i].x());
        // right() is the last column inside the rectangle, so it has to be below the width.
        QVERIFY(g.right() < ancho);
        // Items of one line overlap vertically; a later line lies wholly below.
        for (qsizetype j = 0; j < i; ++j) {
            const QRect antes = items[j]->geometry();
            // The y in the table is a line number and not pixels, so two items are compared by
            // whether they share a line.
            if (posiciones[j].y() == posiciones[i].y())
                QVERIFY(g.top() <= antes.bottom() && antes.top() <= g.bottom());
            else
                QVERIFY(g.top() > antes.bottom());
        }
    }
    // More than one line's height, with 2 pixels to spare, means the text has wrapped.
    QCOMPARE(texto->height() > texto->fontMetrics().height() + 2, textoEnVariasLineas);
    QCOMPARE(texto->height(), texto->heightForWidth(texto->width()));
    // bottom() is the last row inside the rectangle, so the height is one more. The first box
    // needs no mention, as it is never lower than the second.
    QCOMPARE(alto, qMax(texto->geometry().bottom(), items[1]->geometry().bottom()) + 1);
}

void TestWidgets::dibujoAjustado_smallestThatFills_data() {
    QTest::addColumn<QSize>("caja");
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<QString>("dibujo");
    const QString pequeno = QStringLiteral("escudoInfo480.png");
    const QString grande = QStringLiteral("escudoInfo.png");
    // The loading picture's box in the window as it opens, 1000 × 744 below the title bar.
    QTest::newRow("window as it opens") << QSize(1000, 531) << qreal(1) << pequeno;
    QTest::newRow("exactly the small drawing") << QSize(480, 573) << qreal(1) << pequeno;
    QTest::newRow("a pixel more each way") << QSize(481, 575) << qreal(1) << grande;
    // The ratio multiplies the box: 531 × 2 = 1062 pixels are needed, more than the small drawing
    // has.
    QTest::newRow("same box at 2x") << QSize(1000, 531) << qreal(2) << grande;
    // 531 × 1.25 is about 664, already above the small drawing's height.
    QTest::newRow("same box at 1.25x") << QSize(1000, 531) << qreal(1.25) << grande;
    QTest::newRow("tall window") << QSize(1600, 900) << qreal(1) << grande;
    // When no drawing is large enough the largest is still used.
    QTest::newRow("beyond the largest") << QSize(4000, 4000) << qreal(1) << grande;
}

void TestWidgets::dibujoAjustado_smallestThatFills() {
    QFETCH(QSize, caja);
    QFETCH(qreal, dpr);
    QFETCH(QString, dibujo);
    QCOMPARE(dibujoAjustado({QStringLiteral("escudoInfo480.png"), QStringLiteral("escudoInfo.png")},
                            caja, dpr),
             dibujo);
}

void TestWidgets::iconoRecargar_isTheStylesIcon_data() {
    QTest::addColumn<QString>("tema");
    QTest::addColumn<bool>("delTema");
    QTest::newRow("no desktop theme") << QString() << false;
    QTest::newRow("a theme with a reload icon") << u"conIcono"_qs << true;
    QTest::newRow("a theme without one") << u"sinIcono"_qs << false;
}

// The icon is built without the style, so it must stay the style's at both sizes.
void TestWidgets::iconoRecargar_isTheStylesIcon() {
    QFETCH(QString, tema);
    QFETCH(bool, delTema);
    // Declared before the guard below, so it is destroyed after it: the search paths are restored
    // before the folder goes away.
    QTemporaryDir temas;
    const auto creaTema = [&](const QString &nombre, bool conIcono) {
        QDir dir(temas.path());
        QVERIFY(dir.mkpath(nombre + u"/24x24/actions"_qs));
        // Qt reads a theme's folders and sizes from this index; without it the icon file would not
        // be found.
        QFile indice(dir.filePath(nombre + u"/index.theme"_qs));
        QVERIFY(indice.open(QIODevice::WriteOnly));
        indice.write("[Icon Theme]\nName=" + nombre.toUtf8() +
                     "\nDirectories=24x24/actions\n\n[24x24/actions]\nSize=24\nType=Fixed\n");
        if (conIcono) {
            QImage rojo(24, 24, QImage::Format_ARGB32);
            rojo.fill(Qt::red);
            QVERIFY(rojo.save(dir.filePath(nombre + u"/24x24/actions/view-refresh.png"_qs)));
        }
    };
    creaTema(u"conIcono"_qs, true);
    creaTema(u"sinIcono"_qs, false);
    // Read before they are changed. Both settings are shared by the whole process, so they have to
    // be put back for later tests.
    const QStringList rutas = QIcon::themeSearchPaths();
    const QString nombre = QIcon::themeName();
    QIcon::setThemeSearchPaths({temas.path()});
    QIcon::setThemeName(tema);
    // Runs on any way out, including the early return of a failed comparison.
    const auto restaura = qScopeGuard([&] {
        QIcon::setThemeName(nombre);
        QIcon::setThemeSearchPaths(rutas);
    });

    // Built after the theme is set, because which icon is found depends on it.
    const QIcon nuestro = iconoRecargar();
    const QIcon delEstilo = qApp->style()->standardIcon(QStyle::SP_BrowserReload);
    // 24 is the size the test theme provides and 32 is one it lacks, so scaling has to match as
    // well.
    for (const int lado : {24, 32}) {
        const QImage esperado = delEstilo.pixmap(lado).toImage();
        // Two null images would compare equal, so the expected one is checked first.
        QVERIFY(!esperado.isNull());
        QCOMPARE(nuestro.pixmap(lado).toImage(), esperado);
    }
    // Red can come only from the file made above, so the centre pixel shows whether the theme's
    // icon or another was used.
    QCOMPARE(nuestro.pixmap(24).toImage().pixelColor(12, 12) == QColor(Qt::red), delTema);
}

// The age of the data says the day when it is not today, and why stored data is shown.
void TestWidgets::textoEdadDatos_saysDayAndCause_data() {
    QTest::addColumn<QDateTime>("red");
    QTest::addColumn<QDateTime>("guardada");
    QTest::addColumn<bool>("servicioCaido");
    QTest::addColumn<bool>("provisional");
    QTest::addColumn<QString>("texto");
    const QTimeZone madrid("Europe/Madrid");
    const QDateTime lunes(QDate(2026, 12, 14), QTime(18, 42), madrid);
    QTest::newRow("today") << lunes << QDateTime() << false << false
                           << u"Actualizado a las 18:42"_qs;
    QTest::newRow("another day") << lunes.addDays(-1) << QDateTime() << false << false
                                 << u"Actualizado el 13/12 a las 18:42"_qs;
    // 00:30 in Madrid is 23:30 of the previous day in UTC. Days compared in UTC would add a date
    // to data that is from today.
    QTest::newRow("today in Madrid, yesterday in UTC")
        << QDateTime(QDate(2026, 12, 14), QTime(0, 30), madrid) << QDateTime() << false << false
        << u"Actualizado a las 00:30"_qs;
    // With no time from the network and a stored copy at hand, the text blames the connection and
    // gives the copy's date.
    QTest::newRow("no answer") << QDateTime() << lunes.addDays(-1) << false << false
                               << u"Sin conexión · datos del 13/12 a las 18:42"_qs;
    // The network did answer, at 18:42 today, but with a failure of the service, so the date shown
    // is the stored copy's and the cause differs.
    QTest::newRow("5xx") << lunes << lunes.addDays(-1) << true << false
                         << u"El servicio de la federación no responde · datos del 13/12 a las "
                            u"18:42"_qs;
    // Provisional data keeps its own date, and the ending tells the user that a newer answer is on
    // its way.
    QTest::newRow("stored, the service asked")
        << lunes.addDays(-1) << QDateTime() << false << true
        << u"Actualizado el 13/12 a las 18:42 · Actualizando…"_qs;
    QTest::newRow("stored today, the service asked")
        << lunes << QDateTime() << false << true << u"Actualizado a las 18:42 · Actualizando…"_qs;
    // With no times at all there is nothing to say, and the text is empty.
    QTest::newRow("nothing loaded") << QDateTime() << QDateTime() << false << false << QString();
}

void TestWidgets::textoEdadDatos_saysDayAndCause() {
    QFETCH(QDateTime, red);
    QFETCH(QDateTime, guardada);
    QFETCH(bool, servicioCaido);
    QFETCH(bool, provisional);
    EdadDatos edad;
    edad.red = red;
    edad.guardada = guardada;
    edad.servicioCaido = servicioCaido;
    edad.provisional = provisional;
    const QTimeZone madrid("Europe/Madrid");
    // The last minute of the day makes "today" as long as it can be. The time is handed over in
    // UTC, so the function itself must convert it to the zone.
    const QDateTime ahora(QDate(2026, 12, 14), QTime(23, 59), madrid);
    QTEST(textoEdadDatos(edad, ahora.toUTC(), madrid), "texto");
}

// Stored data in place of the service's: asked again every minute for five minutes, then every
// ten; and the banner after a failed asking says why.
void TestWidgets::reintentos_cadaMinutoYLuegoCadaDiez_data() {
    QTest::addColumn<int>("segundosDesde");
    QTest::addColumn<int>("espera");
    QTest::newRow("at once") << 0 << 60;
    QTest::newRow("after four minutes") << 4 * 60 << 60;
    // The limit is exact: at 299 seconds the wait is still 60, and at 300 it becomes 600.
    QTest::newRow("just under five") << 5 * 60 - 1 << 60;
    QTest::newRow("at five") << 5 * 60 << 600;
    QTest::newRow("after an hour") << 3600 << 600;
}

void TestWidgets::reintentos_cadaMinutoYLuegoCadaDiez() {
    QFETCH(int, segundosDesde);
    QFETCH(int, espera);
    const QDateTime desde(QDate(2026, 12, 14), QTime(18, 0), Qt::UTC);
    // The first time is when the stored data began to be shown and the second is the present, so
    // the answer depends only on their difference.
    QCOMPARE(esperaReintento(desde, desde.addSecs(segundosDesde)).count(), espera);
}

void TestWidgets::trasFallo_losDatosGuardadosQuedanConSuMotivo() {
    const QDateTime las18(QDate(2026, 12, 14), QTime(18, 42), Qt::UTC);
    EdadDatos edad;
    // A stored answer shown while the service is being asked: anota() takes its arrival time as
    // the time of the data and marks it provisional.
    Respuesta guardada;
    guardada.provisional = true;
    guardada.llegada = las18;
    edad.anota(guardada);
    QVERIFY(edad.provisional);
    QCOMPARE(edad.red, las18);

    // What the failed asking left behind: the stored copy's time and the reason. It has no network
    // time of its own.
    EdadDatos intento;
    intento.guardada = las18;
    intento.servicioCaido = true;
    // The failure ends the provisional state: the network time is cleared and the stored time and
    // cause take its place, which is what textoEdadDatos() needs to name the reason.
    edad.trasFallo(intento);
    QVERIFY(!edad.provisional);
    QVERIFY(!edad.red.isValid());
    QCOMPARE(edad.guardada, las18);
    QVERIFY(edad.servicioCaido);
    // Only provisional data turns into a stand-in.
    EdadDatos fresca;
    fresca.red = las18;
    fresca.trasFallo(intento);
    QCOMPARE(fresca.red, las18);
    QVERIFY(!fresca.guardada.isValid());
}

QTEST_MAIN(TestWidgets)
#include "test_widgets.moc"
