#include "agenda/calendariofavoritos.h"
#include "app/aplicacionbus.h"
#include "app/navegacion.h"
#include "club/club.h"
#include "core/ajustes.h"
#include "service/almacen.h"
#include "service/versiones.h"
#include "team/equipo.h"
#include "widgets/imagen.h"
#include "widgets/tema.h"
#include "widgets/traduccion.h"

#ifdef BURNALEDA_MEDIDA
#include "app/medida.h"
#endif
#ifdef BURNALEDA_SONDA
#include "sonda.h"
#endif

#include <QApplication>
#include <QDBusConnection>
#include <QIcon>
#include <QLocale>

int main(int argc, char *argv[]) {
    // velmor exists from the start; the first team record copies its empty selection.
    tuEquipo = std::make_shared<Equipo>();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("burnaleda"));
    QApplication::setOrganizationName(QStringLiteral("burnaleda"));
    QApplication::setApplicationDisplayName(velmor.nombreClub);
    // The last replies, for when the service fails: under the user's cache, named by the above.
    almacen::fijaRuta(almacen::rutaPorDefecto());
    // What each calendar event was when last written, and the favourites' calendar: user data.
    versiones::fijaRuta(versiones::rutaPorDefecto());
    CalendarioFavoritos calendarioFavoritos(CalendarioFavoritos::rutaPorDefecto());
    // The desktop matches the window with its menu entry and icon; the crest when not installed,
    // the drawing the title bar decodes anyway (an icon made from a file would probe every image
    // plugin).
    QGuiApplication::setDesktopFileName(ajustes::idAplicacion());
    QApplication::setWindowIcon(QIcon::fromTheme(
        ajustes::idAplicacion(), QIcon(imagenPropia(QStringLiteral("escudo120.png")))));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    instalaTraduccionQt(&app);
    aplicaTema(app);

    // One app per session: a second start brings the first to the front and ends.
    auto *aplicacion = new AplicacionBus(&app);
    if (aplicacion->reclama(QDBusConnection::sessionBus()) == AplicacionBus::Arranque::Segunda)
        return 0;

    Navegacion navegacion;
    navegacion.atiende(aplicacion);
#ifdef BURNALEDA_MEDIDA
    if (!medida::prepara(navegacion))
        return 2;
#endif
#ifdef BURNALEDA_SONDA
    sonda::prepara(navegacion);
#endif
    navegacion.ventana().show();
    return app.exec();
}
