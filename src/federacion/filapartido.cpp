/*
 * Builds match rows from the service's JSON and answers what the pages ask of a row. filaPartido()
 * reads the texts and derives the kick-off from the date; ponPrevia() may later overwrite the
 * kick-off and the place with a preview's. Values that are missing or not texts become empty, and
 * the questions about identifiers and results treat empty as absent.
 */
#include "federacion/filapartido.h"

#include "core/json.h"

namespace {

using json::texto;

// Identifiers compare as the service sends them: a number never equals the text.
bool esIdDe(const QJsonObject &o, QLatin1String clave, const QString &valor) {
    const QJsonValue v = o.value(clave);
    // The kind is checked first, so a missing identifier does not match an empty `valor`.
    return v.isString() && v.toString() == valor;
}

bool tieneResultado(const LadoPartido &lado) {
    return !lado.resultado.isEmpty() && lado.resultado != u"-";
}

} // namespace

Previa leePrevia(const QJsonObject &o) {
    // The values go in by position, so their order must follow the members of Previa.
    return {texto(o, QLatin1String("fecha")), texto(o, QLatin1String("hora")),
            texto(o, QLatin1String("nombre_estadio")), texto(o, QLatin1String("direccion")),
            texto(o, QLatin1String("google_maps"))};
}

QString uneCampo(const QString &campo, const QString &direccion) {
    if (campo.isEmpty())
        return direccion;
    if (direccion.isEmpty())
        return campo;
    return campo + QStringLiteral(", ") + direccion;
}

bool FilaPartido::tieneId() const {
    return !idPartido.isEmpty() && idPartido != u"-1";
}

bool FilaPartido::jugado() const {
    // One result is not enough: "3" against "-" is not played, while "0" against "0" is.
    return tieneResultado(local) && tieneResultado(visitante);
}

bool FilaPartido::tieneDetalles() const {
    return tieneId() && saque.tieneHora();
}

void FilaPartido::ponPrevia(const Previa &previa) {
    // The row keeps its own day and takes only the preview's time. An hour "00" makes the kick-off
    // "por determinar", even where the list gave a time.
    if (!previa.hora.isEmpty() && saque.dia().isValid())
        saque = Saque::deHora(saque.dia(), previa.hora);
    if (!previa.campo.isEmpty())
        campo = previa.campo;
    if (!previa.direccion.isEmpty())
        direccion = previa.direccion;
    if (!previa.mapa.isEmpty())
        mapa = previa.mapa;
}

QString FilaPartido::subtituloPartidos() const {
    if (saque.tieneHora())
        return fecha;
    return fecha + QStringLiteral(" No hay detalles de este encuentro");
}

bool FilaPartido::seLista(qsizetype competiciones, const QString &nombreCompeticion) const {
    // With fewer than two competitions there is nothing to filter. A row with no competition has
    // an empty part, which any name contains, so it is listed under all of them.
    return competiciones < 2 || nombreCompeticion.contains(parteCompeticion(competicion));
}

FilaPartido filaPartido(const QJsonObject &entrada, const QString &idEquipo) {
    FilaPartido f;
    f.entrada = entrada;
    f.jornada = texto(entrada, QLatin1String("jornada"));
    f.fecha = texto(entrada, QLatin1String("fecha"));
    f.competicion = texto(entrada, QLatin1String("nombre_competicion"));
    f.idPartido = texto(entrada, QLatin1String("id_partido"));
    f.local = {texto(entrada, QLatin1String("id_local")),
               texto(entrada, QLatin1String("nombre_local")),
               texto(entrada, QLatin1String("resultado_local")),
               esIdDe(entrada, QLatin1String("id_local"), idEquipo)};
    f.visitante = {texto(entrada, QLatin1String("id_visitante")),
                   texto(entrada, QLatin1String("nombre_visitante")),
                   texto(entrada, QLatin1String("resultado_visitante")),
                   esIdDe(entrada, QLatin1String("id_visitante"), idEquipo)};
    // Read from f.fecha, so it has to come after that is filled.
    f.saque = Saque::deFecha(f.fecha);
    return f;
}

QList<FilaPartido> filasPartido(const QJsonArray &lista, const QString &idEquipo) {
    QList<FilaPartido> r;
    r.reserve(lista.size());
    // An element that is no object becomes a row of empty texts, so row and element keep the same
    // index.
    for (const QJsonValue &v : lista)
        r << filaPartido(v.toObject(), idEquipo);
    return r;
}

QString parteCompeticion(const QString &nombreCompeticion) {
    // Cuts at the first hyphen and keeps the space before it: "Liga \"Norte\" - Grupo 2" gives
    // "Liga Norte ".
    QString parte = nombreCompeticion.section(u'-', 0, 0);
    parte.remove(u'"');
    return parte;
}
