#pragma once

#include "federacion/filapartido.h"
#include "match/partido.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// What the match page shows, read from the record by key. A member that is absent or no text
// reads as an empty text, except that the fields of a person entry (shirt number, name, minute,
// comment, ids) read a whole number as its decimal text; the page never spells a key.

// Whether the page can show the match: a loaded record with its preview.
bool partidoVisible(const Partido &partido);

// A kick-off time with seconds (hh:mm:ss) loses them; any other text shows whole.
QString horaPartido(const QString &hora);

struct CabeceraPartido {
    QString fecha;
    // The preview's time without seconds, or "por determinar".
    QString hora;
    // The kick-off: the preview's day (the list's when it has none) and time.
    Saque saque;
    QString imagenLocal;
    QString imagenVisitante;
    QString nombreLocal;
    QString nombreVisitante;
    QString resultadoLocal;
    QString resultadoVisitante;
    // "-" between the scores, empty when the home score is itself "-" (no result yet).
    QString separador;
    // From the match's entry in the team's lists.
    QString competicion;
    QString jornada;
};
CabeceraPartido cabeceraPartido(const Partido &partido);

struct CampoPartido {
    // "Campo de juego" when any of the three below is present (not null), else
    // "Sin información del campo".
    QString titulo;
    // Each when present (not null); a value that is no text reads as an empty text.
    std::optional<QString> estadio;
    std::optional<QString> direccion;
    std::optional<QString> mapa;
};
CampoPartido campoPartido(const QJsonObject &previa);

// A person entry: its text and whom a tap opens.
struct FilaPersona {
    QString texto;
    QString idJugador;
    bool esJugador = true;
};

// Line-up entry: number, name, " (C)" for the captain, " (P)" for the goalkeeper. Opens the
// person as staff when the shirt number is "0".
FilaPersona filaAlineado(const QJsonObject &entrada);
// Goal: number, name, minute and a comment of more than one character.
FilaPersona filaGol(const QJsonObject &gol);

enum class IconoTarjeta {
    Amarilla,
    SegundaAmarilla, // a yellow after an earlier card of the same player on the same side
    Roja,
    Ninguno, // a `tipo` of neither kind: the page shows the `tipo` text instead
};

struct FilaTarjeta {
    // The shirt number (when there is one) and the words of the name, each a piece of the line.
    QStringList palabras;
    QString minuto;
    IconoTarjeta icono = IconoTarjeta::Ninguno;
    QString tipo;
    QString idJugador;
    bool esJugador = true;
};
// The picture of a card kind, and its name for screen readers (the `tipo` text when neither).
QString archivoIcono(IconoTarjeta icono);
QString nombreIcono(const FilaTarjeta &f);

// One side's cards, in order.
QList<FilaTarjeta> filasTarjetas(const QJsonArray &lado);

// Substitution: minute as it comes, and both players with their shirt numbers (also "0");
// both open as players.
struct FilaCambio {
    QString minuto;
    FilaPersona entra;
    FilaPersona sale;
};
FilaCambio filaCambio(const QJsonObject &cambio);

// The pitch's map address as a web address the system may open: http or https with a host.
std::optional<QUrl> direccionMapa(const QString &direccion);
