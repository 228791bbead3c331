#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

// The season that the sample service publishes: plain records, generated once and then only
// read. Names are kept as the federation stores them (character references, doubled spaces and
// all); the replies send them unchanged.
namespace muestra {

// A member that the service sometimes sends as text, sometimes as null, sometimes not at all.
struct Opcional {
    enum class Forma { Texto, Nulo, Ausente };
    Forma forma = Forma::Ausente;
    QString texto;

    static Opcional de(const QString &t) { return {Forma::Texto, t}; }
    static Opcional nulo() { return {Forma::Nulo, {}}; }
    bool presente() const { return forma == Forma::Texto; }
};

struct Equipacion {
    QString camiseta, camisetaRgb;
    QString pantalon, pantalonRgb;
    QString medias, mediasRgb;
};

struct Campo {
    Opcional nombre, direccion, mapa;
};

struct Persona {
    QString id;
    QString nombre;     // as stored by the federation
    QString nacimiento; // as the service sends it: "YYYY-MM-DD", sometimes with a time
    QDate fechaNacimiento;
    QString equipo;
    bool esJugador = true;
    QString tipoHumano;  // "Jugador", "Entrenador", "Delegado", ...
    QString demarcacion; // players: "Portero", "Defensa", ...
    int dorsal = 0;      // 0 when the team gives none
    bool portero = false;
    bool capitan = false;
    Opcional foto; // text: the person has a photo (the address is made when replying)
};

struct Equipo {
    QString id;
    QString nombre;     // as stored by the federation, e.g. "C.D. Valdelora"
    QString nombreClub; // the club's own name for it ("Burnaleda CF B"); empty for other clubs
    int club = 0;       // index of the club (crest, pitch)
    bool delClub = false;
    QString categoria;
    Equipacion equipacion;
    int campo = -1;        // index into Temporada::campos
    QStringList plantilla; // person ids: players first, then staff
    QStringList grupos;    // the groups it plays in, main competition first
    double fuerza = 1.0;
    QString diaLocal; // "sabado" or "domingo"
    QTime horaLocal;
};

struct Jornada {
    int numero = 0;
    QDate fecha; // the weekend's Sunday (league) or the Wednesday (cup)
    QStringList partidos;
    QString descansa; // team without a match this matchday (odd groups)
};

struct Grupo {
    QString id;
    QString competicion, fase, grupo;
    QString categoria;
    bool copa = false;
    bool futbol7 = false;
    int duracion = 90; // minutes, as its category plays them
    QStringList equipos;
    QList<Jornada> jornadas;
    int ultimaJornada = 0; // last matchday played

    QString nombre() const { return competicion + QStringLiteral(" - ") + grupo; }
};

enum class Estado { Finalizado, Pendiente, Aplazado };

// How much of a finished match's record the federation has published.
enum class Acta {
    Completa,
    SinAlineacion, // the line-up lists the two coaches and nothing else
    SinActa        // line-up published, match record missing (404)
};

struct Alineado {
    QString persona;
    QString equipo;
    QString tipoHumano;
    bool titular = false;
    int dorsal = 0;
    bool capitan = false;
    bool portero = false;
};

struct Gol {
    QString equipo; // side credited with the goal
    QString persona;
    int minuto = 0;
    bool propiaPuerta = false;
    Opcional comentario;
};

struct Tarjeta {
    QString persona;
    bool roja = false;
    int minuto = 0;
};

struct Cambio {
    QString equipo;
    QString entra, sale;
    int minuto = 0;
};

struct Partido {
    QString id;
    QString grupo;
    int jornada = 0;
    QString local, visitante;
    QDate fecha; // invalid when the date is not known
    QTime hora;  // invalid when the kick-off time is not fixed
    Estado estado = Estado::Pendiente;
    int golesLocal = -1;
    int golesVisitante = -1;
    Acta acta = Acta::Completa;
    QList<Alineado> alineacion;
    QList<Gol> goles;
    QList<Tarjeta> tarjetas;
    QList<Cambio> cambios;

    bool finalizado() const { return estado == Estado::Finalizado; }
    // The service's date-time text: "YYYY-MM-DD HH:MM:SS", zeros for what is not known.
    QString fechaHora() const;
};

struct FilaClasificacion {
    QString equipo;
    int posicion = 0;
    int puntos = 0, jugados = 0, ganados = 0, empatados = 0, perdidos = 0;
    int golesFavor = 0, golesContra = 0;
};

struct Goleador {
    QString persona;
    QString equipo;
    int goles = 0;
    int posicion = 0;
};

struct Estadistica {
    QString grupo;
    int partidos = 0, goles = 0, amarillas = 0, doblesAmarillas = 0, rojas = 0;
};

class Temporada final {
public:
    QString idClub;
    QString nombreClub;
    QDate hoy; // the day the season stands at
    QList<Persona> personas;
    QList<Equipo> equipos;
    QList<Grupo> grupos;
    QList<Partido> partidos;
    QList<Campo> campos;
    QStringList equiposDelClub; // in the order the club lists them

    const Persona *persona(const QString &id) const;
    const Equipo *equipo(const QString &id) const;
    const Grupo *grupo(const QString &id) const;
    const Partido *partido(const QString &id) const;

    // Standings after matchday `jornada` (the last played one when 0), best first.
    const QList<FilaClasificacion> &clasificacion(const QString &grupo, int jornada = 0) const;
    const QList<Goleador> &goleadores(const QString &grupo) const;
    // One row per group of the person's team; empty for staff.
    QList<Estadistica> estadisticas(const QString &persona) const;
    // Every match of the team in the season, in date order.
    QList<const Partido *> trayectoria(const QString &equipo) const;

    // Builds the look-ups and the tables that follow from the results; call once when filled.
    void indexa();

private:
    QHash<QString, qsizetype> _personas, _equipos, _grupos, _partidos;
    QHash<QString, QList<QList<FilaClasificacion>>> _clasificaciones; // per group, per matchday
    QHash<QString, QList<Goleador>> _goleadores;
    QHash<QString, QHash<QString, Estadistica>> _estadisticas; // person -> group -> row
    QHash<QString, QList<qsizetype>> _trayectorias;
};

} // namespace muestra
