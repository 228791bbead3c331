/*
 * Checks that a lamina::Lamina comes out right in each form it can leave the program: as a
 * picture, as printed pages, and through the share button's menu and its saved file. conFilas()
 * builds the sheet most tests use, and lamina::dispon() supplies the layout that pictures and page
 * splits are measured against. initTestCase() sets the theme and the Madrid zone first, because
 * the expected date line depends on that zone. Layout units are half a picture pixel, since
 * pictures are drawn at ratio 2.
 */
#include "core/reloj.h"
#include "hojaimpresa.h"
#include "widgets/compartir.h"
#include "widgets/imagen.h"
#include "widgets/lamina.h"
#include "widgets/tema.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

namespace {

// `cuantas` rows of `alto` pixels, each a text of its own.
lamina::Lamina conFilas(int cuantas, double alto = 40) {
    // Each text's box starts at 0, 0 whatever its row, and the rows are numbered from 0, so
    // conFilas(5) holds "Fila 0" to "Fila 4".
    lamina::Lamina l;
    l.titulo = u"Senior A"_qs;
    l.subtitulo = u"Primera Regional · Jornada 12"_qs;
    // Given in UTC on purpose: 17:42 in December must be shown as 18:42 in Madrid, so a missing
    // conversion changes the text.
    l.datosDe = QDateTime(QDate(2026, 12, 14), QTime(17, 42), QTimeZone::utc());
    for (int i = 0; i < cuantas; ++i) {
        lamina::Fila f;
        f.alto = alto;
        f.textos.append({QRectF(0, 0, lamina::anchoContenido, alto), u"Fila %1"_qs.arg(i)});
        l.filas.append(f);
    }
    return l;
}

// Counts pages by searching the raw file for page objects. It answers -1 when the file can't be
// opened, which matches no real count.
int paginasPdf(const QString &ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // The lookahead leaves out "/Type /Pages", the node that groups the pages; counting it would
    // make each total too high.
    static const QRegularExpression pagina(QStringLiteral("/Type\\s*/Page(?![s])"));
    // Latin-1 turns each byte into one character, so the binary parts of the file cannot upset the
    // search.
    return int(QString::fromLatin1(f.readAll()).count(pagina));
}

// A colour's distance from another, by its worst channel.
int distancia(QColor a, QColor b) {
    // The largest channel difference decides: (10, 20, 30) against (12, 50, 30) gives 30. Alpha is
    // not compared.
    return qMax(qMax(qAbs(a.red() - b.red()), qAbs(a.green() - b.green())),
                qAbs(a.blue() - b.blue()));
}

} // namespace

class TestLamina : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();

    void picture_1080WideAtRatioTwo_data();
    void picture_1080WideAtRatioTwo();
    void everyText_laidOutInsideThePicture_data();
    void everyText_laidOutInsideThePicture();
    void crest_itsColoursAtItsBox();
    void dataLine_inMadridTime();
    void table_fromTheModelsRoles();
    void printing_pageBreaksOnlyBetweenRows_data();
    void printing_pageBreaksOnlyBetweenRows();
    void printing_darkInkOnLightPaper();
    void shareMenu_entriesOnTheAccessibilityTree();
    void saveDialog_addsTheSuffixAndAsksBeforeOverwriting();
};

void TestLamina::initTestCase() {
    aplicaTema(*qApp);
    // The sheet says the data's time in the user's zone: Madrid here, whatever TZ says.
    reloj::fija(QDateTime(), QTimeZone("Europe/Madrid"));
}

void TestLamina::picture_1080WideAtRatioTwo_data() {
    QTest::addColumn<int>("filas");
    QTest::newRow("no rows") << 0;
    QTest::newRow("a few") << 3;
    QTest::newRow("a long list") << 120;
}

void TestLamina::picture_1080WideAtRatioTwo() {
    QFETCH(int, filas);
    const lamina::Lamina l = conFilas(filas);
    const QImage img = lamina::imagen(l);
    // 1080 pixels at ratio 2 are 540 layout units across.
    QCOMPARE(img.width(), 1080);
    QCOMPARE(img.devicePixelRatio(), 2.0);
    const lamina::Disposicion d = lamina::dispon(l);
    // The layout's height is in units and the image's in pixels, hence the factor 2 and the
    // rounding.
    QCOMPARE(img.height(), qRound(d.tamano.height() * 2));
    // The header and the closing line need room too, so the sheet is taller than its rows alone;
    // with no rows this still demands a height above zero.
    QVERIFY(d.tamano.height() > filas * 40);
}

void TestLamina::everyText_laidOutInsideThePicture_data() {
    QTest::addColumn<QString>("titulo");
    QTest::newRow("short") << u"Senior A"_qs;
    // Wraps over several lines: the header grows, nothing leaves the picture.
    QTest::newRow("very long title") << QString(u"Campeonato Regional Aficionado "_qs).repeated(7);
    QTest::newRow("accents and quotes") << uR"(Burnaleda CF "A" · Campeón ñ)"_qs;
}

void TestLamina::everyText_laidOutInsideThePicture() {
    QFETCH(QString, titulo);
    lamina::Lamina l = conFilas(5);
    l.titulo = titulo;
    const lamina::Disposicion d = lamina::dispon(l);
    const QRectF hoja(QPointF(0, 0), d.tamano);
    QStringList dispuestos;
    // A box reaching past the sheet would be cut off in the picture, so each one is tested against
    // the whole sheet, and the failure message names the text.
    for (const lamina::Colocado &c : d.textos) {
        QVERIFY2(hoja.contains(c.caja), qPrintable(c.texto));
        dispuestos << c.texto;
    }
    // What must be found in the layout: the club's name, the title, the subtitle and the date
    // line, followed by the five rows. Position is not checked here, only presence.
    QStringList esperados = {u"Burnaleda CF"_qs, titulo, l.subtitulo,
                             u"Datos de la federación · 14/12/2026 18:42"_qs};
    for (int i = 0; i < 5; ++i)
        esperados << u"Fila %1"_qs.arg(i);
    for (const QString &t : esperados)
        QVERIFY2(dispuestos.contains(t), qPrintable(t));
    // The header's texts get the height their wrapped lines take, below one another.
    for (qsizetype i = 0; i + 1 < 3; ++i)
        QVERIFY(d.textos[i].caja.bottom() <= d.textos[i + 1].caja.top());
    // The second text is the title. It is measured again on its own, with the same width and font
    // scale but practically endless height, to learn how much its wrapped lines need. The 1.15 has
    // to follow the scale the sheet uses for its title.
    const QRectF caja = d.textos[1].caja;
    QFont f = lamina::fuente(1.15);
    const QRectF necesita =
        QFontMetricsF(f).boundingRect(QRectF(caja.topLeft(), QSizeF(caja.width(), 1e6)),
                                      Qt::TextWordWrap | Qt::AlignLeft, titulo);
    // The half unit absorbs rounding between the two measurements.
    QVERIFY(caja.height() + 0.5 >= necesita.height());
    // Rows start below the header.
    QVERIFY(d.filas.first().top() >= d.textos[2].caja.bottom());
    QVERIFY(d.filas.first().top() >= d.escudo.bottom());
}

// Compares the sheet's crest with a reference drawn here by hand, pixel by pixel inside the
// crest's box.
void TestLamina::crest_itsColoursAtItsBox() {
    const lamina::Lamina l = conFilas(1);
    const QImage img = lamina::imagen(l);
    const QRectF caja = lamina::dispon(l).escudo;
    QVERIFY(caja.width() > 30 && caja.height() > 30);

    // The crest as drawn alone over the sheet's colour, at the same place and size.
    QImage esperada(img.size(), QImage::Format_ARGB32_Premultiplied);
    // Set before painting, so the painter works in layout units and the box from dispon() can be
    // used as it is.
    esperada.setDevicePixelRatio(2);
    esperada.fill(lamina::fondo);
    {
        QPainter p(&esperada);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The same drawings, size and ratio are needed here as on the sheet: another source file
        // would be scaled differently and shift the colours along the edges.
        const QPixmap escudo =
            imagenAjustada({u"escudo120.png"_qs, u"escudo.png"_qs}, QSize(56, 56), 2);
        QVERIFY(!escudo.isNull());
        p.drawPixmap(caja, escudo, QRectF(escudo.rect()));
    }
    int distintos = 0, coloreados = 0;
    // The box in image pixels: a left edge at 10 units is pixel 20.
    const QRect pixeles(qRound(caja.left() * 2), qRound(caja.top() * 2), qRound(caja.width() * 2),
                        qRound(caja.height() * 2));
    for (int y = pixeles.top(); y < pixeles.bottom(); y += 3)
        for (int x = pixeles.left(); x < pixeles.right(); x += 3) {
            // Every third pixel each way is enough to compare. Small differences, up to 24 in a
            // channel, are accepted; the second count takes the reference pixels that clearly
            // stand out from the background.
            const QColor dibujado = img.pixelColor(x, y), crest = esperada.pixelColor(x, y);
            if (distancia(dibujado, crest) > 24)
                ++distintos;
            if (distancia(crest, lamina::fondo) > 40)
                ++coloreados;
        }
    QCOMPARE(distintos, 0);
    // The box holds the crest, not the background.
    QVERIFY(coloreados > 100);
}

// Madrid is one hour ahead of UTC in winter and two in summer, so both offsets are covered.
void TestLamina::dataLine_inMadridTime() {
    const QTimeZone madrid("Europe/Madrid");
    QCOMPARE(
        lamina::lineaDatos(QDateTime(QDate(2026, 12, 14), QTime(17, 42), QTimeZone::utc()), madrid),
        u"Datos de la federación · 14/12/2026 18:42"_qs);
    // 22:05 plus two hours passes midnight, so the date has to move on to 2 July along with the
    // time.
    QCOMPARE(
        lamina::lineaDatos(QDateTime(QDate(2026, 7, 1), QTime(22, 5), QTimeZone::utc()), madrid),
        u"Datos de la federación · 02/07/2026 00:05"_qs);
    // Without a valid time the line keeps its wording and leaves out the separator and the date.
    QCOMPARE(lamina::lineaDatos(QDateTime(), madrid), u"Datos de la federación"_qs);
}

void TestLamina::table_fromTheModelsRoles() {
    // Two columns: the first fixed, the second what is left.
    class Modelo : public QAbstractTableModel {
    public:
        int rowCount(const QModelIndex & = {}) const override { return 2; }
        int columnCount(const QModelIndex & = {}) const override { return 2; }
        // Each cell's text names its row and column, so "c11" can come from one cell only. Only
        // row 1 has a foreground colour, which leaves row 0 to show the fallback.
        QVariant data(const QModelIndex &i, int rol) const override {
            if (rol == Qt::DisplayRole)
                return u"c%1%2"_qs.arg(i.row()).arg(i.column());
            if (rol == Qt::ForegroundRole && i.row() == 1)
                return QBrush(colorResaltado);
            return {};
        }
        QVariant headerData(int s, Qt::Orientation, int rol) const override {
            return rol == Qt::DisplayRole ? QVariant(u"h%1"_qs.arg(s)) : QVariant();
        }
    } modelo;
    const QList<lamina::Fila> filas = lamina::filasTabla(modelo, {50, 0});
    // The header becomes the first row, so model row 0 is at index 1 and model row 1 at index 2.
    QCOMPARE(filas.size(), 3);
    QCOMPARE(filas[0].textos[0].texto, u"h0"_qs);
    QCOMPARE(filas[2].textos[1].texto, u"c11"_qs);
    QCOMPARE(filas[2].textos[1].color, colorResaltado);
    // With no colour from the model, the text falls back to white.
    QCOMPARE(filas[1].textos[1].color, QColor(Qt::white));
    // The second column starts no earlier than the 50 units of the first and must end within the
    // content's width.
    QVERIFY(filas[1].textos[1].caja.left() >= 50);
    QVERIFY(filas[1].textos[1].caja.right() <= lamina::anchoContenido);
}

void TestLamina::printing_darkInkOnLightPaper() {
    // The sheet's colours as the pages use them: white and dim texts on cards, a heading in the
    // highlight, a text its row paints itself on black.
    lamina::Lamina l = conFilas(2);
    l.filas.append(lamina::titulo(u"Clasificación"_qs));
    lamina::Fila tarjeta;
    tarjeta.alto = 60;
    // This callback draws the card's background only; the texts over it are listed in textos.
    tarjeta.pinta = [](QPainter &p, const QRectF &caja) {
        p.setPen(Qt::NoPen);
        p.setBrush(tarjetaLista::fondo);
        p.drawRoundedRect(caja.adjusted(0, 2, 0, -2), tarjetaLista::radio, tarjetaLista::radio);
    };
    tarjeta.textos.append({QRectF(10, 4, 300, 26), u"Burnaleda CF"_qs, 1.0, colorResaltado,
                           Qt::AlignLeft | Qt::AlignVCenter, true});
    tarjeta.textos.append(
        {QRectF(10, 30, 300, 26), u"Campo Municipal"_qs, 1.0, tarjetaLista::tenue});
    tarjeta.textos.append({QRectF(320, 4, 150, 52), u"2 – 1"_qs, 1.3, Qt::white});
    l.filas.append(tarjeta);
    lamina::Fila pintada;
    pintada.alto = 50;
    pintada.pinta = [](QPainter &p, const QRectF &caja) {
        p.fillRect(caja, Qt::black);
        p.setPen(Qt::white);
        p.setFont(lamina::fuente());
        p.drawText(caja, Qt::AlignCenter, u"Posición 3 en la jornada 12"_qs);
    };
    // The row draws this text itself and has no entry for it in textos, so it is named here for
    // textosIlegibles() to look for it.
    pintada.textosPintados.append(u"Posición 3 en la jornada 12"_qs);
    l.filas.append(pintada);

    const PaginaRenderizada hoja = imprimeEnImagen(l);
    // The error is checked first, so a page that could not be rendered fails with its reason and
    // not as unreadable text.
    QVERIFY2(hoja.error.isEmpty(), qPrintable(hoja.error));
    QVERIFY(!hoja.pagina.isNull());
    const QStringList ilegibles = textosIlegibles(l, hoja);
    QVERIFY2(ilegibles.isEmpty(), qPrintable(ilegibles.join(u"; ")));
}

void TestLamina::printing_pageBreaksOnlyBetweenRows_data() {
    QTest::addColumn<int>("filas");
    QTest::addColumn<double>("alto"); // 0: the rows fill the first page to just above its bottom
    QTest::addColumn<int>("paginas");
    QTest::newRow("short list") << 8 << 40.0 << 1;
    QTest::newRow("long list") << 150 << 40.0 << 9;
    QTest::newRow("rows of uneven height") << 60 << 97.0 << 9;
    // The rows alone would fit on one page, but they end one unit above its bottom, where the
    // closing line no longer fits, so a second page is expected.
    QTest::newRow("last row just above the bottom") << 20 << 0.0 << 2;
}

void TestLamina::printing_pageBreaksOnlyBetweenRows() {
    QFETCH(int, filas);
    QFETCH(double, alto);
    QFETCH(int, paginas);
    QTemporaryDir dir;
    const QString ruta = dir.filePath(u"hoja.pdf"_qs);
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(ruta);
    impresora.setPageSize(QPageSize(QPageSize::A4));
    const QRectF hoja = impresora.pageLayout().paintRectPixels(impresora.resolution());
    // The page's height in layout units, once its printable width is scaled to the sheet's. For
    // example, 1000 × 1500 printable pixels and a sheet 500 wide give a scale of 2 and a height of
    // 750.
    const double altoPagina = hoja.height() / (hoja.width() / lamina::ancho);
    if (alto == 0) {
        // A one-row sheet is enough to learn where the rows begin, because the header above them
        // does not depend on their number.
        const double inicio = lamina::dispon(conFilas(1)).filas.value(0).top();
        // With a page of 700 and rows starting at 99, 20 rows share 700 - 99 - 1 = 600 units, so
        // each is 30 high.
        alto = (altoPagina - inicio - 1) / filas;
    }
    const lamina::Lamina l = conFilas(filas, alto);
    // Has to come before paginasPdf(), which reads the finished file.
    lamina::imprime(l, impresora);

    const lamina::Disposicion d = lamina::dispon(l);
    // From the last row's bottom to the sheet's end: the closing line and its spacing.
    const double cierre = d.tamano.height() - d.filas.last().bottom();
    // One list per page, holding the indexes of its rows.
    const QList<QList<int>> reparto = lamina::paginas(l, altoPagina);
    // The printed file must agree with the computed split; the next check then holds the split to
    // the number in the data row.
    QCOMPARE(paginasPdf(ruta), int(reparto.size()));
    QCOMPARE(int(reparto.size()), paginas);
    // Every row once, in order, and each page's rows fit on it whole, the last page's with the
    // closing line.
    int siguiente = 0;
    for (qsizetype n = 0; n < reparto.size(); ++n) {
        // Only the first page carries the header, so its rows start lower; later pages are filled
        // from the top.
        double ocupado = n == 0 ? d.filas.value(0).top() : 0;
        for (int i : reparto[n]) {
            // The counter runs on across pages, so a row that is skipped, repeated or out of order
            // fails here.
            QCOMPARE(i, siguiente++);
            ocupado += alto;
        }
        if (n == reparto.size() - 1)
            ocupado += cierre;
        QVERIFY2(ocupado <= altoPagina, qPrintable(u"page %1"_qs.arg(n)));
    }
    // Catches rows missing at the end, which the loop cannot see.
    QCOMPARE(siguiente, filas);
}

// The menu's entries reach a screen reader with their names, and its "Press" runs them.
void TestLamina::shareMenu_entriesOnTheAccessibilityTree() {
    BotonCompartir boton([] { return conFilas(2); });
    boton.show();
    QAccessibleInterface *ai = QAccessible::queryAccessibleInterface(&boton);
    // Both pointers are tested before use, since the lines below call through them.
    QVERIFY(ai && ai->actionInterface());
    QCOMPARE(ai->text(QAccessible::Name), u"Compartir"_qs);
    QVERIFY(ai->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::showMenuAction()));

    // popup() returns at once, so the test can go on and inspect the open menu.
    QMenu *menu = boton.menu();
    menu->popup(boton.mapToGlobal(QPoint(0, boton.height())));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QAccessibleInterface *am = QAccessible::queryAccessibleInterface(menu);
    QVERIFY(am);
    QCOMPARE(am->text(QAccessible::Name), u"Compartir"_qs);
    QStringList nombres;
    for (int i = 0; i < am->childCount(); ++i) {
        QAccessibleInterface *entrada = am->child(i);
        QCOMPARE(entrada->role(), QAccessible::MenuItem);
        QVERIFY(entrada->actionInterface());
        nombres << entrada->text(QAccessible::Name);
    }
    // The order matters as well as the names: the copy entry is reached below as child 0.
    QCOMPARE(nombres, (QStringList{u"Copiar imagen"_qs, u"Guardar imagen…"_qs, u"Imprimir…"_qs}));

    // Emptied first, so a picture left there earlier cannot satisfy the check. The check then
    // retries, which allows for a copy that arrives a little later.
    QGuiApplication::clipboard()->clear();
    am->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(QGuiApplication::clipboard()->image().width(), 1080);
}

// The dialog adds ".png" itself, so it is the dialog that asks about the file it names; what it
// returns is saved as it is.
void TestLamina::saveDialog_addsTheSuffixAndAsksBeforeOverwriting() {
    QTemporaryDir dir;
    const auto dialogo = dialogoGuardarImagen(nullptr, dir.filePath(u"hoja.png"_qs));
    QCOMPARE(dialogo->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(dialogo->defaultSuffix(), u"png"_qs);
    // With this option off, Qt's dialog asks before it replaces an existing file.
    QVERIFY(!dialogo->testOption(QFileDialog::DontConfirmOverwrite));

    BotonCompartir boton([] { return conFilas(2); });
    const QString elegida = dir.filePath(u"sin-extension"_qs);
    // Answers in place of the dialog, so guardaImagen() gets a path without a suffix and no window
    // waits for a user.
    boton.pideRuta = [&](const QString &) { return elegida; };
    boton.guardaImagen();
    // The file must be at the exact path returned. A suffix added at this stage would write to a
    // name the dialog had not asked about.
    QVERIFY(QFile::exists(elegida));
    QVERIFY(!QFile::exists(elegida + u".png"_qs));
}

QTEST_MAIN(TestLamina)
#include "test_lamina.moc"
