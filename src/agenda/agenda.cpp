/*
 * Turns a week's matches into the text and rows of a list, and takes in single matches that change
 * later. The matches stay in the order they were added; sorting and filtering happen only when
 * filasAgenda builds the rows. Those rows point into the match list by index, so they hold only
 * until it is reordered or shortened. Updating a match emits no signal: the caller learns of the
 * change from the returned value.
 */
#include "agenda/agenda.h"

#include "agenda/semana.h"

#include <algorithm>

QString PartidoAgenda::textoLugar() const {
    return enCasa() ? QStringLiteral("en casa") : QStringLiteral("fuera");
}

QString PartidoAgenda::resultado() const {
    if (!fila.jugado())
        return {};
    return fila.local.resultado + QStringLiteral(" - ") + fila.visitante.resultado;
}

// Empty parts are left out, so the text has one to three lines and a second line may be the pitch
// or the competition.
QString PartidoAgenda::texto() const {
    QStringList lineas;
    QString cabecera = fila.saque.textoHora() + QStringLiteral(" · ") + equipoClub +
                       QStringLiteral(" contra ") + rival() + QStringLiteral(", ") + textoLugar();
    if (const QString r = resultado(); !r.isEmpty())
        cabecera += QStringLiteral(" · ") + r;
    lineas << cabecera;
    if (const QString c = fila.textoCampo(); !c.isEmpty())
        lineas << c;
    if (!fila.competicion.isEmpty())
        lineas << fila.competicion;
    return lineas.join(u'\n');
}

QString Agenda::textoProgreso() const {
    return QStringLiteral("Cargando %1 de %2 equipos").arg(equiposCargados).arg(equipos);
}

bool Agenda::tomaPartido(const FilaPartido &fila, const QString &idEquipo,
                         const QString &equipoClub) {
    // Rows without an identifier cannot be told apart, and one would overwrite another.
    if (!fila.tieneId())
        return false;
    for (PartidoAgenda &p : partidos) {
        if (p.fila.idPartido != fila.idPartido)
            continue;
        // Seen from the club team it is listed for.
        FilaPartido nueva = filaPartido(fila.entrada, p.idEquipoClub);
        // The new row is built from the list's entry alone, so what the preview gave is carried
        // over from the old one.
        nueva.campo = p.fila.campo;
        nueva.direccion = p.fila.direccion;
        nueva.mapa = p.fila.mapa;
        // The old kick-off may hold the preview's time, which is good only for the same date;
        // after a change the list's own stands.
        if (nueva.fecha == p.fila.fecha)
            nueva.saque = p.fila.saque;
        // Replaced even when the new date falls outside the week: the entry stays stored and
        // filasAgenda leaves it out.
        p.fila = std::move(nueva);
        return true;
    }
    if (!semana::contieneDia(lunes, fila.saque.dia()))
        return false;
    partidos.append({filaPartido(fila.entrada, idEquipo), idEquipo, equipoClub});
    return true;
}

QList<FilaAgenda> filasAgenda(const Agenda &agenda, bool soloEnCasa) {
    QList<FilaAgenda> filas;
    for (const QString &nombre : agenda.fallidos)
        filas.append({FilaAgenda::Tipo::Fallo, nombre + QStringLiteral(": datos no disponibles")});

    // Indexes are sorted, not matches, so each row can keep its match's position in the agenda.
    QList<qsizetype> orden;
    for (qsizetype i = 0; i < agenda.partidos.size(); ++i) {
        const PartidoAgenda &p = agenda.partidos.at(i);
        if (semana::contieneDia(agenda.lunes, p.fila.saque.dia()) && (!soloEnCasa || p.enCasa()))
            orden << i;
    }
    std::stable_sort(orden.begin(), orden.end(), [&](qsizetype a, qsizetype b) {
        const PartidoAgenda &x = agenda.partidos.at(a);
        const PartidoAgenda &y = agenda.partidos.at(b);
        const Saque &s = x.fila.saque;
        const Saque &t = y.fila.saque;
        if (s.dia() != t.dia())
            return s.dia() < t.dia();
        // With different answers, the one that has a time goes first: 10:00, 12:30, then those
        // without.
        if (s.tieneHora() != t.tieneHora())
            return s.tieneHora();
        if (s.hora() != t.hora())
            return s.hora() < t.hora();
        return x.equipoClub < y.equipoClub;
    });
    // Starts null, so the first valid day opens a heading. One heading per day relies on the sort
    // above.
    QDate dia;
    for (const qsizetype i : std::as_const(orden)) {
        const PartidoAgenda &p = agenda.partidos.at(i);
        if (p.fila.saque.dia() != dia) {
            dia = p.fila.saque.dia();
            filas.append({FilaAgenda::Tipo::Dia, semana::tituloDia(dia)});
        }
        filas.append({FilaAgenda::Tipo::Partido, p.texto(), i});
    }
    return filas;
}

#include "moc_agenda.cpp"
