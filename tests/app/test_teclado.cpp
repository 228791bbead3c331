// The whole app without a mouse, over the sample season: every step by keys alone, and at each
// page every control a screen reader reaches carries a name.
#include "app/navegacion.h"
#include "club/club.h"
#include "club/paginaclub.h"
#include "core/preferencias.h"
#include "core/reloj.h"
#include "hiloservidor.h"
#include "service/imagenremota.h"
#include "service/peticion.h"
#include "team/equipo.h"
#include "widgets/dialogo.h"
#include "widgets/tarjetapulsable.h"
#include "widgets/tema.h"
#include "widgets/vistafutura.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QListView>
#include <QPointer>
#include <QProgressBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Presses Tab until `cumple` holds for the focused widget; null after a whole round without it.
template <typename F> QWidget *tabulaHasta(F cumple, int maximo = 400) {
    // The focused widget is tested before any key goes out, so a match that already has the focus
    // returns without moving it. The count of presses is what ends a search in a focus chain that
    // never matches.
    for (int i = 0; i < maximo; ++i) {
        QWidget *foco = QApplication::focusWidget();
        if (foco && cumple(foco))
            return foco;
        // With no focus yet, the Tab goes to the active window, so a window has to be active by
        // the first call.
        QTest::keyClick(foco ? foco : QApplication::activeWindow(), Qt::Key_Tab);
    }
    return nullptr;
}

// Name and role are copied out while walking, so a list stays usable after the page it came from
// has changed.
struct Accesible {
    QString nombre;
    QAccessible::Role rol;
};

// What a screen reader meets under `raiz`: every visible node with its name and role.
void recorre(QAccessibleInterface *nodo, QList<Accesible> &vistos, int nivel = 0) {
    // An invisible node cuts off its whole subtree, so controls on a hidden page are not
    // collected. The depth limit ends the recursion on a very deep tree.
    if (!nodo || nivel > 60 || nodo->state().invisible)
        return;
    vistos << Accesible{nodo->text(QAccessible::Name), nodo->role()};
    for (int i = 0; i < nodo->childCount(); ++i)
        recorre(nodo->child(i), vistos, nivel + 1);
}

// A widget without an accessible interface gives an empty list, which sinNombre accepts; the
// checks for expected names show that something was read.
QList<Accesible> arbol(QWidget *raiz) {
    QList<Accesible> vistos;
    recorre(QAccessible::queryAccessibleInterface(raiz), vistos);
    return vistos;
}

QStringList nombres(const QList<Accesible> &vistos) {
    QStringList r;
    for (const Accesible &a : vistos)
        r << a.nombre;
    return r;
}

// Controls a user operates must say what they are.
QStringList sinNombre(const QList<Accesible> &vistos) {
    // Only these roles need a name; other nodes, such as plain containers, may go without one.
    static const QList<QAccessible::Role> operables = {
        QAccessible::Button,   QAccessible::PushButton, QAccessible::PageTab,
        QAccessible::ComboBox, QAccessible::CheckBox,   QAccessible::ListItem};
    QStringList r;
    // A name of blanks counts as missing. The role is reported in hexadecimal for the failure
    // message: a nameless ListItem adds "22".
    for (const Accesible &a : vistos)
        if (operables.contains(a.rol) && a.nombre.trimmed().isEmpty())
            r << QString::number(a.rol, 16);
    return r;
}

} // namespace

// One long journey in which each step starts from the page and focus the previous one left, so
// steps cannot be reordered freely.
class TestTeclado : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void journey_keysOnly_everyPageNamed();

private:
    // Server and folder are members so that the addresses and the path set in initTestCase stay
    // valid during the journey.
    HiloServidor _servicio;
    QTemporaryDir _dir;
};

// Qt Test runs this before the journey, so the addresses and preferences are in place when
// Navegacion is built.
void TestTeclado::initTestCase() {
    const QString base = _servicio.arranca();
    QVERIFY(!base.isEmpty());
    fijaDireccionClub(base + QStringLiteral("/velmor/velmor.php"));
    fijaDireccionDatos(base + QStringLiteral("/federacion"));
    preferencias::fijaRuta(_dir.filePath(QStringLiteral("p.ini")));
    tuEquipo = std::make_shared<Equipo>();
    aplicaTema(*qApp);
}

void TestTeclado::journey_keysOnly_everyPageNamed() {
    Navegacion navegacion;
    Ventana &ventana = navegacion.ventana();
    ventana.resize(1000, 800);
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    ventana.activateWindow();
    // Activation arrives through the event loop, so the focus is polled for; without it the keys
    // below have no target.
    QTRY_VERIFY(QApplication::focusWidget());

    // Home: the club's teams, each a named button.
    auto *vistaClub = navegacion.paginaClub()->findChild<VistaFutura *>();
    // The names come from the server, so the tree is read only once the view has left index 0.
    QTRY_VERIFY_WITH_TIMEOUT(vistaClub->currentIndex() != 0, 10000);
    QList<Accesible> vistos = arbol(&ventana);
    QVERIFY2(sinNombre(vistos).isEmpty(), qPrintable(sinNombre(vistos).join(u',')));
    QVERIFY(nombres(vistos).contains(u"Burnaleda CF"_qs));
    QVERIFY(nombres(vistos).contains(u"Favorito"_qs));

    // The object name alone does not tell one team's button from another's; the accessible name
    // picks the team.
    QWidget *equipo = tabulaHasta([](QWidget *w) {
        return w->objectName() == u"equipo" && w->accessibleName() == u"Burnaleda CF";
    });
    QVERIFY(equipo);
    QTest::keyClick(equipo, Qt::Key_Return);
    // Compared without waiting: the key press itself must open the page, though its contents may
    // load later.
    QCOMPARE(ventana.paginas(), 2);

    // The team page of a club team: five named tabs, walked with Ctrl+Tab.
    QWidget *paginaEquipo = ventana.paginaActual();
    QTabWidget *pestanas = nullptr;
    // The assignment inside the condition repeats the search at each poll, so the pointer is set
    // as soon as the tabs exist.
    QTRY_VERIFY_WITH_TIMEOUT(
        (pestanas = paginaEquipo->findChild<QTabWidget *>()) && pestanas->isVisible(), 15000);
    // Ctrl+Tab is sent to the focused widget and reaches the tabs only from inside this page.
    QTRY_VERIFY(QApplication::focusWidget() &&
                paginaEquipo->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(pestanas->count(), 5);
    // From tab 0 the five presses give 1, 2, 3, 4 and, as 5 % 5 is 0, the first tab again. The
    // tree is read anew at each stop because hidden tabs are skipped.
    for (int i = 1; i <= 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(pestanas->currentIndex(), i % 5);
        vistos = arbol(&ventana);
        QVERIFY2(sinNombre(vistos).isEmpty(),
                 qPrintable(pestanas->tabText(i % 5) + u": "_qs + sinNombre(vistos).join(u',')));
    }
    const QStringList enEquipo = nombres(arbol(&ventana));
    for (const char *pestana : {"Equipo", "Partidos", "Jornada", "Clasificación"})
        QVERIFY2(enEquipo.contains(QString::fromUtf8(pestana)), pestana);

    // "Partidos": the first match of the season, opened with Enter.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(pestanas->currentIndex(), 1);
    // The cast gives null both when Tab never reaches the list and when the widget is no
    // QListView, so one check covers both.
    auto *lista = qobject_cast<QListView *>(
        tabulaHasta([](QWidget *w) { return w->objectName() == u"listaPartidos"; }));
    QVERIFY(lista);
    // Home sets the current row wherever the list started, and Return acts on that row.
    QTest::keyClick(lista, Qt::Key_Home);
    QTest::keyClick(lista, Qt::Key_Return);
    QTRY_COMPARE(ventana.paginas(), 3);

    // The match page: every person entry named; one opens the person's card, Escape closes it.
    QWidget *paginaPartido = ventana.paginaActual();
    QWidget *persona = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(paginaPartido->findChild<TarjetaPulsable *>(u"persona"_qs), 15000);
    vistos = arbol(&ventana);
    QVERIFY2(sinNombre(vistos).isEmpty(), qPrintable(sinNombre(vistos).join(u',')));
    for (const char *texto : {"Campo de juego", "Goles", "Amonestaciones", "Titulares"})
        QVERIFY2(nombres(vistos).contains(QString::fromUtf8(texto)), texto);
    // This is the first person in Tab order, not necessarily the one findChild found above.
    persona = tabulaHasta([](QWidget *w) { return w->objectName() == u"persona"; });
    QVERIFY(persona);
    QVERIFY(!persona->accessibleName().isEmpty());
    QTest::keyClick(persona, Qt::Key_Return);
    // QPointer turns null when the dialog is destroyed, so the wait after Escape demands deletion,
    // not just hiding.
    QPointer<Dialogo> dialogo;
    QTRY_VERIFY((dialogo = ventana.findChild<Dialogo *>()));
    // Escape is sent to the focused widget, so the focus must have moved into the dialog first.
    QTRY_VERIFY(dialogo->isAncestorOf(QApplication::focusWidget()));
    QTRY_VERIFY_WITH_TIMEOUT(dialogo->findChild<QAbstractItemView *>(), 10000);
    vistos = arbol(dialogo);
    QVERIFY(nombres(vistos).contains(u"OK"_qs));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(dialogo.isNull());
    // Focus must return to the very widget that opened the card, which also requires the match
    // page to have kept it.
    QTRY_COMPARE(QApplication::focusWidget(), persona);

    // Back twice with Alt+Left.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::AltModifier);
    QTRY_COMPARE(ventana.paginas(), 2);
    // The second Alt+Left needs a focused widget on the page just uncovered, hence the wait
    // between the two.
    QTRY_VERIFY(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::AltModifier);
    QTRY_COMPARE(ventana.paginas(), 1);
    QCOMPARE(ventana.paginaActual(), navegacion.paginaClub());

    // The agenda of a week of the sample season, from the card at the top of the home page; a
    // match opened with Enter, then back to the agenda and home.
    const QTimeZone madrid("Europe/Madrid");
    // The clock is set before the agenda opens, so its week falls in the sample season whatever
    // day the test runs.
    reloj::fija(QDateTime(QDate(2024, 11, 14), QTime(12, 0), madrid), madrid);
    QWidget *tarjetaAgenda =
        tabulaHasta([](QWidget *w) { return w->objectName() == u"tarjetaAgenda"; });
    QVERIFY(tarjetaAgenda);
    QCOMPARE(tarjetaAgenda->accessibleName(), u"Agenda de la semana"_qs);
    QTest::keyClick(tarjetaAgenda, Qt::Key_Return);
    QCOMPARE(ventana.paginas(), 2);
    QWidget *paginaAgenda = ventana.paginaActual();
    // A hidden progress bar marks the end of the load; only then are the rows there to read.
    QTRY_VERIFY_WITH_TIMEOUT(
        !paginaAgenda->findChild<QProgressBar *>(u"barraProgreso"_qs)->isVisible(), 15000);
    vistos = arbol(&ventana);
    QVERIFY2(sinNombre(vistos).isEmpty(), qPrintable(sinNombre(vistos).join(u',')));
    for (const char *texto : {"Semana anterior", "Semana siguiente", "Solo en casa"})
        QVERIFY2(nombres(vistos).contains(QString::fromUtf8(texto)), texto);
    auto *listaAgenda = qobject_cast<QListView *>(
        tabulaHasta([](QWidget *w) { return w->objectName() == u"listaAgenda"; }));
    QVERIFY(listaAgenda);
    // Down to the first match with a kick-off time: one with details.
    const auto conHora = [listaAgenda] {
        // With no current row the index is invalid and the text empty, giving false. A row
        // starting "18:30" passes on its "1"; one starting with a letter does not.
        const QString texto = listaAgenda->currentIndex().data().toString();
        return !texto.isEmpty() && texto.front().isDigit();
    };
    // Down on the last row changes nothing, so the limit of 40 ends the loop when no row has a
    // time.
    for (int i = 0; i < 40 && !conHora(); ++i)
        QTest::keyClick(listaAgenda, Qt::Key_Down);
    QVERIFY(conHora());
    QTest::keyClick(listaAgenda, Qt::Key_Return);
    QTRY_COMPARE(ventana.paginas(), 3);
    QTRY_VERIFY(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::AltModifier);
    QTRY_COMPARE(ventana.paginas(), 2);
    QCOMPARE(ventana.paginaActual(), paginaAgenda);
    QTRY_VERIFY(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::AltModifier);
    QTRY_COMPARE(ventana.paginas(), 1);
    reloj::fija({});
}

// Widgets, focus and the qApp used in initTestCase need the QApplication this macro creates.
QTEST_MAIN(TestTeclado)
#include "test_teclado.moc"
