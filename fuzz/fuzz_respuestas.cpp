// Everything that turns reply bytes into records, fed arbitrary bytes: none of it may crash,
// hang or read out of bounds, whatever the reply holds.
#include "club/club.h"
#include "people/jugador.h"
#include "service/peticion.h"
#include "service/texto.h"
#include "team/equipo.h"

#include <QDateTime>

#include <cstddef>
#include <cstdint>

// Decodes the input under three content types and passes the resulting text to the name and date
// cleaners, then to a club, a team and a player. The results are dropped, since only getting
// through the calls matters.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t tamano) {
    const QByteArray bytes(reinterpret_cast<const char *>(datos), static_cast<qsizetype>(tamano));
    QString texto;
    // A decoder that throws leaves texto as it was, so the last type that succeeds decides the
    // text; if all fail, it stays empty.
    for (const char *tipo :
         {"application/json; charset=utf-8", "text/plain; charset=us-ascii", "text/plain"}) {
        try {
            texto = decodificaCuerpo(bytes, tipo);
        } catch (const std::exception &) {
        }
    }

    fixName(texto);
    fixFecha(texto);

    Club club;
    club.setEquipos(texto);
    club.setEqp(QStringLiteral("1"), QStringLiteral("2"));
    club.equipo(QStringLiteral("1"));

    tuEquipo.reset();
    Equipo equipo;
    equipo.setTeam(texto);
    equipo.setPartidos(texto);
    equipo.setProgreso(texto);
    equipo.setClasificacion(texto);
    equipo.setLastJor(texto);
    equipo.setResultados(texto);
    equipo.setJornadas(texto);
    equipo.setScorers(texto);

    const Jugador jugador(texto);
    // A fixed date keeps the outcome for an input the same on any day.
    fichaJugador(jugador.datos, QDateTime(QDate(2026, 12, 17), QTime(12, 0)));
    esMenor(texto, QDateTime(QDate(2026, 12, 17), QTime(12, 0)));
    return 0;
}
