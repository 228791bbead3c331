/*
 * Converts the loosely typed JSON records of a team page into plain rows of text, and computes a
 * few derived values such as a scroll offset, shortened labels and colour boxes. Most list
 * functions pass a small reader to one shared template, which gives a row for each entry however
 * incomplete it is. Nothing here keeps state: results depend on the arguments alone.
 */
#include "team/filasequipo.h"

#include "core/json.h"

namespace {

using json::texto;
using json::textoOEntero;

// Identifiers compare as the service sends them: a number never equals the text.
bool esTexto(const QJsonObject &o, QLatin1String clave, const QString &valor) {
    const QJsonValue v = o.value(clave);
    return v.isString() && v.toString() == valor;
}

// An element that is not an object becomes an empty object and still yields a row, so row i always
// stems from element i of the list.
template <typename Fila, typename F> QList<Fila> filas(const QJsonArray &lista, F lee) {
    QList<Fila> r;
    r.reserve(lista.size());
    for (const QJsonValue &v : lista)
        r << lee(v.toObject());
    return r;
}

// True for an empty view too, which is why muestrasColor tests for emptiness first.
bool esHexadecimal(QStringView t) {
    for (QChar c : t) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')))
            return false;
    }
    return true;
}

} // namespace

std::optional<double> saltoUltimaJornada(const QStringList &jornadas, const QString &lastJor,
                                         double extensionMaxima) {
    if (jornadas.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qlonglong ultima = lastJor.toLongLong(&ok);
    if (!ok || ultima <= 4)
        return std::nullopt;
    const double paso = extensionMaxima / jornadas.size();
    // The search compares text, not numbers, so "07" is not found by "7". With 10 entries, an
    // extent of 1000 and the first match at index 6, paso is 100 and the result is 5.5 x 100 =
    // 550.
    const qsizetype i = jornadas.indexOf(lastJor);
    if (i < 0)
        return std::nullopt;
    return (double(i) - 0.5) * paso;
}

// An empty fecha would leave bare brackets, so a caller that may lack one has to check before
// using the label.
QString FilaJornada::etiqueta() const {
    return QStringLiteral("Jornada ") + jornada + QStringLiteral(" (") + fecha + u')';
}

QList<FilaJornada> filasJornada(const QJsonArray &jornadas) {
    return filas<FilaJornada>(jornadas, [](const QJsonObject &o) {
        return FilaJornada{texto(o, QLatin1String("jornada")), texto(o, QLatin1String("fecha"))};
    });
}

QList<FilaClasificacion> filasClasificacion(const QJsonArray &clasificacion,
                                            const QString &idEquipo) {
    return filas<FilaClasificacion>(clasificacion, [&](const QJsonObject &o) {
        // The values fill the struct by position and nearly all are texts, so swapping two of them
        // would compile and show the wrong column. Keep this order equal to that of the members.
        return FilaClasificacion{texto(o, QLatin1String("id_equipo")),
                                 texto(o, QLatin1String("posicion")),
                                 texto(o, QLatin1String("nombre_equipo")),
                                 texto(o, QLatin1String("puntos")),
                                 texto(o, QLatin1String("jugados")),
                                 texto(o, QLatin1String("ganados")),
                                 texto(o, QLatin1String("perdidos")),
                                 texto(o, QLatin1String("goles_a_favor")),
                                 texto(o, QLatin1String("goles_en_contra")),
                                 esTexto(o, QLatin1String("id_equipo"), idEquipo)};
    });
}

QList<FilaGoleador> filasGoleador(const QJsonArray &scorers) {
    return filas<FilaGoleador>(scorers, [](const QJsonObject &o) {
        return FilaGoleador{
            texto(o, QLatin1String("posicion")), textoOEntero(o, QLatin1String("nombre_jugador")),
            texto(o, QLatin1String("nombre_equipo")), texto(o, QLatin1String("goles")),
            textoOEntero(o, QLatin1String("id_jugador"))};
    });
}

QList<FilaMiembro> filasPersona(const QJsonArray &miembros) {
    return filas<FilaMiembro>(miembros, [](const QJsonObject &o) {
        return FilaMiembro{textoOEntero(o, QLatin1String("nombre_jugador")),
                           textoOEntero(o, QLatin1String("id_jugador"))};
    });
}

// The cut counts only the part before the dash, and a name without one is taken whole. A part of
// 22 characters stays as it is, while one of 23 becomes 18 plus the dots, 21 in all. A space
// before the dash is kept.
QString etiquetaCompeticion(const QString &cmpnom) {
    const QString parte = cmpnom.section(u'-', 0, 0);
    if (parte.size() > 22)
        return parte.left(18) + QStringLiteral("...");
    return parte;
}

QList<OpcionCompeticion> opcionesCompeticion(const QJsonArray &competiciones) {
    return filas<OpcionCompeticion>(competiciones, [](const QJsonObject &o) {
        return OpcionCompeticion{texto(o, QLatin1String("id_grupo")),
                                 etiquetaCompeticion(texto(o, QLatin1String("cmpnom")))};
    });
}

QStringList nombresCompeticion(const QJsonArray &competiciones) {
    QStringList r;
    for (const QJsonValue &v : competiciones)
        r << texto(v.toObject(), QLatin1String("cmpnom"));
    return r;
}

QJsonArray competicionesPagina(const QJsonArray &competiciones, bool equipoDelClub,
                               const QString &idGrupo, const QString &nombreCompeticion) {
    if (equipoDelClub)
        return competiciones;
    QString nombre = nombreCompeticion;
    for (const QJsonValue &v : competiciones) {
        const QJsonObject o = v.toObject();
        // The first entry with this group wins and replaces the fallback name.
        if (esTexto(o, QLatin1String("id_grupo"), idGrupo)) {
            nombre = texto(o, QLatin1String("cmpnom"));
            break;
        }
    }
    // The single entry uses the same keys as the club's list, so opcionesCompeticion and
    // nombresCompeticion can read either result.
    return {QJsonObject{{QStringLiteral("id_grupo"), idGrupo}, {QStringLiteral("cmpnom"), nombre}}};
}

QList<MuestraColor> muestrasColor(const QString &colores) {
    QList<MuestraColor> r;
    if (colores.isEmpty())
        return r;
    const QStringList partes = colores.split(u'/');
    // The width is shared among all parts before any is rejected: "#FF0000/" splits into two, so
    // its one valid part gets a box of 8 and the other 8 stay unused.
    const double ancho = anchoMuestras / partes.size();
    for (const QString &parte : partes) {
        // A marker character, then the digits; "FF" in front makes six digits opaque. More
        // than 14 digits would not fit in 64 bits before the low 32 are kept.
        const QStringView digitos = QStringView(parte).mid(1);
        if (digitos.isEmpty() || digitos.size() > 14 || !esHexadecimal(digitos))
            continue;
        bool ok = false;
        // "#FF0000" becomes FFFF0000, opaque red. Eight digits such as "#80FF0000" become
        // FF80FF0000, and keeping the low 32 bits drops the added FF, so the part's own alpha of
        // 80 survives.
        const qulonglong valor = QString(u"FF" + digitos.toString()).toULongLong(&ok, 16);
        if (ok)
            r << MuestraColor{quint32(valor & 0xFFFFFFFFu), ancho};
    }
    return r;
}

// A value that is not an object reads as an empty one, so the three rows are returned in this
// order in any case.
QList<FilaEquipacion> filasEquipacion(const QJsonValue &team) {
    const QJsonObject o = team.toObject();
    return {
        {QStringLiteral("Camiseta:"), texto(o, QLatin1String("camiseta_rgb")),
         texto(o, QLatin1String("camiseta"))},
        {QStringLiteral("Pantalón:"), texto(o, QLatin1String("pantalon_rgb")),
         texto(o, QLatin1String("pantalon"))},
        {QStringLiteral("Medias:"), texto(o, QLatin1String("medias_rgb")),
         texto(o, QLatin1String("medias"))},
    };
}
